// Cutaways: a recorded moment shown again while the world's time is held
// (an instant replay).
//
// The game hands over a reel: for any moment of the cutaway it says what to
// draw (stills, Still.h) and from where (a view of its own), and what the
// overlay reads. While a cutaway plays, a frame moves none of the world's
// clocks and runs none of its steps: no physics, no frame calls, delayed
// calls, sequences or animators, no sounds advance, no ad or analytics
// callbacks; Time reads what it read before. The backend draws the reel's
// frame instead of the scene and its interface, and the first press of a
// pointer or key skips the cutaway (the press reaches nothing else). The
// frame in which a cutaway ends, by its length or a skip, is the world's next
// frame, with the frame time it would have had: the world goes on exactly
// where it stood, as if the cutaway had not been.
//
// A cutaway started during a frame is drawn from the end of that frame on;
// the world is held from the next frame. Cutaways are off unless the engine's
// config turns them on; play() refuses one then, and while one plays.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Still.h"

namespace fh {

struct CutawayView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 500;
};

// What a reel shows at one moment: a still of what stands still (kept by the
// reel), what moves, and the view.
struct CutawayFrame {
    const Still* backdrop = nullptr;
    Still moving;
    CutawayView view;
};

// Drawn over a cutaway: a thin letterbox at the top and the bottom, a tag on a
// plate at the top left, a hint at the bottom right. Sizes are reference
// pixels of a screen 1080 tall.
struct CutawayOverlay {
    float letterbox = 0.06f;  // each bar, a share of the screen's height
    Color bars{0, 0, 0, 0.82f};
    std::string tag;
    float tagSize = 48;
    Color tagPlate{1, 1, 1, 1};
    Color tagInk{0, 0, 0, 1};
    std::string hint;
    float hintSize = 44;
    Color hintInk{1, 1, 1, 1};
};

class CutawayReel {
public:
    virtual ~CutawayReel() = default;
    // Seconds of real time it plays.
    virtual float length() const = 0;
    // What shows `t` seconds in (0..length()); `out.moving` comes cleared.
    virtual void frame(float t, CutawayFrame& out) const = 0;
    virtual const CutawayOverlay& overlay() const = 0;
};

class Cutaway {
public:
    // Whether cutaways may play in this engine (EngineConfig::cutaways).
    static bool enabled();
    // Turns them on or off for the rest of the run (a setting); one playing
    // plays on.
    static void setEnabled(bool on);
    // Starts `reel`; false (and nothing happens) when cutaways are off, one
    // is playing, or the reel has no length.
    static bool play(std::shared_ptr<const CutawayReel> reel);
    static bool playing();
    // Ends the playing cutaway now: the world goes on in this frame.
    static void skip();
    // Seconds the playing cutaway has run (0 when none plays).
    static float elapsed();
    // The frame to draw and its overlay; nullptr when none plays.
    static const CutawayFrame* frame();
    static const CutawayOverlay* overlay();
    // How many cutaways have started in this engine's run.
    static int started();

    // The engine's: a held frame of `realSeconds`; true while one still plays.
    static bool advance(float realSeconds);
};

}  // namespace fh
