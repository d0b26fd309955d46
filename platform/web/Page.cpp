#include "platform/web/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "platform/windowed/InputMapper.h"
#include "platform/windowed/Windowed.h"

namespace fh::web {

namespace {

struct Loop {
    Engine* engine = nullptr;
    WindowedBackend* backend = nullptr;
    double last = 0;  // seconds, at the last frame run; 0 before the first
    bool portrait = false;
    bool hidden = false;
};
Loop loop;

// What tells one committed store from the next: SQLite's file change counter
// (bytes 24..27 of the header, raised by every commit in rollback-journal
// mode), with the file's identity and size. The page's file times count
// whole seconds only, too coarse for commits a frame apart.
struct StoreMark {
    bool known = false;
    ino_t ino = 0;
    off_t size = 0;
    unsigned char counter[4] = {};
    bool operator==(const StoreMark&) const = default;
};
StoreMark savedMark;

// The page's own test, the one that shows its "turn your phone" screen.
bool pageIsPortrait() {
    return EM_ASM_INT({ return window.matchMedia('(orientation: portrait)').matches ? 1 : 0; }) != 0;
}

// Pages the game opens go to a new tab, within the activation of the tap that
// led to them. Only web addresses: anything else (javascript:, data:) would
// run with the game's page as its opener or in it.
void openPage(const std::string& url) {
    const auto starts = [&url](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!starts("http://") && !starts("https://")) {
        Log::warning("page: not opened, not a web address: " + url);
        return;
    }
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

// The pause of a hidden or turned page: the duel's own pause control. Out of
// view no full-screen ad can show, so the control's ad break is refused, and
// the player comes back to the pause panel, not to an ad.
void pauseForPage() {
    if (!loop.engine || !loop.backend || loop.last == 0 || loop.engine->quitting()) return;
    loop.engine->ads().setInView(false);
    loop.backend->input().clickPause();
    loop.engine->ads().setInView(true);
    if (loop.engine->prefs().dirty()) loop.engine->prefs().commit();
    noteStore(loop.engine->prefs().path());
}

void frame(void*) {
    if (!loop.engine || loop.hidden) return;
    const double now = emscripten_get_now() / 1000.0;
    const bool portrait = pageIsPortrait();
    if (portrait != loop.portrait) {
        loop.portrait = portrait;
        if (portrait) pauseForPage();
    }
    if (portrait) {
        if (loop.last != 0) loop.last = now;
        return;
    }
    const int fps = Time::targetFrameRate();
    // Animation frames come at the display's rate; a frame is due once 1/fps
    // has nearly passed (the slack keeps a 60 Hz display from skipping).
    if (fps > 0 && loop.last != 0 && now - loop.last < 1.0 / fps - 0.004) return;
    const bool first = loop.last == 0;
    const float dt = first ? 1.0f / 60.0f : float(now - loop.last);
    loop.last = now;
    loop.engine->frame(dt);
    if (first) EM_ASM({ if (Module.fhFramed) Module.fhFramed(); });
    noteStore(loop.engine->prefs().path());
    if (loop.engine->quitting()) {
        emscripten_cancel_main_loop();
        // The page says which way the game ended: a log-out erased the store.
        EM_ASM({ if (Module.fhQuit) Module.fhQuit($0 !== 0); }, loop.engine->prefs().erased() ? 1 : 0);
    }
}

}  // namespace

void logToConsole() {
    Log::setSink([](LogLevel level, std::string_view text) {
        const std::string line = std::string("log ") + logLevelName(level) + ": " + std::string(text);
        EM_ASM({
            const text = UTF8ToString($1);
            if ($0 == 2) console.error(text); else if ($0 == 1) console.warn(text); else console.log(text);
        }, level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0, line.c_str());
    });
}

void runPlayLoop(Engine& engine, WindowedBackend& backend) {
    loop.engine = &engine;
    loop.backend = &backend;
    loop.portrait = pageIsPortrait();
    App::setUrlOpener(openPage);
    App::setTouchScreen(EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0; }) != 0);
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

void noteStore(const std::string& path) {
    StoreMark mark;
    struct stat st {};
    if (path != ":memory:" && ::stat(path.c_str(), &st) == 0) {
        mark.known = true;
        mark.ino = st.st_ino;
        mark.size = st.st_size;
        if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            if (::pread(fd, mark.counter, sizeof mark.counter, 24) != ssize_t(sizeof mark.counter))
                std::fill(std::begin(mark.counter), std::end(mark.counter), 0);
            ::close(fd);
        }
    }
    if (mark == savedMark) return;
    savedMark = mark;
    EM_ASM({ if (Module.fhStoreChanged) Module.fhStoreChanged(); });
}

}  // namespace fh::web

extern "C" {

// The page went to the background (or is going away).
EMSCRIPTEN_KEEPALIVE void fh_page_hidden() {
    fh::web::pauseForPage();
    fh::web::loop.hidden = true;
}

// The page is shown again: the next frame is one frame long.
EMSCRIPTEN_KEEPALIVE void fh_page_shown() {
    fh::web::loop.hidden = false;
    if (fh::web::loop.last != 0) fh::web::loop.last = emscripten_get_now() / 1000.0;
}

// Whether the page's copy of the store in the browser's storage is kept: 0
// while it cannot be read or written (the game shows that it is not saving).
EMSCRIPTEN_KEEPALIVE void fh_page_store_kept(int kept) { fh::Prefs::setFileKept(kept != 0); }

// What came of a SHARE (platform/Share.h): 1 the link is copied, 2 it is
// shown to copy (the clipboard was refused), 3 it is too long for a link.
EMSCRIPTEN_KEEPALIVE void fh_page_shared(int answer) {
    using A = fh::Share::Answer;
    fh::Share::answer(answer == 1 ? A::Copied : answer == 2 ? A::Shown : A::TooLong);
}

// The player's first tap: the browser lets sound start now. 1 once it plays.
EMSCRIPTEN_KEEPALIVE int fh_page_tapped() {
    return fh::web::loop.backend && fh::web::loop.backend->startSound() ? 1 : 0;
}

}  // extern "C"
