// The game binary: windowed play, or a run driven by a script (headless, or
// windowed and drawn).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/Bot.h"
#include "app/Driver.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/RunRecord.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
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
    c.cutaways = bulletCamOn(o);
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

// Writes the run's replay, if it is recorded; the exit status, given the run's.
int finishRecord(const std::optional<RunRecord>& record, int status) {
    std::string why;
    if (record && !record->write(why)) {
        std::cout << "error: " << why << "\n";
        return 1;
    }
    return status;
}

// Reads the replay of the options; nullopt, with the line said, when it
// cannot be played here.
std::optional<fh::Replay> loadReplay(const Options& o) {
    fh::Replay replay;
    std::string why;
    if (!ReplayPlayer::load(*o.replay, replay, why)) {
        std::cout << "replay: error: " << why << "\n";
        return std::nullopt;
    }
    if (std::string no = ReplayPlayer::refusal(replay); !no.empty()) {
        std::cout << "replay: refused: " << no << "\n";
        return std::nullopt;
    }
    return replay;
}

int verifyReplay(const Options& o) {
    const std::optional<fh::Replay> replay = loadReplay(o);
    if (!replay) return 2;
    fh::Engine engine(ReplayPlayer::configFor(*replay));
    ReplayPlayer player(engine, *replay);
    while (!player.done()) player.step();
    std::string line;
    const bool same = player.verdict(line);
    std::cout << line << "\n";
    return same ? 0 : 1;
}

int runHeadless(const Options& o) {
    if (o.replay) return verifyReplay(o);
    // The bot runs the game itself (it restarts it between duels).
    if (o.bot) {
        Bot bot(configFor(o), std::cout, o.record);
        return bot.play(*o.bot);
    }
    fh::Engine engine(configFor(o));
    std::optional<RunRecord> record;
    if (o.record) record.emplace(engine, o.scene, *o.record);
    engine.startScene(o.scene);
    Driver driver(engine, std::cout);
    return finishRecord(record, runScript(o, driver));
}

#ifdef FH_HAVE_WINDOWED
// The size of the screen the replay's game saw as its first frame began.
void firstScreen(const fh::Replay& replay, int& w, int& h) {
    w = replay.screenWidth;
    h = replay.screenHeight;
    for (const fh::ReplayEvent& e : replay.events) {
        if (e.frame > 0) break;
        if (e.kind == fh::ReplayEventKind::ScreenSize) {
            w = e.a;
            h = e.b;
        }
    }
}

// A replay in the window, at the pace it was played; a checking run (a
// verdict or a picture asked for) as fast as it draws, the same frames.
int replayInWindow(const Options& o) {
    const std::optional<fh::Replay> replay = loadReplay(o);
    if (!replay) return 2;
    fh::WindowedOptions window;
    firstScreen(*replay, window.width, window.height);
    window.replaying = true;
    std::optional<fh::Engine> engine;
    std::optional<ReplayPlayer> player;
    auto backend = std::make_unique<fh::WindowedBackend>(window);
    const bool opened = backend->openWhile([&] {
        engine.emplace(ReplayPlayer::configFor(*replay));
        player.emplace(*engine, *replay);
    });
    if (!opened) {
        std::cout << "error: no window could be opened\n";
        return 1;
    }
    engine->setBackend(backend.get());
    const bool paced = !o.verify && !o.screenshot;
    auto due = std::chrono::steady_clock::now();
    while (!player->done()) {
        player->step();
        if (!paced) continue;
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(fh::Time::unscaledDeltaTime()));
        std::this_thread::sleep_until(due);
    }
    int status = 0;
    if (o.screenshot && !backend->saveScreenshot(*o.screenshot)) {
        std::cout << "error: cannot write " << *o.screenshot << "\n";
        status = 1;
    }
    if (o.verify) {
        std::string line;
        if (!player->verdict(line)) status = 1;
        std::cout << line << "\n";
    }
    player.reset();
    engine->setBackend(nullptr);
    backend.reset();
    return status;
}

int runInWindow(const Options& o) {
    if (o.replay) return replayInWindow(o);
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
    std::optional<RunRecord> record;
    auto backend = std::make_unique<fh::WindowedBackend>(window);
    const bool opened = backend->openWhile([&] {
        engine.emplace(configFor(o));
        if (o.record) record.emplace(*engine, o.scene, *o.record);
        engine->startScene(o.scene);
    });
    if (!opened) {
        std::cout << "error: no window could be opened\n";
        return 1;
    }
    if (!o.script) {
        const int status = finishRecord(record, fh::runWindowed(*engine, *backend));
        record.reset();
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
    status = finishRecord(record, status);
    record.reset();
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
    registerGameScenes();
    // A replay brings its own store, in memory: no save of the player's is touched.
    if (options.replay && options.headless) return runHeadless(options);
#ifdef FH_HAVE_WINDOWED
    if (options.replay) return runInWindow(options);
#endif
    if (!options.prefs) options.prefs = fh::PrefsStore::defaultPath();
    // One game process per save, for the whole run (the bot restarts its engine).
    fh::PrefsLock save(*options.prefs);
    if (!save.problem().empty()) {
        std::cout << "error: " << save.problem() << "\n";
        return 1;
    }
    if (options.headless) return runHeadless(options);
#ifdef FH_HAVE_WINDOWED
    return runInWindow(options);
#else
    std::cout << "error: this build has no window; run with --headless\n";
    return 1;
#endif
}
