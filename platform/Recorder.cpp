/*
 * Builds a Replay in memory: the constructor captures the settings and stored values, then the
 * static note functions append events while a recorder is attached to the current engine. Each
 * note looks up that recorder and does nothing without one; otherwise it goes through add(), which
 * stamps the event with the engine's frame count. replay() can be taken at any point, since it
 * completes a copy and leaves the running record alone. The helpers at the end turn a control into
 * an index and back, and reduce the store to a hash.
 */
#include "platform/Recorder.h"

#include <algorithm>
#include <cstring>

#include "platform/App.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/EngineState.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace fh {

namespace {

// Order counts, and floats must match exactly; lists of different lengths are unequal.
bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Touch& x, const Touch& y) {
        return x.fingerId == y.fingerId && x.phase == y.phase && x.position.x == y.position.x &&
               x.position.y == y.position.y && x.deltaPosition.x == y.deltaPosition.x &&
               x.deltaPosition.y == y.deltaPosition.y;
    });
}

}  // namespace

Recorder::Recorder(Engine& engine, int startScene) : engine_(engine) {
    const EngineConfig& c = engine.config();
    replay_.version = gameVersion();
    replay_.floatTag = floatTag();
    replay_.seed = c.seed;
    replay_.fixedFrameTime = c.fixedFrameTime;
    replay_.scene = startScene;
    replay_.adMode = uint8_t(c.adMode);
    replay_.analyticsMode = uint8_t(c.analyticsMode);
    replay_.screenWidth = Screen::width();
    replay_.screenHeight = Screen::height();
    engine.prefs().forEach([this](const std::string& key, const int32_t* number, const std::string* text) {
        ReplayValue v;
        v.key = key;
        v.isString = text != nullptr;
        if (number) v.number = *number;
        if (text) v.text = *text;
        replay_.store.push_back(std::move(v));
    });
    // The baseline for frameTime(): a first frame that lasts exactly the fixed time adds no event.
    frameTime_ = c.fixedFrameTime;
    engine.setRecorder(this);
}

Recorder::~Recorder() {
    // Another recorder may have been attached since, and it must stay attached.
    if (engine_.recorder() == this) engine_.setRecorder(nullptr);
}

void Recorder::duel(ReplayVerdict verdict, int32_t player, int32_t opponent) {
    replay_.duels.push_back({verdict, player, opponent});
}

Replay Recorder::replay() const {
    Replay r = replay_;
    // Clamped before the cast, as a count of -1 would otherwise become 4294967295.
    r.frames = uint32_t(std::max(0, engine_.timeState().frameCount));
    r.storeDigest = storeDigest(engine_.prefs());
    return r;
}

Recorder* Recorder::active() { return Engine::exists() ? Engine::current().recorder() : nullptr; }

// The reference points into the events vector, so fill it in before the next add(), which may move
// the storage.
ReplayEvent& Recorder::add(ReplayEventKind kind) {
    ReplayEvent& e = replay_.events.emplace_back();
    e.frame = uint32_t(std::max(0, engine_.timeState().frameCount));
    e.kind = kind;
    return e;
}

void Recorder::frameTime(float unscaledDt) {
    Recorder* r = active();
    // Compared bit for bit: a replay gives each frame exactly the time it had.
    if (!r || std::memcmp(&unscaledDt, &r->frameTime_, sizeof unscaledDt) == 0) return;
    // Only changes are noted: times of 0.02, 0.02, 0.03 after a baseline of 0.02 give one event,
    // on the third frame.
    r->frameTime_ = unscaledDt;
    r->add(ReplayEventKind::FrameTime).value = unscaledDt;
}

void Recorder::axis(std::string_view name, float value) {
    Recorder* r = active();
    if (!r) return;
    ReplayEvent& e = r->add(ReplayEventKind::Axis);
    // Any name other than "Vertical" is noted as 0.
    e.a = name == "Vertical" ? 1 : 0;
    e.value = value;
}

void Recorder::touches(const std::vector<Touch>& touches) {
    Recorder* r = active();
    if (!r) return;
    // Compared with the list the engine still holds, so call this before that list is replaced, or
    // the change goes unnoted.
    if (sameTouches(touches, r->engine_.state().input.touches)) return;
    r->add(ReplayEventKind::Touches).touches = touches;
}

void Recorder::control(ReplayEventKind kind, const Component& control, int32_t b, float value, std::string_view text) {
    Recorder* r = active();
    if (!r) return;
    ReplayEvent& e = r->add(kind);
    e.a = controlPlace(control);
    e.b = b;
    e.value = value;
    e.text = text;
}

void Recorder::line(std::string_view text) {
    if (Recorder* r = active()) r->add(ReplayEventKind::Line).text = text;
}

void Recorder::flag(ReplayEventKind kind, int32_t a, int32_t b) {
    Recorder* r = active();
    if (!r) return;
    ReplayEvent& e = r->add(kind);
    e.a = a;
    e.b = b;
}

int32_t controlPlace(const Component& control) {
    if (!Engine::exists()) return -1;
    const auto& all = Engine::current().world().componentsOfClassNow(control.className());
    // Matched by address, so the index holds only while the class's list keeps its order.
    auto it = std::find(all.begin(), all.end(), &control);
    return it == all.end() ? -1 : int32_t(it - all.begin());
}

Component* controlAt(std::string_view className, int32_t place) {
    if (!Engine::exists() || place < 0) return nullptr;
    const auto& all = Engine::current().world().componentsOfClassNow(className);
    return size_t(place) < all.size() ? all[size_t(place)] : nullptr;
}

uint32_t storeDigest(const PrefsStore& store) {
    // FNV-1a over each key, its type and its value.
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    };
    store.forEach([&](const std::string& key, const int32_t* number, const std::string* text) {
        mix(key);
        // The explicit length matters: built from the bare literal, the view would be empty and
        // mix nothing.
        mix(std::string_view("\0", 1));
        if (number) {
            // Low byte first whatever the machine's byte order: 258 is mixed as 'i', 2, 1, 0, 0.
            const char bytes[5] = {'i', char(*number), char(*number >> 8), char(*number >> 16), char(*number >> 24)};
            mix(std::string_view(bytes, 5));
        } else {
            mix("s");
            mix(*text);
            mix(std::string_view("\0", 1));
        }
    });
    // The result depends on the order in which forEach visits the entries.
    return h;
}

}  // namespace fh
