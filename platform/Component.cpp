// Component services: sequences, delayed calls, and the awaitables' side.
#include "platform/Component.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace fh {

Transform& Component::transform() const { return owner_->transform(); }

SequenceHandle Component::run(Sequence seq) {
    // Dropping `seq` destroys a sequence that may not start.
    if (!owner_ || !owner_->activeInHierarchy() || World::removing(*owner_)) return {};
    // The handle is taken out of `seq` only after the checks above, so a refused sequence is still
    // cleaned up by `seq`. An id of 0 from the world means it did not start, and the caller gets
    // an empty handle.
    Sequence::Handle h = seq.release();
    if (!h) return {};
    uint64_t id = owner_->world().startSequence(*this, h);
    return id ? SequenceHandle(id) : SequenceHandle();
}

// The handle is cleared even without an owner, so stopping it a second time does nothing.
void Component::stop(SequenceHandle& h) {
    if (owner_ && h) owner_->world().stopSequence(h.id());
    h = SequenceHandle();
}

// Names are compared as text, since equal literals may have different addresses. The pointer
// itself is kept, so `field` must outlive the component, as a literal does.
void Component::warnUnwired(const char* field) {
    for (const char* f : unwired_)
        if (std::string_view(f) == field) return;
    unwired_.push_back(field);
    Log::warning(std::string(className()) + "." + field + " is not set");
}

void Component::warnMissing(const char* other) {
    for (const char* c : missing_)
        if (std::string_view(c) == other) return;
    missing_.push_back(other);
    Log::warning(std::string(className()) + " finds no live " + other);
}

// The pairs are kept in the running engine's state, not in a component, so all callers that pass
// the same two names share one warning.
void warnMissingFor(const char* who, const char* other) {
    auto& warned = Engine::current().state().log.missingWarned;
    for (const auto& [w, c] : warned)
        if (w == who && c == other) return;
    warned.emplace_back(who, other);
    Log::warning(std::string(who) + " finds no live " + other);
}

void Component::invoke(std::string_view op, float delay) {
    if (owner_) owner_->world().scheduleInvoke(*this, op, delay, 0, false);
}

void Component::invokeRepeating(std::string_view op, float firstDelay, float interval) {
    if (owner_) owner_->world().scheduleInvoke(*this, op, firstDelay, interval, true);
}

// An empty name is ignored here because the world takes "" to mean every delayed call of the
// component, which is what the overload below asks for.
void Component::cancelInvoke(std::string_view op) {
    if (owner_ && !op.empty()) owner_->world().cancelInvokes(*this, op);
}

void Component::cancelInvoke() {
    if (owner_) owner_->world().cancelInvokes(*this, "");
}

// Only notes in the promise what to wait for; nothing is resumed here. The deadline is fixed now,
// in game time: 2 seconds awaited at time 10 gives 12.
void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::promise_type::Wait::Seconds;
    p.resumeAt = Time::time() + double(seconds);
    p.suspendFrame = Time::frameCount();
}

// Leaves `resumeAt` untouched, as this kind of wait goes by the frame number noted here, not by a
// time.
void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::promise_type::Wait::Frame;
    p.suspendFrame = Time::frameCount();
}

}  // namespace fh
