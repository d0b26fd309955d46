// Frames per second of the duel view drawn offscreen at 1280 x 720, beside
// those of an empty frame (clear and swap) on the same machine, and their
// ratio. Each frame is waited for (glFinish), so the rates are the work of a
// frame, not of a queue. The two are measured in alternating rounds and the
// best round of each is kept, so other work on the machine weighs less.
//
//     draw_bench [--rounds N] [--seconds S] [--frames N] [--screenshot FILE] [--only duel|empty|layer]
//
// Also measured: one flat, depth-tested quad over the whole screen and
// nothing else, the floor of any 3D view on this GL.
//
// --only measures one of the three, --frames draws a fixed number of frames a
// round instead of running for a time (both for a profiler: the work of a
// frame is the difference between two frame counts).
//
// Beside the rates it prints the processor time of a frame (all threads: the
// game's and the software rasteriser's; and the game's thread alone), the
// least over the rounds: on a busy shared machine it moves less than the
// rates do.
//
// For the software renderer on two cores: LP_NUM_THREADS=2 taskset -c 0,1
// (bench/run runs it so). Ends with bench/run's lines: the duel view's rate
// against the floor's and against the empty frame's, for reference, and the
// mark of what the look costs.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchRows.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_view.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds of processor time used so far by every thread of the process, or
// by the calling thread alone.
double cpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Round {
    double fps = 0;
    double cpuMs = 1e30;   // processor milliseconds a frame
    double mainMs = 1e30;  // of which on this (the game's) thread
    void keepBest(const Round& r) {
        fps = std::max(fps, r.fps);
        cpuMs = std::min(cpuMs, r.cpuMs);
        mainMs = std::min(mainMs, r.mainMs);
    }
};

// Frames per second of `frame` over about `seconds`, or over `frames` frames
// when that is given, with the processor time of a frame.
template <class F>
Round rate(fh::WindowedBackend& b, double seconds, int frames, F frame) {
    const double cpuStart = cpuSeconds(), mainStart = cpuSeconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    int n = 0;
    double elapsed = 0;
    for (;;) {
        if (frames >= 0 ? n >= frames : elapsed >= seconds) break;
        frame();
        b.finish();
        ++n;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    Round r;
    r.fps = elapsed > 0 ? n / elapsed : 0;
    if (n > 0) {
        r.cpuMs = (cpuSeconds() - cpuStart) * 1000 / n;
        r.mainMs = (cpuSeconds(RUSAGE_THREAD) - mainStart) * 1000 / n;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 6;
    int frames = -1;
    double seconds = 0.5;
    std::string screenshot, only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(0.05, std::atof(argv[i + 1]));
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(0, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
        if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    }

    registerGameScenes();
    fh::Engine engine;
    engine.startScene(1);
    duelview::returningPlayer();
    fh::WindowedBackend backend(fh::WindowedOptions::offscreenSilent(1280, 720));
    if (!backend.open()) {
        std::printf("draw_bench: no window\n");
        return 1;
    }
    duelview::Player player(engine, backend);
    if (!player.toSight()) {
        std::printf("draw_bench: the duel view could not be reached\n");
        return 1;
    }
    const fh::Camera* cam = fh::Camera::shown();
    backend.present();
    backend.finish();
    if (!screenshot.empty()) backend.saveScreenshot(screenshot);

    // What the look costs: the same frame in the full and in the plain look,
    // both without smoothing, by processor time across every thread.
    Round fullRound, plainRound;
    auto drawnAs = [&](fh::Look look) {
        backend.setAntialias(fh::Antialias::None);
        backend.setLook(look);
        Round r = rate(backend, seconds, frames, [&] { backend.present(); });
        backend.setLook(fh::Look::Full);
        backend.setAntialias(fh::Antialias::Automatic);
        return r;
    };
    Round duelRound, emptyRound, layerRound;
    for (int r = 0; r < rounds; ++r) {
        if (only.empty() || only == "look") {
            fullRound.keepBest(drawnAs(fh::Look::Full));
            plainRound.keepBest(drawnAs(fh::Look::Plain));
        }
        if (only.empty() || only == "duel")
            duelRound.keepBest(rate(backend, seconds, frames, [&] { backend.present(); }));
        if (only.empty() || only == "empty")
            emptyRound.keepBest(rate(backend, seconds, frames, [&] { backend.presentEmpty(); }));
        if (only.empty() || only == "layer")
            layerRound.keepBest(rate(backend, seconds, frames, [&] { backend.presentLayer(); }));
    }
    const double duel = duelRound.fps, empty = emptyRound.fps;
    auto ms = [](double v) { return v < 1e29 ? v : 0.0; };
    std::printf("renderer            %s\n", backend.rendererName().c_str());
    std::printf("camera              %s\n", cam ? cam->gameObject().name.c_str() : "none");
    std::printf("size                %d x %d\n", backend.width(), backend.height());
    std::printf("draw calls          %d\n", backend.drawCalls());
    std::printf("meshes drawn        %d\n", backend.meshesDrawn());
    std::printf("%-20s%12s%14s%14s\n", "frame", "fps", "cpu ms/frame", "of it game");
    std::printf("%-20s%12.0f%14.3f%14.3f\n", "duel view", duel, ms(duelRound.cpuMs), ms(duelRound.mainMs));
    std::printf("%-20s%12.0f%14.3f%14.3f\n", "empty (clear+swap)", empty, ms(emptyRound.cpuMs), ms(emptyRound.mainMs));
    std::printf("%-20s%12.0f%14.3f%14.3f\n", "one layer (floor)", layerRound.fps, ms(layerRound.cpuMs),
                ms(layerRound.mainMs));
    const double floor = layerRound.fps;
    std::printf("%-20s%12.3f\n", "duel / floor", floor > 0 ? duel / floor : 0);
    std::printf("%-20s%12.3f  (60 fps aim: %s)\n", "duel / empty", empty > 0 ? duel / empty : 0,
                duel >= 60 ? "met" : "missed");
    std::printf("%-20s%12.3f  (one flat depth-tested quad over the screen, nothing else)\n", "floor / empty",
                empty > 0 ? floor / empty : 0);
    if (only.empty()) {
        auto fps = [](double v) {
            char t[32];
            std::snprintf(t, sizeof t, "%.0f fps", v);
            return std::string(t);
        };
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2fx", empty > 0 ? duel / empty : 0);
        // A software rasteriser's fill rate, not what a phone pays: for
        // reference only (the overdraw rows count what a frame paints).
        char perFloor[32];
        std::snprintf(perFloor, sizeof perFloor, "%.2fx", floor > 0 ? duel / floor : 0);
        bench::printInfo("duel view fps / one-layer floor fps, " + std::to_string(backend.width()) + "x" +
                             std::to_string(backend.height()) + ", " + backend.rendererName().substr(0, 8),
                         fps(duel), fps(floor), perFloor);
        bench::printInfo("duel view fps / empty frame fps (clear and swap), for reference", fps(duel), fps(empty),
                         ratio);
        auto cpu = [&](double v) {
            char t[32];
            std::snprintf(t, sizeof t, "%.2f ms", ms(v));
            return std::string(t);
        };
        bench::printMark("the look's frame / the plain look's frame, processor time a frame, no smoothing",
                         cpu(fullRound.cpuMs), cpu(plainRound.cpuMs),
                         plainRound.cpuMs > 0 && plainRound.cpuMs < 1e29 ? fullRound.cpuMs / plainRound.cpuMs : 0, 1.6);
    }
    return 0;
}
