// [SECTION] lines and errors
// [SECTION] time
// [SECTION] controls and calls
// [SECTION] input and aiming
// [SECTION] set-up
// [SECTION] queries
#include "app/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "app/Fields.h"
#include "app/Formats.h"
#include "app/ScriptReader.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/App.h"
#include "platform/Component.h"
#include "platform/Controls.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Recorder.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/Registry.h"

namespace {

using text::readNumber;
using text::word;

}  // namespace

// [SECTION] lines and errors

Driver::Driver(fh::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    engine_.analytics().setPaced(true);
    watch();
    // Lines logged before the driver started (opening the store) come first.
    fh::Log::setSink([this](fh::LogLevel level, std::string_view text) {
        // The sink shares out_ with the answers and errors, so all three arrive in the order they
        // happen. Bot::awaitVerdict depends on this exact form: it looks for lines starting "log
        // info: " and cuts off those ten characters to get the text.
        out_ << "log " << fh::logLevelName(level) << ": " << text << "\n";
    }, true);
}

Driver::~Driver() {
    // The sink holds this driver's address, so it must be gone before the object is; a later log
    // line would otherwise call into a destroyed driver. The engine is still needed on the next
    // line, which is why Bot resets driver_ before engine_.
    fh::Log::setSink({});
    engine_.world().setWatcher({});
}

// Nothing is thrown: a failed command only raises the count and prints a line. Bot::run compares
// errors() before and after a line to learn whether it worked, so a failure that skipped this
// method would look like a success.
void Driver::error(const std::string& why) {
    ++errors_;
    out_ << "error: " << why << "\n";
}

// A command that fails does not stop the script; only quitting, the end of the input or a read
// failure does. An overlong line counts as one error and the lines after it still run.
void Driver::runScript(std::istream& in) {
    script::LineReader reader(in);
    std::string line;
    while (!quit_) {
        const auto next = reader.next(line);
        if (next == script::LineReader::Next::End) break;
        if (next == script::LineReader::Next::Failed) {
            error("cannot read the script: " + reader.failure());
            break;
        }
        if (next == script::LineReader::Next::TooLong) {
            lineTooLong();
            out_.flush();  // said at once: the rest of such a line may never end
            continue;
        }
        runLine(line);
    }
    out_.flush();
}

void Driver::lineTooLong() { error("a line longer than " + std::to_string(script::kMaxLine) + " bytes is skipped"); }

// The result says whether the driver goes on, not whether the line worked; success shows only in
// an unchanged error count. A line without a command does nothing.
bool Driver::runLine(std::string_view raw) {
    const script::Line line = script::readLine(raw);
    const std::string_view cmd = line.command;
    const std::string_view rest = line.args;
    if (cmd.empty()) return !quit_;
    // The lines that set the game up reach it past the input layer: a replay
    // carries them as they stand.
    if (cmd == "call" || cmd == "set" || cmd == "setpref" || cmd == "type" || cmd == "quit") fh::Recorder::line(raw);

    // The recorder has been given the line by now, so one of those five commands is passed to it
    // even if it fails below.
    if (cmd == "wait") cmdWait(rest);
    else if (cmd == "frames") cmdFrames(rest);
    else if (cmd == "click" || cmd == "down" || cmd == "up") cmdButton(cmd, rest);
    else if (cmd == "call") cmdCall(rest);
    else if (cmd == "slide") cmdSlide(rest);
    else if (cmd == "type") cmdType(rest);
    else if (cmd == "axis") cmdAxis(rest);
    else if (cmd == "drag") cmdDrag(rest);
    else if (cmd == "aim") cmdAim(rest);
    else if (cmd == "set") cmdSet(rest);
    else if (cmd == "setpref") cmdSetpref(rest);
    else if (cmd == "adwatch") cmdAdEnd(true);
    else if (cmd == "adskip") cmdAdEnd(false);
    else if (cmd == "screenshot") cmdScreenshot(rest);
    else if (cmd == "get") queryGet(rest);
    else if (cmd == "pref") queryPref(rest);
    else if (cmd == "panel") queryPanel(rest);
    else if (cmd == "sounds") querySounds(rest);
    else if (cmd == "view") queryView(rest);
    else if (cmd == "loading") queryLoading();
    else if (cmd == "objects") queryObjects(rest);
    else if (cmd == "scene") out_ << "scene " << engine_.world().activeSceneIndex() << "\n";
    else if (cmd == "timescale") out_ << "timescale " << text::formatFloat(fh::Time::timeScale()) << "\n";
    else if (cmd == "time") out_ << "time " << text::formatFloat(float(fh::Time::unscaledTime())) << "\n";
    else if (cmd == "ad") {
        const std::string& unit = engine_.ads().showing();
        out_ << (unit.empty() ? "ad none" : "ad showing " + unit) << "\n";
    } else if (cmd == "quit") {
        // quit_ is set here as well, since no further frame may run to notice that the engine is
        // quitting.
        engine_.quitNow();
        quit_ = true;
    } else {
        error("unknown command '" + std::string(cmd) + "'");
    }
    return !quit_;
}

// [SECTION] time

void Driver::frames(int n) {
    // The game can ask to quit in the middle of a run of frames, and the rest are then dropped.
    for (int i = 0; i < n && !engine_.quitting(); ++i) {
        engine_.frame();
        // The analytics check runs on a thread of its own; letting it finish
        // between frames, once its time has come in the run's own clock, makes
        // its answer arrive at the same frame every run.
        engine_.analytics().finishDue(fh::Time::unscaledTime());
    }
    // This stands outside the loop so that a quit asked for before the call is noticed too, even
    // when no frame runs. Bot::restart relies on it: it clicks the quit control, runs "frames 1"
    // and then asks quit().
    if (engine_.quitting()) quit_ = true;
}

void Driver::cmdWait(std::string_view args) {
    float s = 0;
    if (!readNumber(args, s) || s < 0) return error("wait needs a number of seconds, got '" + std::string(args) + "'");
    // Whole frames of the fixed real frame time, enough to cover S seconds.
    const double dt = engine_.config().fixedFrameTime;
    // The small subtraction absorbs rounding. With a frame time of 0.02 s, 0.1 read as a float
    // gives 5.00000007, which would round up to 6 frames; less 0.001 it gives 5. A true part frame
    // still counts: 0.11 s is 5.5, so 6 frames.
    const double n = std::ceil(double(s) / dt - 1e-3);
    // The comparison is made in double because converting a value beyond int's range is undefined.
    if (n > double(std::numeric_limits<int32_t>::max()))
        return error("wait " + std::string(args) + ": more frames than one command runs");
    frames(int(n));
}

void Driver::cmdFrames(std::string_view args) {
    int32_t n = 0;
    if (!readNumber(args, n) || n < 0) return error("frames needs a whole number, got '" + std::string(args) + "'");
    frames(n);
}

// [SECTION] controls and calls

void Driver::cmdButton(std::string_view verb, std::string_view handler) {
    if (handler.empty()) return error(std::string(verb) + " needs a handler name");
    if (verb == "up") {
        // The release goes to the control that was pressed, even if the press
        // made it non-interactable.
        for (fh::Component* c : engine_.world().componentsOfClass(fh::Button::kClassName)) {
            auto* b = static_cast<fh::Button*>(c);
            // Any of the three bindings may name the control, so the release can use another
            // handler than the press did. Bot::shoot presses by onShootButton_Click and releases
            // by onShootButton_Up.
            if (b->pressed() && (b->onUp.bound(handler) || b->onDown.bound(handler) || b->onClick.bound(handler))) {
                fh::Controls::release(*b);
                return;
            }
        }
        return error("up: no pressed control bound to " + std::string(handler));
    }
    fh::Button* b = fh::findButtonFor(handler);
    // Bot::shoot repeats a "down" line every frame until this lookup succeeds, so a control that
    // is away for a while adds one error per try.
    if (!b) return error(std::string(verb) + ": no shown, interactable control bound to " + std::string(handler));
    if (verb == "down") {
        fh::Controls::press(*b);
        return;
    }
    // Only "click" gets this far. A "down" has returned with the control pressed, and it takes an
    // "up" line to release it.
    fh::Controls::tap(*b);
}

void Driver::cmdCall(std::string_view args) {
    std::string_view arg;
    std::string_view handler = word(args, arg);
    driver::Address a;
    std::string why;
    if (!driver::parseAddress(handler, a, why)) return error("call: " + why);
    fh::Component* c = driver::resolve(a, why);
    // A null component has two meanings: with why filled in, the lookup itself failed; with why
    // empty, no instance of the class is live. The type and set commands report both the same way,
    // while get answers "none" to the second.
    if (!c) return error("call " + std::string(handler) + ": " + (why.empty() ? "no live " + a.className : why));
    if (!driver::callOperation(*c, a.member, arg, why)) error("call: " + why);
}

void Driver::cmdSlide(std::string_view args) {
    std::string_view v;
    std::string_view handler = word(args, v);
    float value = 0;
    if (!readNumber(v, value)) return error("slide needs a handler and a number");
    fh::Slider* s = fh::findSliderFor(handler);
    if (!s) return error("slide: no shown, interactable slider bound to " + std::string(handler));
    fh::Controls::slide(*s, value);
}

void Driver::cmdType(std::string_view args) {
    // One space or tab ends the address; the text is the rest, as is.
    size_t space = args.find_first_of(" \t");
    std::string_view address = args.substr(0, space);
    // Without a separator, space is npos and space + 1 wraps to 0, so a plain substr would type
    // the address itself as the text. With "X.y  hi" the split is at index 3 and the text is "
    // hi", its second space kept.
    std::string_view text = space == std::string_view::npos ? std::string_view{} : args.substr(space + 1);
    driver::Address a;
    std::string why;
    if (!driver::parseAddress(address, a, why)) return error("type: " + why);
    fh::Component* c = driver::resolve(a, why);
    if (!c) return error("type " + std::string(address) + ": " + (why.empty() ? "no live " + a.className : why));
    if (!driver::typeInto(*c, a, text, why)) error("type: " + why);
}

// [SECTION] input and aiming

void Driver::cmdAxis(std::string_view args) {
    std::string_view v;
    std::string_view name = word(args, v);
    float value = 0;
    if ((name != "Horizontal" && name != "Vertical") || !readNumber(v, value))
        return error("axis needs Horizontal or Vertical and a number");
    // Nothing here returns the axis to 0 later; whoever sets it does that, as Bot::shoot and
    // cmdAim do.
    fh::Input::setAxis(name, std::clamp(value, -1.0f, 1.0f));
}

void Driver::cmdDrag(std::string_view args) {
    std::string_view rest;
    std::string_view dx = word(args, rest);
    float x = 0, y = 0;
    if (!readNumber(dx, x) || !readNumber(rest, y)) return error("drag needs DX DY in pixels");
    fh::Touch t;
    t.phase = fh::TouchPhase::Moved;
    // The drag starts from the screen's centre. On an 800 by 600 screen, "drag 80 -40" puts the
    // touch at (480, 260) with a delta of (80, -40).
    t.position = {float(fh::Screen::width()) / 2 + x, float(fh::Screen::height()) / 2 + y};
    t.deltaPosition = {x, y};
    fh::Input::setTouches({t});
    frames(1);
    // The touch is there for one frame only; left in place, its delta would still be set for the
    // frames that follow.
    fh::Input::setTouches({});
}

namespace {

// Yaw (towards +x) and pitch (positive down) of a direction, in degrees.
void angles(fh::Vec3 d, float& yaw, float& pitch) {
    // For example, (1, 0, 1) has a yaw of 45 and a pitch of 0, and (0, 1, 1) a yaw of 0 and a
    // pitch of -45.
    yaw = std::atan2(d.x, d.z) * fh::kRadToDeg;
    pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * fh::kRadToDeg;
}

// Only the object the ray reports counts, so a target behind something with another tag is not
// under the aim. No hit, or a hit without an object, is false.
bool onTag(const fh::Vec3& origin, const fh::Vec3& dir, std::string_view tag) {
    auto hit = fh::Physics::raycast(origin, dir);
    auto* obj = hit ? hit->object.get() : nullptr;
    return obj && obj->tag == tag;
}

// Degrees the view turns per frame for an axis value of 1.
float lookDivisor() {
    // This value stands when the scene has no live playerController.
    float sens = 1;
    if (fh::Component* pc = fh::liveInstance("playerController")) driver::floatField(*pc, "mouseSenstivity", sens);
    return sens;
}

}  // namespace

void Driver::cmdAim(std::string_view tag) {
    if (tag.empty()) return error("aim needs a tag");
    const double start = fh::Time::time();
    // The 5 s limit below is in game time, so this second limit counts frames: 600 s of them,
    // about 30000 at 0.02 s each.
    const int maxFrames = int(600 / engine_.config().fixedFrameTime);  // a paused game never gets its 5 s
    for (int i = 0; i <= maxFrames && !quit_; ++i) {
        // The muzzle is looked up again each frame, as the weapon in use can change or go away
        // while a frame runs.
        fh::GameObject* muzzle = driver::activeMuzzle();
        if (!muzzle) break;
        const fh::Vec3 origin = muzzle->transform().position();
        const fh::Vec3 dir = muzzle->transform().forward();
        // The aim is tested before the time limit, so a target reached on the last frame still
        // counts. Both axes are zeroed on success, or the view would go on turning off the target.
        if (onTag(origin, dir, tag)) {
            fh::Input::setAxis("Horizontal", 0);
            fh::Input::setAxis("Vertical", 0);
            return;
        }
        if (fh::Time::time() - start >= 5.0) break;
        // Steer towards the nearest shown object with the tag, as seen from the muzzle.
        float yaw = 0, pitch = 0, bestYaw = 0, bestPitch = 0, best = 1e9f;
        angles(dir, yaw, pitch);
        for (fh::GameObject* o : fh::findAllWithTag(tag)) {
            float ty = 0, tp = 0;
            angles(driver::middleOf(*o) - origin, ty, tp);
            // Nearest means the smallest angle to turn, not the shortest distance: 3 degrees of
            // yaw and 4 of pitch make 5, which beats an object 6 degrees off and much closer.
            const float off = std::hypot(ty - yaw, tp - pitch);
            if (off < best) {
                best = off;
                bestYaw = ty - yaw;
                bestPitch = tp - pitch;
            }
        }
        // The controller turns by axis / mouseSenstivity degrees per frame.
        const float sens = lookDivisor();
        // Multiplying by sens cancels the controller's division. At a sens of 2, an error of 0.3
        // degrees gives an axis of 0.6 and is closed in one frame; 10 degrees is clamped to 1 and
        // closes by 0.5 a frame. With no tagged object both offsets stay 0, and the view waits for
        // one to appear.
        fh::Input::setAxis("Horizontal", std::clamp(bestYaw * sens, -1.0f, 1.0f));
        // The sign turns because pitch grows downwards while a positive axis looks up.
        fh::Input::setAxis("Vertical", std::clamp(-bestPitch * sens, -1.0f, 1.0f));
        frames(1);
    }
    fh::Input::setAxis("Horizontal", 0);
    fh::Input::setAxis("Vertical", 0);
    // The loop ends for several reasons, so the muzzle is asked for once more to choose the
    // message.
    if (!driver::activeMuzzle()) return error("aim: no weapon in use in this scene");
    error("aim: nothing tagged " + std::string(tag) + " came under the weapon's aim within 5 s");
}

// [SECTION] set-up

void Driver::cmdSet(std::string_view args) {
    std::string_view value;
    std::string_view address = word(args, value);
    driver::Address a;
    std::string why;
    if (!driver::parseAddress(address, a, why)) return error("set: " + why);
    fh::Component* c = driver::resolve(a, why);
    if (!c) return error("set " + std::string(address) + ": " + (why.empty() ? "no live " + a.className : why));
    if (!driver::writeMember(*c, a, value, why)) error("set: " + why);
}

void Driver::cmdSetpref(std::string_view args) {
    std::string_view value;
    std::string_view key = word(args, value);
    if (key.empty() || value.empty()) return error("setpref needs a key and a value");
    int32_t n = 0;
    std::string s;
    // The integer is tried first, so 7 is stored as a number and "7" in quotes as a string. An
    // empty string has to be written as two quote marks, since an empty value is refused above.
    if (readNumber(value, n)) fh::Prefs::setInt(key, n);
    else if (text::parseJsonString(value, s)) fh::Prefs::setString(key, s);
    else error("setpref: '" + std::string(value) + "' is neither an integer nor a JSON string");
}

void Driver::cmdScreenshot(std::string_view file) {
    if (!screenshot_) return error("screenshot needs the window (not in --headless)");
    if (file.empty()) return error("screenshot needs a file name");
    if (!screenshot_(std::string(file))) error("screenshot: cannot write " + std::string(file));
}

void Driver::cmdAdEnd(bool watched) {
    // With no ad up this is an error, which is why Bot::endAd checks showing() before it sends
    // either command.
    if (engine_.ads().showing().empty()) return error(std::string(watched ? "adwatch" : "adskip") + ": no ad on screen");
    engine_.ads().finishShowing(watched);
}

// [SECTION] queries

void Driver::queryGet(std::string_view address) {
    driver::Address a;
    std::string why, value;
    if (!driver::parseAddress(address, a, why)) return error("get: " + why);
    fh::Component* c = driver::resolve(a, why);
    if (!c && !why.empty()) return error("get " + std::string(address) + ": " + why);
    // An object that is not live is an answer here, not an error, so a script can ask whether it
    // exists.
    if (!c) value = "none";
    else if (!driver::readMember(*c, a, value, why)) return error("get: " + why);
    out_ << address << " = " << value << "\n";
}

void Driver::queryPref(std::string_view key) {
    if (key.empty()) return error("pref needs a key");
    auto& store = engine_.prefs();
    // A missing key is also an answer and leaves the error count alone. The type is asked before
    // the value is read, as strings and integers have separate getters.
    if (!store.hasKey(key)) out_ << "pref " << key << " absent\n";
    else if (store.isString(key)) out_ << "pref " << key << " = " << text::jsonString(store.getString(key)) << "\n";
    else out_ << "pref " << key << " = " << store.getInt(key) << "\n";
}

void Driver::queryPanel(std::string_view n) {
    int32_t index = 0;
    if (!readNumber(n, index) || index < 0) return error("panel needs a panel number, got '" + std::string(n) + "'");
    for (const char* menu : {"inGameUiManager", "inGameUiManagerPr"}) {
        driver::Address a{menu, std::nullopt, "Gamepannel", size_t(index), ""};
        std::string why, value;
        fh::Component* c = driver::resolve(a, why);
        // A failed lookup only means that the other menu class is tried; the error after the loop
        // is for when neither is found.
        if (!c) continue;
        if (!driver::readMember(*c, a, value, why)) return error("panel: " + why);
        if (value == "none") return error("panel " + std::to_string(index) + ": the panel list has no such entry");
        // Bot::panelShown searches for this text, such as "panel 3 shown", so the wording must
        // stay in step with it.
        out_ << "panel " << index << " " << value << "\n";
        return;
    }
    error("panel: no menu controller in this scene");
}
