// Plays a replay (platform/Replay.h) on a fresh engine: the stored values it
// starts from, then each frame's inputs before that frame, at the frame time
// it was played with. The verdicts of the duels played are set against the
// ones the replay recorded.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DuelWatch.h"
#include "platform/Engine.h"
#include "platform/Replay.h"

class Driver;

class ReplayPlayer {
public:
    // Reads and checks a replay file; false with why in one line.
    static bool load(const std::string& path, fh::Replay& out, std::string& why);
    // Why this build does not play `replay` ("" when it does).
    static std::string refusal(const fh::Replay& replay);
    // The engine the replay was played on (its store in memory).
    static fh::EngineConfig configFor(const fh::Replay& replay);

    // `engine` is fresh, made with configFor(): writes the stored values and
    // builds the start scene.
    ReplayPlayer(fh::Engine& engine, const fh::Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Every recorded frame has run, or the game quit.
    bool done() const;
    // The next frame: its inputs, then the frame.
    void step();
    // The line that says how the run came out against the recording; true
    // when it came out the same.
    bool verdict(std::string& line) const;

private:
    void apply(const fh::ReplayEvent& e);

    fh::Engine& engine_;
    const fh::Replay& replay_;
    size_t next_ = 0;
    float frameTime_;
    std::vector<fh::ReplayDuel> duels_;
    DuelWatch watch_;
    std::ostringstream driverOut_;  // what the driver would print: not shown
    std::unique_ptr<Driver> driver_;
    std::string problem_;  // the first input that found nothing to act on
};
