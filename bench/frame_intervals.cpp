// The windowed game's frame intervals over a script played in the window, as
// a player starts it: the launch scene first, then the script from the main
// scene's first frame on. Each interval is the wall time from one presented
// frame to the next (the GPU's work on a frame is waited for before the next
// is drawn, so a slow draw shows in the frame after it). Prints two lines:
// over the frames of the main scene on, the worst interval against the median
// of the ten before it, and against the larger median of the ten before and
// the ten after:
//
//     before RATIO at FRAME (INTERVAL ms, median MEDIAN ms), N frames
//     around RATIO at FRAME (INTERVAL ms, median MEDIAN ms), N frames
//
//     frame_intervals --script FILE [--prefs FILE] [--log FILE]
//
// --log writes every frame's interval (ms) and scene, one a line. Use the
// video driver the game would (SDL_VIDEODRIVER; "offscreen" on a machine
// without a display); the GL's own program caches are the caller's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "bench/WindowedStart.h"
#include "platform/Engine.h"
#include "platform/World.h"
#include "platform/windowed/Windowed.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window, with the moment each frame was presented and the scene it showed.
class TimedWindow : public fh::Backend {
public:
    explicit TimedWindow(fh::WindowedBackend& w) : window_(w) {}
    bool pollInput() override { return window_.pollInput(); }
    void present() override {
        window_.present();
        presented.push_back(Clock::now());
        scenes.push_back(fh::Engine::exists() ? fh::Engine::current().world().activeSceneIndex() : -1);
    }
    std::vector<Clock::time_point> presented;
    std::vector<int> scenes;

private:
    fh::WindowedBackend& window_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string prefs = ":memory:", script, log;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--prefs") == 0) prefs = argv[i + 1];
        if (std::strcmp(argv[i], "--script") == 0) script = argv[i + 1];
        if (std::strcmp(argv[i], "--log") == 0) log = argv[i + 1];
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "frame_intervals: no script " << script << "\n";
        return 1;
    }
    std::optional<fh::Engine> built;
    fh::WindowedBackend window;
    if (!bench::startWindowed(window, built, prefs, 0)) return 1;
    fh::Engine& engine = *built;
    TimedWindow timed(window);
    engine.setBackend(&timed);
    std::ostringstream out;
    Driver driver(engine, out);
    for (int i = 0; i < 60 * 30 && engine.world().activeSceneIndex() != 1; ++i) driver.runLine("frames 1");
    const size_t first = timed.scenes.empty() ? 0 : timed.scenes.size() - 1;
    if (engine.world().activeSceneIndex() == 1) driver.runScript(in);
    window.finish();
    engine.setBackend(nullptr);
    if (driver.failed() || engine.world().activeSceneIndex() < 0) {
        std::cerr << out.str();
        return 1;
    }
    std::vector<double> ms;
    for (size_t i = 1; i < timed.presented.size(); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(timed.presented[i] - timed.presented[i - 1]).count());
    if (!log.empty()) {
        std::ofstream f(log);
        for (size_t i = 0; i < ms.size(); ++i) f << ms[i] << " " << timed.scenes[i + 1] << "\n";
    }
    // ms[i] is the interval that ended with frame i + 1. Against the frames
    // before it, and against the larger of the medians before and after it:
    // where the view changes (the duel view after a menu) the frames after
    // are the measure, and a frame no slower than those is no hitch.
    auto median10 = [&](size_t from) {
        std::vector<double> ten(ms.begin() + std::ptrdiff_t(from), ms.begin() + std::ptrdiff_t(from + 10));
        std::nth_element(ten.begin(), ten.begin() + 5, ten.end());
        return ten[5];
    };
    struct Worst {
        double ratio = 0, ms = 0, median = 0;
        size_t frame = 0;
    } before, around;
    size_t counted = 0;
    for (size_t i = std::max<size_t>(first, 10); i < ms.size(); ++i) {
        const double b = median10(i - 10);
        const double m = i + 11 <= ms.size() ? std::max(b, median10(i + 1)) : b;
        ++counted;
        if (b > 0 && ms[i] / b > before.ratio) before = {ms[i] / b, ms[i], b, i + 1};
        if (m > 0 && ms[i] / m > around.ratio) around = {ms[i] / m, ms[i], m, i + 1};
    }
    std::printf("before %.2f at %zu (%.1f ms, median %.1f ms), %zu frames\n", before.ratio, before.frame, before.ms,
                before.median, counted);
    std::printf("around %.2f at %zu (%.1f ms, median %.1f ms), %zu frames\n", around.ratio, around.frame, around.ms,
                around.median, counted);
    return 0;
}
