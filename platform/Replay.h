// A replay: everything a run of the game takes in from outside, so that a
// fresh engine given the same replay plays the same run again, frame for frame.
//
// What it holds: the game's version and the build whose floats it was played
// with, the seed, the engine's settings (frame time, start scene, ad and
// analytics modes, screen size), every stored value the run started from, and
// the inputs of every frame in order (frame times, axes, touches, presses,
// releases and clicks of controls, slider values, text entry, the driver's
// set-up lines, the end of full-screen ads, screen changes, quitting). At its
// end it keeps what the run came to: the verdict and both scores of every duel
// finished in it, the frames run, and a digest of the store at the end.
//
// The file (little-endian): "FHRP", a format byte, then the header, the
// stored values, the events, the outcome, and a CRC-32 of all that. Events
// are delta-coded: each one counts the frames since the one before, so a
// frame without input costs nothing. A file is untrusted input: decode()
// checks every length and count against what is left of the file, caps the
// file at kMaxBytes, and reports what is wrong in one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace fh {

enum class ReplayEventKind : uint8_t {
    FrameTime,    // value: the real seconds of every frame from this one on
    Axis,         // a: 0 "Horizontal", 1 "Vertical"; value
    Touches,      // touches: the touches from this frame on
    Press,        // a: the control (Button) by its place among all of them in scene order
    Release,      // a: as Press
    Click,        // a: as Press
    Slide,        // a: the Slider by its place; value
    Focus,        // a: the InputField by its place; b: 1 focused, 0 left (its edit ended)
    Type,         // a: the InputField by its place; text: its whole new text
    Line,         // text: a driver line that sets the game up (call, set, setpref, type, quit)
    AdEnd,        // a: 1 watched to the end, 0 skipped
    InView,       // a: 1 the app is in view, 0 it is not
    ScreenSize,   // a: width, b: height
    TouchScreen,  // a: 1 the device has a touch screen
    Quit,         // the window was closed
};
constexpr int kReplayEventKinds = int(ReplayEventKind::Quit) + 1;

struct ReplayEvent {
    uint32_t frame = 0;  // frames run before it
    ReplayEventKind kind = ReplayEventKind::Line;
    int32_t a = 0, b = 0;
    float value = 0;
    std::string text;
    std::vector<Touch> touches;
};

enum class ReplayVerdict : uint8_t { Win, Loss, Tie };
const char* replayVerdictName(ReplayVerdict v);  // "win", "loss", "tie"

struct ReplayDuel {
    ReplayVerdict verdict = ReplayVerdict::Tie;
    int32_t player = 0, opponent = 0;  // "Playerscore" and "AIscore" at the verdict
    bool operator==(const ReplayDuel&) const = default;
};

struct ReplayValue {
    std::string key;
    bool isString = false;
    int32_t number = 0;
    std::string text;
};

struct Replay {
    static constexpr uint8_t kFormat = 1;
    static constexpr size_t kMaxBytes = 1 << 20;   // a file past this is refused unread
    static constexpr size_t kMaxString = 1 << 16;  // any one key, text or line
    static constexpr size_t kMaxTouches = 10;
    // A replay plays in bounded time: 19 hours at 60 frames a second.
    static constexpr uint32_t kMaxFrames = 1u << 22;

    std::string version;   // the game's version (gameVersion())
    std::string floatTag;  // the build it was played with (floatTag())
    uint32_t seed = 1;
    float fixedFrameTime = 1.0f / 60.0f;
    int32_t scene = 0;
    uint8_t adMode = 0, analyticsMode = 0;
    int32_t screenWidth = 1920, screenHeight = 1080;
    std::vector<ReplayValue> store;  // in key order
    std::vector<ReplayEvent> events;
    // The outcome.
    uint32_t frames = 0;
    std::vector<ReplayDuel> duels;
    uint32_t storeDigest = 0;

    std::string encode() const;
    // false, with why in one line, for anything that is not a whole, sound
    // replay of this format.
    static bool decode(std::string_view bytes, Replay& out, std::string& why);
    // The CRC-32 that ends a file, of the bytes before it.
    static uint32_t checksum(std::string_view bytes);
};

// The game's version, as replays name it.
const char* gameVersion();
// The build's floating-point arithmetic and math library: replays recorded
// under another tag may not play the same.
const char* floatTag();
// Whether builds of these two tags were found to compute the same floats
// (the same tag, or the desktop's and the web page's: every driver script
// recorded in the page and 1,000 bot duels recorded on the desktop played the
// same in the other). A replay of another tag is refused, not played.
bool floatsAgree(std::string_view a, std::string_view b);

}  // namespace fh
