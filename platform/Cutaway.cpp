/*
 * Plays one reel at a time out of the engine's CutawayState, where a set reel pointer is what
 * counts as playing. play() stores the reel and builds its first frame; each advance() adds real
 * time and rebuilds that frame, until the length is reached and skip() clears it. With no engine
 * the queries answer false, 0 or nullptr.
 */
#include "platform/Cutaway.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineState.h"

namespace fh {

namespace {

CutawayState* state() { return Engine::exists() ? &Engine::current().state().cutaway : nullptr; }

void build(CutawayState& s) {
    s.frame.moving.clear();
    s.frame.backdrop = nullptr;
    s.reel->frame(std::min(s.elapsed, s.reel->length()), s.frame);
}

}  // namespace

bool Cutaway::enabled() {
    const CutawayState* s = state();
    return s && s->enabled;
}

void Cutaway::setEnabled(bool on) {
    if (CutawayState* s = state()) s->enabled = on;
}

bool Cutaway::play(std::shared_ptr<const CutawayReel> reel) {
    CutawayState* s = state();
    // Written as !(length > 0), so a NaN length is refused too.
    if (!s || !s->enabled || s->reel || !reel || !(reel->length() > 0)) return false;
    s->reel = std::move(reel);
    s->elapsed = 0;
    s->started++;
    build(*s);
    return true;
}

bool Cutaway::playing() {
    const CutawayState* s = state();
    return s && s->reel;
}

void Cutaway::skip() {
    CutawayState* s = state();
    if (!s || !s->reel) return;
    s->reel.reset();
    s->elapsed = 0;
    s->frame = {};
}

float Cutaway::elapsed() {
    const CutawayState* s = state();
    return s && s->reel ? s->elapsed : 0;
}

const CutawayFrame* Cutaway::frame() {
    const CutawayState* s = state();
    return s && s->reel ? &s->frame : nullptr;
}

const CutawayOverlay* Cutaway::overlay() {
    const CutawayState* s = state();
    return s && s->reel ? &s->reel->overlay() : nullptr;
}

int Cutaway::started() {
    const CutawayState* s = state();
    return s ? s->started : 0;
}

bool Cutaway::advance(float realSeconds) {
    CutawayState* s = state();
    if (!s || !s->reel) return false;
    // A negative or NaN time counts as 0, so a reel cannot run backwards.
    s->elapsed += std::max(0.0f, realSeconds);
    // A 3 s reel at 2.99 given 0.02 ends here, and the false lets Engine::frame() run the world in
    // the same call.
    if (s->elapsed >= s->reel->length()) {
        skip();
        return false;
    }
    build(*s);
    return true;
}

}  // namespace fh
