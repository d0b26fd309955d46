// Timed sequences and delayed calls: the world's two schedules.
//
// Both lists are only appended to while they are walked; what is added during
// a walk waits for the next one, and dead entries are swept after the walk.
//
// [SECTION] sequences
// [SECTION] delayed and repeating calls
#include <algorithm>
#include <string>

#include "platform/KeptBlocks.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WorldImpl.h"

namespace fh {

namespace {

void finishIfDone(SequenceEntry& e) {
    if (e.dead || e.handle.done()) {
        e.dead = true;
        e.handle.destroy();
        e.handle = {};
    }
}

void resumeEntry(SequenceEntry& e) {
    e.executing = true;
    e.handle.resume();
    e.executing = false;
    finishIfDone(e);
}

void kill(SequenceEntry& e) {
    if (e.dead) return;
    e.dead = true;
    if (!e.executing && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

bool waitOver(const Sequence::promise_type& p, int frame, double now) {
    switch (p.waitKind) {
        case Sequence::promise_type::Wait::None: return true;
        case Sequence::promise_type::Wait::Frame: return frame > p.suspendFrame;
        case Sequence::promise_type::Wait::Seconds: return frame > p.suspendFrame && now >= p.resumeAt;
    }
    return true;
}

}  // namespace

// [SECTION] sequences

void* Sequence::promise_type::operator new(std::size_t size) { return kept::take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept { kept::give(frame, size); }

uint64_t World::startSequence(Component& owner, Sequence::Handle h) {
    std::unique_ptr<SequenceEntry> entry;
    if (auto& spare = impl_->spareSequences; !spare.empty()) {
        entry = std::move(spare.back());
        spare.pop_back();
        *entry = SequenceEntry{};
    } else {
        entry = std::make_unique<SequenceEntry>();
    }
    entry->id = impl_->nextId++;
    entry->owner = owner.shared_from_this();
    entry->ownerRaw = &owner;
    entry->handle = h;
    SequenceEntry* e = entry.get();
    impl_->sequences.push_back(std::move(entry));
    // Room for every entry among the spares, so that an ending never allocates.
    auto& spare = impl_->spareSequences;
    if (const size_t all = impl_->sequences.size() + spare.size(); spare.capacity() < all) spare.reserve(2 * all);
    resumeEntry(*e);
    return e->dead ? 0 : e->id;
}

void World::stopSequence(uint64_t id) {
    if (id == 0) return;
    for (auto& e : impl_->sequences)
        if (e->id == id) kill(*e);
}

void World::stopSequencesOf(const Component& owner) {
    for (auto& e : impl_->sequences)
        if (e->ownerRaw == &owner) kill(*e);
}

size_t World::runningSequenceCount() const {
    return size_t(std::count_if(impl_->sequences.begin(), impl_->sequences.end(),
                                [](auto& e) { return !e->dead; }));
}

void World::runSequences() {
    const int frame = Time::frameCount();
    const double now = Time::time();
    auto& list = impl_->sequences;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry& e = *list[i];
        if (e.dead || !waitOver(e.handle.promise(), frame, now)) continue;
        auto owner = e.owner.lock();
        if (!owner) {
            kill(e);
            continue;
        }
        GameObject& o = e.ownerRaw->gameObject();
        if (removing(o) || !o.activeInHierarchy()) {
            kill(e);
            continue;
        }
        resumeEntry(e);
    }
    // Ended entries move to the spares, the rest keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->dead && !list[i]->executing) {
            list[i]->owner.reset();
            impl_->spareSequences.push_back(std::move(list[i]));
        } else if (kept++ != i) {
            list[kept - 1] = std::move(list[i]);
        }
    }
    list.resize(kept);
}

// [SECTION] delayed and repeating calls

namespace {

// Finds the argument-free operation `name` in a component's description.
class OpFinder : public Describe {
public:
    explicit OpFinder(std::string_view name) : name_(name) {}
    void fieldPtr(const char*, FieldPtr) override {}
    void operation(const char* name, Operation op) override {
        if (found || name_ != name) return;
        if (auto* f = std::get_if<std::function<void()>>(&op)) found = std::move(*f);
    }
    std::function<void()> found;

private:
    std::string_view name_;
};

}  // namespace

void World::scheduleInvoke(Component& owner, std::string_view op, float delay, float interval, bool repeating) {
    OpFinder finder(op);
    owner.describe(finder);
    if (!finder.found) {
        Log::error(std::string(owner.className()) + ": no operation named \"" + std::string(op) +
                   "\" to call later (list it in describe() with d.op)");
        return;
    }
    InvokeEntry e;
    e.id = impl_->nextId++;
    e.owner = owner.shared_from_this();
    e.ownerRaw = &owner;
    e.op = std::string(op);
    e.fn = std::move(finder.found);
    e.due = Time::time() + std::max(0.0f, delay);
    e.interval = interval;
    e.repeating = repeating;
    e.scheduledFrame = Time::frameCount();
    impl_->invokes.push_back(std::move(e));
}

void World::cancelInvokes(const Component& owner, std::string_view op) {
    for (auto& e : impl_->invokes)
        if (e.ownerRaw == &owner && (op.empty() || e.op == op)) e.cancelled = true;
}

size_t World::pendingInvokeCount() const {
    return size_t(std::count_if(impl_->invokes.begin(), impl_->invokes.end(),
                                [](auto& e) { return !e.cancelled; }));
}

void World::runInvokes() {
    const int frame = Time::frameCount();
    const double now = Time::time();
    auto& list = impl_->invokes;
    const size_t n = list.size();
    // Picks the earliest due call each time, so calls (and the repeats of a
    // repeating call after a long frame) run in the order they fall due.
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            const InvokeEntry& e = list[i];
            if (e.cancelled || e.scheduledFrame >= frame || e.due > now) continue;
            if (best == n || e.due < list[best].due) best = i;
        }
        if (best == n) break;
        InvokeEntry& e = list[best];
        auto owner = e.owner.lock();
        if (!owner || removing(e.ownerRaw->gameObject())) {
            e.cancelled = true;
            continue;
        }
        std::function<void()> fn = e.fn;
        if (!e.repeating) {
            e.cancelled = true;
        } else if (e.interval > 0) {
            e.due += e.interval;
        } else {
            e.scheduledFrame = frame;  // no interval: once a frame
        }
        fn();
    }
    std::erase_if(list, [](auto& e) { return e.cancelled; });
}

}  // namespace fh
