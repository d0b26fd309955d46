// The recorder: while one is attached to the running engine, everything that
// reaches the game from outside is noted into a Replay (platform/Replay.h),
// each input with the number of frames run before it.
//
// The feeding side notes itself: Input (axes, touches), Controls (what a
// player does to the interface), the ad service (the end of a full-screen ad,
// the app in view), Screen and App (size, touch screen), the engine (each
// frame's real time, a closed window), and the script driver (its set-up
// lines). Code of the game that moves a control or a value itself is not an
// input and is not noted: a replay plays it again by itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Replay.h"

namespace fh {

class Component;
class Engine;
class PrefsStore;

class Recorder {
public:
    // Starts the record of `engine` as it stands: its settings and every
    // stored value. Start it before scene `startScene` is built.
    Recorder(Engine& engine, int startScene);
    ~Recorder();  // detaches from the engine
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // A duel came to its verdict (the app watches for it).
    void duel(ReplayVerdict verdict, int32_t player, int32_t opponent);
    // The replay so far, with the outcome as it stands now.
    Replay replay() const;

    // The feeding side's notes; nothing happens without a recorder.
    static void frameTime(float unscaledDt);
    static void axis(std::string_view name, float value);
    static void touches(const std::vector<Touch>& touches);
    static void control(ReplayEventKind kind, const Component& control, int32_t b = 0, float value = 0,
                        std::string_view text = {});
    static void line(std::string_view text);
    static void flag(ReplayEventKind kind, int32_t a, int32_t b = 0);

private:
    static Recorder* active();
    ReplayEvent& add(ReplayEventKind kind);

    Engine& engine_;
    Replay replay_;
    float frameTime_ = 0;
};

// A control's place: its index among every component of its class, shown or
// hidden, in scene order (-1 when it is not in the world); and back.
int32_t controlPlace(const Component& control);
Component* controlAt(std::string_view className, int32_t place);

// A digest of everything in the store (keys, types and values).
uint32_t storeDigest(const PrefsStore& store);

}  // namespace fh
