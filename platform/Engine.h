// The engine: owns the scene world, physics, the store, input, audio, the ad
// and analytics services, and runs frames.
//
// One Engine exists at a time; the static services (Time, Prefs, Physics,
// Input, SceneManager, ...) act on it. Tests create one, load a scene and step
// frames by hand.
//
// One frame, in this order:
//   1. the backend feeds input (the script driver feeds it between frames);
//      while a cutaway plays (Cutaway.h) the frame is a held one instead:
//      the cutaway advances by the real frame time and the backend draws it,
//      and nothing below runs, until the frame in which it ends;
//   2. time advances: unscaled dt (capped at 1/3 s), game dt = unscaled x scale;
//   3. physics: as many fixed steps of 0.02 s of game time as the accumulated
//      game time demands; each step: fixedUpdate() of every active component
//      that has started, static colliders follow their transforms, the Bullet
//      step, poses written back, then contact reports (collision, trigger) in
//      the order found, to every component of both objects (an object destroyed
//      or hidden meanwhile gets no more reports);
//   4. start() of every active component that has not started;
//   5. update() of every active component, in scene order (depth first);
//   6. delayed and repeating calls that are due, in the order they fall due;
//   7. timed sequences whose wait is over, in the order they were started;
//   8. animators advance;
//   9. end of frame: queued and delayed destroys, a pending scene switch, the
//      store commits the frame's writes, quit is carried out;
//  10. the backend draws and presents (windowed).
// Components, sequences and calls added while a list is walked wait for the
// next walk. A wait or delayed call always ends in a later frame than the one
// that asked for it (so wait(0) is one frame). Inside a fixed step
// Time::deltaTime() reads the fixed step. After a quit, frame() does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Analytics.h"

namespace fh {

class World;
class PrefsStore;
class PhysicsWorld;
class Recorder;
struct EngineState;

// The clocks behind Time (one set per Engine).
struct TimeState {
    double time = 0;           // game seconds since start
    double unscaledTime = 0;   // real seconds since start
    float deltaTime = 0;       // game seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;        // frames run; 0 before the first
    int targetFrameRate = -1;  // -1: as fast as the backend goes
    double fixedAccumulator = 0;  // game time not yet stepped by physics
    bool inFixedStep = false;  // deltaTime() reads the fixed step inside one
};

struct EngineConfig {
    uint32_t seed = 1;
    float fixedFrameTime = 1.0f / 60.0f;  // headless real frame time
    std::string prefsPath = ":memory:";
    LocalAdService::Mode adMode = LocalAdService::Mode::Ok;
    LocalAnalyticsService::Mode analyticsMode = LocalAnalyticsService::Mode::Ok;
    // The screen size until a backend reports its own (headless runs keep it).
    int screenWidth = 1920;
    int screenHeight = 1080;
    // Cutaways (instant replays shown while the world's time is held) may play.
    bool cutaways = false;
};

// What a windowed backend plugs in; headless has none.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds input for the coming frame; false when the window was closed.
    virtual bool pollInput() = 0;
    // Draws the active scene and its widgets, mixes audio, presents.
    virtual void present() = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Without one it prints what to do and aborts; the
    // facades with a documented fallback (Time, Prefs, SceneManager, the ad
    // and analytics services, Camera::shown, Audio::history, Log) check
    // exists() first.
    static Engine& current();
    static bool exists();

    // Builds scene `index` now (before any frame) as the active scene.
    void startScene(int index);
    // Runs one frame of `unscaledDt` real seconds (the fixed frame time when negative).
    void frame(float unscaledDt = -1);
    // Quits the normal way now: onAppQuit() for every component, store flush.
    void quitNow();
    bool quitting() const;

    const EngineConfig& config() const { return config_; }
    World& world();
    PrefsStore& prefs();
    PhysicsWorld& physics();
    LocalAdService& ads();
    LocalAnalyticsService& analytics();
    TimeState& timeState();
    // What the other facades act on (platform/EngineState.h).
    EngineState& state();
    void setBackend(Backend* b) { backend_ = b; }
    Backend* backend() const { return backend_; }
    // The recorder noting this run's inputs, if any (platform/Recorder.h).
    void setRecorder(Recorder* r) { recorder_ = r; }
    Recorder* recorder() const { return recorder_; }

private:
    EngineConfig config_;
    Backend* backend_ = nullptr;
    Recorder* recorder_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
