// The game binary: windowed play, or a headless run driven by a script.
#include <fstream>
#include <iostream>

#include "app/Driver.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "scenes/Scenes.h"

namespace {

fh::EngineConfig configFor(const Options& o) {
    fh::EngineConfig c;
    c.seed = o.seed;
    c.fixedFrameTime = 1.0f / float(o.fps);
    c.prefsPath = o.prefs ? *o.prefs : fh::PrefsStore::defaultPath();
    c.adMode = o.ads;
    return c;
}

int runHeadless(const Options& o) {
    if (o.bot) {
        std::cout << "error: --bot not available\n";
        return 1;
    }
    fh::Engine engine(configFor(o));
    engine.startScene(o.scene);
    Driver driver(engine, std::cout);
    if (*o.script == "-") {
        driver.runScript(std::cin);
    } else {
        std::ifstream in(*o.script);
        if (!in) {
            std::cout << "error: cannot read script " << *o.script << "\n";
            return 1;
        }
        driver.runScript(in);
    }
    fh::Prefs::flush();
    return driver.failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, options, why)) {
        std::cout << "error: " << why << "\n";
        return 1;
    }
    registerGameScenes();
    if (!options.headless) {
        std::cout << "error: this build has no window; run with --headless\n";
        return 1;
    }
    return runHeadless(options);
}
