// App services, the screen size and the random numbers, on the running
// engine's state.
#include "platform/App.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Recorder.h"
#include "platform/EngineState.h"

namespace fh {

namespace {

// Both helpers look up the running engine on each call instead of keeping a reference, so when
// another engine becomes current the next call acts on its state.
AppState& app() { return Engine::current().state().app; }
RandomState& rng() { return Engine::current().state().random; }

// `k` must lie in 1..31, since 0 would shift right by 32, which is undefined. The callers here
// pass 7 and 11.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

// Each round mixes one 64-bit value and fills two state words from it, the low half first. Seed 0
// works too, because the constant is added before the mixing.
void RandomState::seed(uint32_t seed) {
    uint64_t z = seed;
    for (int i = 0; i < 4; i += 2) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t v = z;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        v ^= v >> 31;
        s[i] = uint32_t(v);
        s[i + 1] = uint32_t(v >> 32);
    }
    // From an all-zero state the generator would return 0 forever, so one bit is forced on.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

// The result and `t` are taken from `s[1]` before the updates below change it. Reordering the
// steps changes every sequence a seed gives.
uint32_t RandomState::next() {
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

void App::quit() { app().quitRequested = true; }
bool App::quitRequested() { return app().quitRequested; }
void App::openUrl(std::string_view url) {
    AppState& s = app();
    s.urls.emplace_back(url);
    if (s.opener) s.opener(s.urls.back());
}
void App::setUrlOpener(std::function<void(const std::string&)> opener) { app().opener = std::move(opener); }
const std::vector<std::string>& App::openedUrls() { return app().urls; }
RuntimePlatform App::platform() { return app().platform; }
void App::setPlatform(RuntimePlatform p) { app().platform = p; }
bool App::touchScreen() { return app().touchScreen; }
void App::setTouchScreen(bool touch) {
    // Compared before the assignment below, so only a real change reaches the recorder.
    if (app().touchScreen != touch) Recorder::flag(ReplayEventKind::TouchScreen, touch ? 1 : 0);
    app().touchScreen = touch;
}

int Screen::width() { return app().width; }
int Screen::height() { return app().height; }
// The size is clamped before it is compared, so the recorder gets the values that are stored: 0 x
// 0 becomes 1 x 1.
void Screen::setSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w != app().width || h != app().height) Recorder::flag(ReplayEventKind::ScreenSize, w, h);
    app().width = w;
    app().height = h;
}

void Random::seed(uint32_t s) { rng().seed(s); }

// For range(1, 7) the span is 6 and the threshold 2^32 % 6 = 4. A product whose low 32 bits are
// below 4 is drawn again; otherwise its high word, 0 to 5, is added to 1.
int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Lemire's multiply-and-reject: unbiased, and the same on every platform.
    const uint32_t threshold = uint32_t((uint64_t(1) << 32) % span);
    for (;;) {
        const uint64_t m = uint64_t(rng().next()) * span;
        if (uint32_t(m) >= threshold) return int(int64_t(minInclusive) + int64_t(m >> 32));
    }
}

// The top 24 bits give 0 to 16777215, which a float holds exactly; the largest draw gives 1.
float Random::value() { return float(rng().next() >> 8) * (1.0f / 16777215.0f); }

// Rounding may carry the sum past a limit, hence the clamp. Its limits are sorted because
// std::clamp needs them in order, so range(5, 2) works as well.
float Random::range(float min, float max) {
    const float v = min + (max - min) * value();
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

}  // namespace fh
