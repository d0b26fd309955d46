// The game binary: windowed play, or a run driven by a script (headless, or
// windowed and drawn).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "app/Driver.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "scenes/Scenes.h"

#ifdef FH_HAVE_WINDOWED
#include "platform/windowed/Windowed.h"
#endif

namespace {

fh::EngineConfig configFor(const Options& o) {
    fh::EngineConfig c;
    c.seed = o.seed;
    c.fixedFrameTime = 1.0f / float(o.fps);
    c.prefsPath = *o.prefs;
    c.adMode = o.ads;
    c.analyticsMode = o.analytics;
    if (o.screenWidth) {
        c.screenWidth = *o.screenWidth;
        c.screenHeight = *o.screenHeight;
    }
    return c;
}

// "" when the script file can be read; else why not.
std::string scriptProblem(const std::string& path) {
    if (path == "-") return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

// Runs the script of the options on a started engine; the exit status.
int runScript(const Options& o, Driver& driver) {
    if (*o.script == "-") {
        driver.runScript(std::cin);
    } else {
        std::ifstream in(*o.script, std::ios::binary);
        if (!in) {
            std::cout << "error: cannot read script " << *o.script << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        driver.runScript(in);
    }
    fh::Prefs::flush();
    return driver.failed() ? 1 : 0;
}

int runHeadless(const Options& o) {
    // The bot runs the game itself (it restarts it between duels).
    if (o.bot) return Bot(configFor(o), std::cout).play(*o.bot);
    fh::Engine engine(configFor(o));
    engine.startScene(o.scene);
    Driver driver(engine, std::cout);
    return runScript(o, driver);
}

#ifdef FH_HAVE_WINDOWED
int runInWindow(const Options& o) {
    if (o.bot) {
        std::cout << "error: --bot needs --headless\n";
        return 1;
    }
    fh::WindowedOptions window;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    if (!o.script) {
        // A player's run: the log goes to standard error.
        fh::Log::setSink([](fh::LogLevel level, std::string_view text) {
            std::cerr << "log " << fh::logLevelName(level) << ": " << text << std::endl;
        }, true);
    }
    // The engine and its first scene are built while the window opens.
    std::optional<fh::Engine> engine;
    auto backend = std::make_unique<fh::WindowedBackend>(window);
    const bool opened = backend->openWhile([&] {
        engine.emplace(configFor(o));
        engine->startScene(o.scene);
    });
    if (!opened) {
        std::cout << "error: no window could be opened\n";
        return 1;
    }
    if (!o.script) {
        const int status = fh::runWindowed(*engine, *backend);
        backend.reset();
        return status;
    }

    // A scripted windowed run: the driver steps the fixed frame time, and every
    // frame is drawn through the backend.
    engine->setBackend(backend.get());
    Driver driver(*engine, std::cout);
    driver.setScreenshot([&](const std::string& path) { return backend->saveScreenshot(path); });
    int status = runScript(o, driver);
    if (o.screenshot && !backend->saveScreenshot(*o.screenshot)) {
        std::cout << "error: cannot write " << *o.screenshot << "\n";
        status = 1;
    }
    engine->setBackend(nullptr);
    backend.reset();
    return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, options, why)) {
        std::cout << "error: " << why << "\n";
        return 1;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.script) {
        if (std::string problem = scriptProblem(*options.script); !problem.empty()) {
            std::cout << "error: cannot read script " << *options.script << ": " << problem << "\n";
            return 1;
        }
    }
    if (!options.prefs) options.prefs = fh::PrefsStore::defaultPath();
    // One game process per save, for the whole run (the bot restarts its engine).
    fh::PrefsLock save(*options.prefs);
    if (!save.problem().empty()) {
        std::cout << "error: " << save.problem() << "\n";
        return 1;
    }
    registerGameScenes();
    if (options.headless) return runHeadless(options);
#ifdef FH_HAVE_WINDOWED
    return runInWindow(options);
#else
    std::cout << "error: this build has no window; run with --headless\n";
    return 1;
#endif
}
