// How often each screen paints its pixels. For every screen of the game (each
// scene and panel, tests/windowed/screens.h, then the moments of play,
// tests/windowed/duel_screens.h, the sight among them), the fragments its
// frame shades against the screen's pixels, counted by occlusion queries over
// the draws of the 3D view (the sky and any pass over the whole view with it)
// and of the interface. The shadow map's fragments are no screen pixels: they
// are printed apart, for reference. Drawn offscreen without smoothing (with
// multisampling each sample would count), on a desktop GL: ES 3.0 and WebGL2
// can only tell whether any sample passed.
//
//     overdraw [WxH]      (1280x720 unless given)
//
// Prints bench/run's lines: a mark a screen (at most 2.5 fragments a pixel),
// and the shadow map's fragments where a screen draws one.
#include <cstdio>
#include <string>

#include "bench/BenchRows.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_screens.h"
#include "tests/windowed/screens.h"

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "overdraw: the size must be WxH\n");
        return 2;
    }
    registerGameScenes();
    fh::Engine engine;
    fh::Log::setSink([](fh::LogLevel, std::string_view) {}, true);
    fh::WindowedBackend backend(fh::WindowedOptions::offscreenSilent(w, h));
    if (!backend.open()) {
        std::printf("mark\toverdraw: fragments shaded / screen pixels\tno window\t-\t-\t<= 2.5x\tNO\n");
        return 1;
    }
    engine.setBackend(&backend);
    backend.setAntialias(fh::Antialias::None);
    if (!backend.countFragments(true)) {
        std::printf("mark\toverdraw: fragments shaded / screen pixels\tnot counted (%s)\t-\t-\t<= 2.5x\tNO\n",
                    backend.rendererName().c_str());
        return 1;
    }
    screens::returningPlayer();
    const double pixels = double(backend.width()) * double(backend.height());
    auto millions = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2fM", v / 1e6);
        return std::string(t);
    };
    double mostShadow = 0;
    std::string mostShadowAt;
    auto measure = [&](const std::string& name) {
        backend.draw();
        const fh::WindowedBackend::Fragments f = backend.fragmentsDrawn();
        const double shaded = double(f.view > 0 ? f.view : 0) + double(f.interface > 0 ? f.interface : 0);
        bench::printMark("overdraw, " + name + ": fragments shaded (3D view and interface) / screen pixels",
                         millions(shaded), millions(pixels), shaded / pixels, 2.5);
        // The parts, for the log.
        std::fprintf(stderr, "%-16s 3D view %5.2f  interface %5.2f  shadow map %5.2f  (per screen pixel)\n",
                     name.c_str(), double(f.view) / pixels, double(f.interface) / pixels, double(f.shadow) / pixels);
        if (double(f.shadow) > mostShadow) {
            mostShadow = double(f.shadow);
            mostShadowAt = name;
        }
    };
    screens::walk(engine, [&](const screens::Screen& s) { measure(s.name); });
    duelscreens::walk(engine, backend, measure);
    if (mostShadow > 0) {
        char r[32];
        std::snprintf(r, sizeof r, "%.2fx", mostShadow / pixels);
        bench::printInfo("overdraw: the shadow map's fragments / screen pixels, the most of any screen (" + mostShadowAt + ")",
                         millions(mostShadow), millions(pixels), r);
    }
    engine.setBackend(nullptr);
    return 0;
}
