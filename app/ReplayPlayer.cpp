/*
 * Plays a recorded run again through an engine and tells whether it came out the same. A replay is
 * loaded, checked by refusal and turned into an engine configuration; the player built on that
 * engine then restores the recorded store and starts the scene. Each step applies the events that
 * are due and then runs one frame, until done holds. Meanwhile the duels reported are collected,
 * and verdict compares them and the final state with the recording.
 */
#include "app/ReplayPlayer.h"

#include <fstream>
#include <iterator>

#include "app/Driver.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Recorder.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace {

std::string score(const fh::ReplayDuel& d) {
    return std::string(fh::replayVerdictName(d.verdict)) + " " + std::to_string(d.player) + " to " +
           std::to_string(d.opponent);
}

std::string duelsText(const std::vector<fh::ReplayDuel>& duels) {
    if (duels.empty()) return "no verdict";
    std::string s = score(duels.back());
    if (duels.size() > 1) s += " (the last of " + std::to_string(duels.size()) + " duels)";
    return s;
}

}  // namespace

bool ReplayPlayer::load(const std::string& path, fh::Replay& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    // Never more than a replay can hold, whatever the file's size.
    std::string bytes(fh::Replay::kMaxBytes + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // One byte more than the limit was asked for, so a completely filled buffer means the file is
    // too large. A shorter file ends the read with the eof and fail bits, which is normal here;
    // only the bad bit counts as a failed read.
    if (in.bad()) {
        why = "cannot read " + path;
        return false;
    }
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() > fh::Replay::kMaxBytes) {
        why = path + " is larger than a replay can be";
        return false;
    }
    if (!fh::Replay::decode(bytes, out, why)) {
        why = path + ": " + why;
        return false;
    }
    return true;
}

// An empty text means the replay can be played. The version must match exactly, while the float
// tags need only agree by floatsAgree.
std::string ReplayPlayer::refusal(const fh::Replay& replay) {
    if (replay.version != fh::gameVersion())
        return "recorded by version " + replay.version + " of the game, this is version " + fh::gameVersion() +
               ": it would not play the same";
    if (!fh::floatsAgree(replay.floatTag, fh::floatTag()))
        return "recorded on a build of other floats (" + replay.floatTag + "), this is " + fh::floatTag() +
               ": play it on a " + replay.floatTag + " build";
    return {};
}

fh::EngineConfig ReplayPlayer::configFor(const fh::Replay& replay) {
    fh::EngineConfig c;
    c.seed = replay.seed;
    c.fixedFrameTime = replay.fixedFrameTime;
    c.prefsPath = ":memory:";
    c.adMode = fh::LocalAdService::Mode(replay.adMode);
    c.analyticsMode = fh::LocalAnalyticsService::Mode(replay.analyticsMode);
    c.screenWidth = replay.screenWidth;
    c.screenHeight = replay.screenHeight;
    return c;
}

ReplayPlayer::ReplayPlayer(fh::Engine& engine, const fh::Replay& replay)
    : engine_(engine),
      replay_(replay),
      frameTime_(replay.fixedFrameTime),
      watch_([this](const fh::ReplayDuel& d) { duels_.push_back(d); }) {
    // The store is filled before startScene, so what the scene reads from it as it starts is the
    // recorded state.
    for (const fh::ReplayValue& v : replay.store) {
        if (v.isString) engine.prefs().setString(v.key, v.text);
        else engine.prefs().setInt(v.key, v.number);
    }
    engine.startScene(replay.scene);
    // The driver carries out the set-up lines, and paces the analytics check
    // as the recorded run's driver or window did.
    driver_ = std::make_unique<Driver>(engine, driverOut_);
}

// Deleting the Driver held by driver_ needs its full type, and Driver.h is included here.
ReplayPlayer::~ReplayPlayer() = default;

bool ReplayPlayer::done() const {
    // Reaching the last frame is not enough: with 100 frames, events stamped 100 are still to be
    // applied by one more step, which returns before running a frame.
    return engine_.quitting() ||
           (engine_.timeState().frameCount >= int64_t(replay_.frames) && next_ >= replay_.events.size());
}

void ReplayPlayer::step() {
    const auto frame = uint32_t(engine_.timeState().frameCount);
    // Events go in before the frame they are stamped with, in recorded order and as many as are
    // due, so the game meets them in that frame. A quit among them stops the rest.
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame && !engine_.quitting())
        apply(replay_.events[next_++]);
    // Drops what the driver printed, so its output does not pile up over the run.
    driverOut_.str("");
    if (engine_.quitting() || frame >= replay_.frames) return;
    engine_.frame(frameTime_);
    engine_.analytics().finishDue(fh::Time::unscaledTime());
}

void ReplayPlayer::apply(const fh::ReplayEvent& e) {
    using K = fh::ReplayEventKind;
    // Finds a control by class and place. A missing one does not stop the replay: the event is
    // skipped and only the first such problem is kept for verdict. The casts below are unchecked,
    // so the class name passed here must be that of the type cast to.
    auto control = [&](const char* className) -> fh::Component* {
        fh::Component* c = fh::controlAt(className, e.a);
        if (!c && problem_.empty())
            problem_ = "frame " + std::to_string(e.frame) + " has no " + className + " at place " + std::to_string(e.a);
        return c;
    };
    switch (e.kind) {
        case K::FrameTime: frameTime_ = e.value; break;
        case K::Axis: fh::Input::setAxis(e.a == 1 ? "Vertical" : "Horizontal", e.value); break;
        case K::Touches: fh::Input::setTouches(e.touches); break;
        case K::Press:
            if (auto* b = static_cast<fh::Button*>(control(fh::Button::kClassName))) b->pointerDown();
            break;
        case K::Release:
            if (auto* b = static_cast<fh::Button*>(control(fh::Button::kClassName))) b->pointerUp();
            break;
        case K::Click:
            if (auto* b = static_cast<fh::Button*>(control(fh::Button::kClassName))) b->click();
            break;
        case K::Slide:
            if (auto* s = static_cast<fh::Slider*>(control(fh::Slider::kClassName))) s->setValue(e.value);
            break;
        case K::Focus:
            if (auto* f = static_cast<fh::InputField*>(control(fh::InputField::kClassName))) {
                f->focused = e.b != 0;
                if (!f->focused) f->endEdit();
            }
            break;
        case K::Type:
            if (auto* f = static_cast<fh::InputField*>(control(fh::InputField::kClassName))) f->setText(e.text);
            break;
        case K::Line:
            driver_->runLine(e.text);
            break;
        case K::AdEnd: engine_.ads().finishShowing(e.a != 0); break;
        case K::InView: engine_.ads().setInView(e.a != 0); break;
        case K::ScreenSize: fh::Screen::setSize(e.a, e.b); break;
        case K::TouchScreen: fh::App::setTouchScreen(e.a != 0); break;
        case K::Quit: fh::App::quit(); break;
    }
}

bool ReplayPlayer::verdict(std::string& line) const {
    const uint32_t frames = uint32_t(engine_.timeState().frameCount);
    // The first difference found is the one told. The store test comes last because its text says
    // the verdicts were the same, which holds only once duels_ has matched. A game that quits at
    // frame 90 of 120 fails on the frame count when the tests before it find nothing.
    if (duels_ != replay_.duels) {
        line = "replay: differs: recorded " + duelsText(replay_.duels) + ", played " + duelsText(duels_);
    } else if (!problem_.empty()) {
        line = "replay: differs: " + problem_;
    } else if (frames != replay_.frames) {
        line = "replay: differs: the game ended at frame " + std::to_string(frames) + ", the recording at frame " +
               std::to_string(replay_.frames);
    } else if (fh::storeDigest(engine_.prefs()) != replay_.storeDigest) {
        line = "replay: differs: the same verdicts, but the store ends otherwise";
    } else {
        line = "replay: verified: " + duelsText(duels_);
        return true;
    }
    return false;
}
