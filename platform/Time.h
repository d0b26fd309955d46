// Time: unscaled and scaled frame time, the global time scale, the physics step.
//
// Unscaled frame time is the real time of the frame (fixed in headless mode),
// capped at 1/3 s. Game frame time = unscaled x time scale (0..100, starts at
// 1). Physics, waits, delayed calls and deltaTime() all run on game time.
// The clocks are the running Engine's; without one they read zero (scale 1)
// and the setters do nothing.
#pragma once

namespace fh {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    static float deltaTime();          // game seconds of this frame
    static float unscaledDeltaTime();  // real seconds of this frame
    static double time();              // game seconds since start
    static double unscaledTime();      // real seconds since start
    static float timeScale();
    static void setTimeScale(float s);  // clamped to 0..100
    static int frameCount();
    // The windowed backend paces frames to it; headless ignores it.
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
};

}  // namespace fh
