// The headless game's start-up to its first frame of scene 1, as the game
// binary starts it (the scenes registered, the engine with its store and the
// local ad and analytics services, scene 1 built, one frame run).
//
//     startup_headless [--prefs FILE]
//
// The moment the first frame has run is told to bench/proc_stats (Ready.h):
// the analytics check the frame started finishes on its own thread, as it
// does in the game, and the wait for it at exit is teardown.
#include <cstring>
#include <string>

#include "bench/Ready.h"
#include "platform/Engine.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
    std::string prefs = ":memory:";
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--prefs") == 0) prefs = argv[i + 1];
    registerGameScenes();
    fh::EngineConfig config;
    config.prefsPath = prefs;
    fh::Engine engine(config);
    engine.startScene(1);
    engine.frame();
    bench::tellReady();
    return 0;
}
