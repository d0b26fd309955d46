// The windowed game's start-up to its first drawn frame, as the game starts:
// the scenes registered, the window (SDL, OpenGL, sound) opened while the
// engine with its store and scene 1 are built, one frame run and drawn, the
// GPU waited for. With a
// script, the script runs in the window instead (every frame drawn), for the
// windowed game's peak memory over a whole duel.
//
//     startup_windowed [--prefs FILE] [--script FILE]
//
// Use the video driver the game would (SDL_VIDEODRIVER; "offscreen" on a
// machine without a display). The moment the first frame is drawn is told to
// bench/proc_stats (Ready.h); closing the window after it is teardown.
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "bench/Ready.h"
#include "bench/WindowedStart.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/windowed/Windowed.h"

int main(int argc, char** argv) {
    std::string prefs = ":memory:", script;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--prefs") == 0) prefs = argv[i + 1];
        if (std::strcmp(argv[i], "--script") == 0) script = argv[i + 1];
    }
    std::optional<fh::Engine> built;
    fh::WindowedBackend window;
    if (!bench::startWindowed(window, built, prefs, 1)) return 1;
    fh::Engine& engine = *built;
    engine.setBackend(&window);
    int status = 0;
    if (script.empty()) {
        engine.frame();
        window.finish();
        bench::tellReady();
    } else {
        // The script's own first command runs the first frame, after its set-up.
        std::ifstream in(script);
        std::ostringstream out;
        Driver driver(engine, out);
        if (in) driver.runScript(in);
        status = in.is_open() && !driver.failed() ? 0 : 1;
        if (status != 0) std::cerr << out.str();
    }
    window.finish();
    engine.setBackend(nullptr);
    return status;
}
