#include "app/web/PageMain.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Driver.h"
#include "app/Fields.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/RunRecord.h"
#include "app/ScriptReader.h"
#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/windowed/UiLayout.h"
#include "platform/web/Page.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"

namespace {

// Everything the page keeps alive once main() has returned.
struct PageGame {
    std::unique_ptr<fh::Engine> engine;
    std::unique_ptr<fh::WindowedBackend> backend;
    // Driving the page: one driver for the whole run, as a script has.
    std::ostringstream driverOut;
    std::unique_ptr<Driver> driver;
    std::string lastOutput;
    // ?record: the replay of the run (what SHARE shares), and the bytes last
    // handed to the page.
    std::unique_ptr<RunRecord> record;
    std::string replayBytes;
    // The replay a driven page was given to check, and its verdict line.
    fh::Replay checked;
    std::string checkedLine;
    // A page opened on a replay link plays the replay instead, on its own store in memory.
    fh::Replay replay;
    std::unique_ptr<ReplayPlayer> player;
    double due = 0;  // seconds, when the next recorded frame is due; 0 before the first
};
PageGame game;

// The game's drawing on the page's canvas; false (the page told) without WebGL2.
bool openCanvas(const fh::WindowedOptions& wo) {
    game.backend = std::make_unique<fh::WindowedBackend>(wo);
    if (!game.backend->open()) {
        EM_ASM({ if (Module.fhFailed) Module.fhFailed("no WebGL2"); });
        return false;
    }
    game.engine->setBackend(game.backend.get());
    return true;
}

// SHARE: the run's replay as it stands once the frame of the press is over,
// so the replay ends on a whole frame. The page makes the link and answers.
void shareNow(void*) {
    std::string bytes, why;
    if (!game.record || !game.record->bytes(bytes, why)) {
        fh::Log::warning("share: " + why);
        fh::Share::answer(fh::Share::Answer::TooLong);
        return;
    }
    EM_ASM({ Module.fhShareReplay(HEAPU8.slice($0, $0 + $1)); }, bytes.data(), bytes.size());
}

// The recorded frames at the pace they were played; the verdict at the end.
void replayFrame(void*) {
    const double now = emscripten_get_now() / 1000.0;
    const bool first = game.due == 0;
    if (first) game.due = now;
    // A few frames at most per animation frame: a slow page plays on slower.
    for (int i = 0; i < 4 && !game.player->done() && now >= game.due; ++i) {
        game.player->step();
        game.due += fh::Time::unscaledDeltaTime();
    }
    if (now - game.due > 0.25) game.due = now;
    if (first) EM_ASM({ if (Module.fhFramed) Module.fhFramed(); });
    if (!game.player->done()) return;
    emscripten_cancel_main_loop();
    std::string line;
    const bool same = game.player->verdict(line);
    EM_ASM({ Module.fhReplayEnded(UTF8ToString($0), $1 !== 0); }, line.c_str(), same ? 1 : 0);
}

int refuseReplay(const std::string& why) {
    EM_ASM({ Module.fhReplayRefused(UTF8ToString($0)); }, why.c_str());
    return 0;
}

// The page on a replay link: the replay's own engine and store, nothing of
// the player's; no input but the recorded one.
int runReplay(const std::string& path) {
    fh::web::logToConsole();
    std::string why;
    if (!ReplayPlayer::load(path, game.replay, why)) return refuseReplay(why);
    if (std::string no = ReplayPlayer::refusal(game.replay); !no.empty()) return refuseReplay(no);
    // The recorded page offered SHARE: the same screens, and nothing to share.
    fh::Share::offer([] {});
    game.engine = std::make_unique<fh::Engine>(ReplayPlayer::configFor(game.replay));
    game.player = std::make_unique<ReplayPlayer>(*game.engine, game.replay);
    fh::WindowedOptions wo;
    wo.replaying = true;
    if (!openCanvas(wo)) return 1;
    emscripten_set_main_loop_arg(replayFrame, nullptr, 0, 0);
    return 0;
}

// The configuration a headless run of the same options gets; the store is
// in the page's own storage unless the page names another file.
fh::EngineConfig configFor(const Options& o) {
    fh::EngineConfig c;
    c.seed = o.seed;
    c.fixedFrameTime = 1.0f / float(o.fps);
    c.prefsPath = o.prefs ? *o.prefs : std::string(fh::web::kStoreFolder) + "/prefs.sqlite3";
    c.adMode = o.ads;
    c.cutaways = bulletCamOn(o);
    return c;
}

int run(const Options& o) {
    if (o.replay) return runReplay(*o.replay);
    const fh::EngineConfig config = configFor(o);
    // A driven page prints the log among the driver's lines, as a script run does.
    if (!o.headless) fh::web::logToConsole();
    game.engine = std::make_unique<fh::Engine>(config);
    if (o.record) game.record = std::make_unique<RunRecord>(*game.engine, o.scene, *o.record);
    // SHARE: a played page whose run is recorded (?record) can share it.
    if (game.record && !o.headless) fh::Share::offer([] { emscripten_async_call(shareNow, nullptr, 0); });
    game.engine->startScene(o.scene);
    if (o.headless) {
        game.driver = std::make_unique<Driver>(*game.engine, game.driverOut);
        return 0;
    }
    fh::WindowedOptions wo;
    wo.soundOnTap = true;
    if (!openCanvas(wo)) return 1;
    fh::web::runPlayLoop(*game.engine, *game.backend);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!parseOptions(argc, argv, options, why)) {
        EM_ASM({ if (Module.fhFailed) Module.fhFailed(UTF8ToString($0)); }, why.c_str());
        return 1;
    }
    if (options.headless && (!options.script || *options.script != "-")) {
        EM_ASM({ if (Module.fhFailed) Module.fhFailed("a page is driven through --script -"); });
        return 1;
    }
    registerGameScenes();
    return run(options);
}

extern "C" {

// One driver line of `size` bytes at `line` (the page copies the line into
// the heap, at most script::kMaxLine + 1 bytes of it); what it printed, lines
// ending in "\n". A line past the bound is skipped with the error a script
// gets for it. While the game is played, each line gets a driver of its own,
// which sees the game's log only while its line runs.
EMSCRIPTEN_KEEPALIVE const char* fh_driver_line(const char* line, size_t size) {
    game.lastOutput.clear();
    if (!game.engine) return game.lastOutput.c_str();
    const auto runOn = [&](Driver& driver) {
        if (size > script::kMaxLine) driver.lineTooLong();
        else driver.runLine(std::string_view(line, size));
    };
    if (game.driver) {
        runOn(*game.driver);
        game.lastOutput = game.driverOut.str();
        game.driverOut.str({});
    } else {
        std::ostringstream out;
        {
            Driver driver(*game.engine, out);
            runOn(driver);
        }
        fh::web::logToConsole();  // the driver had the log while its line ran
        game.lastOutput = out.str();
    }
    fh::web::noteStore(game.engine->prefs().path());
    return game.lastOutput.c_str();
}

// The longest driver line, in bytes.
EMSCRIPTEN_KEEPALIVE size_t fh_driver_line_limit() { return script::kMaxLine; }

// The replay of the run so far (?record), as a file's bytes: their number
// (0 when the run is not recorded or cannot be kept), then fh_replay_data().
EMSCRIPTEN_KEEPALIVE size_t fh_replay() {
    game.replayBytes.clear();
    std::string why;
    if (game.record && !game.record->bytes(game.replayBytes, why)) {
        EM_ASM({ console.error('fernhollow: ' + UTF8ToString($0)); }, why.c_str());
        game.replayBytes.clear();
    }
    return game.replayBytes.size();
}
EMSCRIPTEN_KEEPALIVE const char* fh_replay_data() { return game.replayBytes.data(); }

// A driven page plays the replay of `size` bytes at `bytes` in place of its
// game, as --headless --replay --verify does; the line that says how it came
// out. The page's game is the replay's from then on.
EMSCRIPTEN_KEEPALIVE const char* fh_verify_replay(const char* bytes, size_t size) {
    std::string why;
    if (!game.driver) {
        game.checkedLine = "replay: error: only a driven page checks replays";
    } else if (!fh::Replay::decode(std::string_view(bytes, size), game.checked, why)) {
        game.checkedLine = "replay: error: " + why;
    } else if (std::string no = ReplayPlayer::refusal(game.checked); !no.empty()) {
        game.checkedLine = "replay: refused: " + no;
    } else {
        game.record.reset();
        game.driver.reset();
        game.engine.reset();
        game.engine = std::make_unique<fh::Engine>(ReplayPlayer::configFor(game.checked));
        {
            ReplayPlayer player(*game.engine, game.checked);
            while (!player.done()) player.step();
            player.verdict(game.checkedLine);
        }
        game.driver = std::make_unique<Driver>(*game.engine, game.driverOut);
        game.driverOut.str({});
    }
    return game.checkedLine.c_str();
}

}  // extern "C"

namespace {

// Where the weapon in use points in the last drawn frame: its muzzle ray's
// first hit, as a shot would fly.
bool aimPoint(fh::Vec2& at) {
    fh::GameObject* m = driver::activeMuzzle();
    if (!m) return false;
    const fh::Vec3 origin = m->transform().position(), dir = m->transform().forward();
    const auto hit = fh::Physics::raycast(origin, dir);
    return game.backend->toScreen(hit ? hit->point : origin + dir * 100.0f, at);
}

// The object a component's field names: a scene-object field, or the object
// of a component field (a text box, a button).
fh::GameObject* fieldObject(fh::Component& c, std::string_view member) {
    if (fh::GameObject* o = driver::objectField(c, member)) return o;
    struct Find : fh::Describe {
        std::string_view name;
        fh::Component* found = nullptr;
        void fieldPtr(const char* n, fh::FieldPtr f) override {
            if (n == name)
                if (auto* ref = std::get_if<fh::ComponentRefField>(&f)) found = ref->get();
        }
        void operation(const char*, fh::Operation) override {}
    } find;
    find.name = member;
    c.describe(find);
    return find.found ? &find.found->gameObject() : nullptr;
}

// The rect of what `what` names in the last drawn frame (see fh_where).
bool whereIs(std::string_view what, fh::ScreenRect& r) {
    const fh::UiLayout& layout = game.backend->layout();
    const int w = layout.width(), h = layout.height();
    if (what == "ad.skip") r = fh::UiLayout::adSkipRect(w, h);
    else if (what == "ad.close") r = fh::UiLayout::adCloseRect(w, h);
    else if (what.rfind("aim:", 0) == 0) {
        // The point of the muzzle ray nearest the middle of the shown object
        // tagged TAG that the ray passes closest: on it when the shot goes
        // through that middle, whatever lies behind.
        fh::GameObject* m = driver::activeMuzzle();
        if (!m) return false;
        const fh::Vec3 origin = m->transform().position(), dir = m->transform().forward();
        float best = 1e30f;
        fh::Vec3 nearest;
        for (fh::GameObject* o : fh::findAllWithTag(what.substr(4))) {
            if (!o->activeInHierarchy()) continue;
            const fh::Vec3 c = driver::middleOf(*o);
            const fh::Vec3 onRay = origin + dir * std::max(0.0f, dot(c - origin, dir));
            const float d = length(c - onRay);
            if (d < best) {
                best = d;
                nearest = onRay;
            }
        }
        fh::Vec2 at;
        if (best >= 1e30f || !game.backend->toScreen(nearest, at)) return false;
        r = {at.x, at.y, at.x, at.y};
        return true;
    } else if (what == "aim") {
        fh::Vec2 at;
        if (!aimPoint(at)) return false;
        r = {at.x, at.y, at.x, at.y};
        return true;
    } else if (what.rfind("tag:", 0) == 0) {
        // The shown object with the tag nearest the aim (or the middle of the screen).
        fh::Vec2 from{w * 0.5f, h * 0.5f};
        aimPoint(from);
        float best = 1e30f;
        for (fh::GameObject* o : fh::findAllWithTag(what.substr(4))) {
            if (!o->activeInHierarchy()) continue;
            fh::Vec2 at;
            if (!game.backend->toScreen(driver::middleOf(*o), at)) continue;
            const float d = std::hypot(at.x - from.x, at.y - from.y);
            if (d < best) {
                best = d;
                r = {at.x, at.y, at.x, at.y};
            }
        }
        return best < 1e30f;
    } else if (fh::Button* b = fh::findButtonFor(what)) {
        r = layout.rectOf(&b->gameObject());
    } else {
        driver::Address a;
        std::string error;
        if (!driver::parseAddress(what, a, error)) return false;
        fh::Component* c = driver::resolve(a, error);
        fh::GameObject* o = c ? fieldObject(*c, a.member) : nullptr;
        if (!o || !o->activeInHierarchy()) return false;
        r = layout.rectOf(o);
        fh::Vec2 at;
        // An object of the 3D view: the point it stands at.
        if (r.width() <= 0 && r.height() <= 0 && game.backend->toScreen(o->transform().position(), at))
            r = {at.x, at.y, at.x, at.y};
    }
    return r.width() > 0 || r.height() > 0 || what.rfind("tag:", 0) == 0;
}

}  // namespace

extern "C" {

// Where something is drawn in the last frame, in canvas pixels, as
// "x0 y0 x1 y1"; "" when it is not shown. `what` is a handler a shown
// control is bound to ("inGameUiManager.play"), an object field of a live
// component ("weaponSystem.croshair"), "ad.skip" or "ad.close" (the test
// ad's controls), or "tag:TAG" (the point of the shown object tagged TAG
// nearest the middle of the screen). What the page's tests tap and aim at.
EMSCRIPTEN_KEEPALIVE const char* fh_where(const char* what) {
    static char out[96];
    out[0] = '\0';
    fh::ScreenRect r;
    if (game.backend && whereIs(what, r)) std::snprintf(out, sizeof out, "%.1f %.1f %.1f %.1f", r.x0, r.y0, r.x1, r.y1);
    return out;
}

// 1 when a tap in the middle of the shown control bound to `handler` would
// reach it (nothing drawn over it takes the tap) and it is interactable.
EMSCRIPTEN_KEEPALIVE int fh_reachable(const char* handler) {
    fh::Button* b = game.backend ? fh::findButtonFor(handler) : nullptr;
    if (!b || !b->interactable) return 0;
    const fh::UiLayout& layout = game.backend->layout();
    const fh::ScreenRect r = layout.rectOf(&b->gameObject());
    return layout.hitTest((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2).button == b ? 1 : 0;
}

}  // extern "C"
