// Time reads the running Engine's clocks; without one it reads a clock that
// stands at zero, and settings are dropped.
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace fh {

namespace {
const TimeState& clocks() {
    static const TimeState stopped;
    return Engine::exists() ? Engine::current().timeState() : stopped;
}
}  // namespace

float Time::deltaTime() {
    const TimeState& t = clocks();
    return t.inFixedStep ? kFixedStep : t.deltaTime;
}
float Time::unscaledDeltaTime() { return clocks().unscaledDeltaTime; }
double Time::time() { return clocks().time; }
double Time::unscaledTime() { return clocks().unscaledTime; }
float Time::timeScale() { return clocks().timeScale; }
void Time::setTimeScale(float s) {
    if (Engine::exists()) Engine::current().timeState().timeScale = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 100.0f);
}
int Time::frameCount() { return clocks().frameCount; }
void Time::setTargetFrameRate(int fps) {
    if (Engine::exists()) Engine::current().timeState().targetFrameRate = fps;
}
int Time::targetFrameRate() { return clocks().targetFrameRate; }

}  // namespace fh
