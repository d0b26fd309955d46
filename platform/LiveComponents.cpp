// The live components' lists, kept as the tree changes (see LiveComponents.h).
#include "platform/LiveComponents.h"

#include <algorithm>
#include <limits>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/WorldImpl.h"

namespace fh {

namespace {

// Putting one object at a time into the same gap halves it each time, so a fresh gap takes 32 of
// them before the next one forces a renumber.
constexpr uint64_t kGap = uint64_t(1) << 32;

const LiveComponents::Roots& siblingsOf(const GameObject& o, const LiveComponents::Roots& roots) {
    return o.parent() ? o.parent()->children() : roots;
}

// Searches from the back, where newly appended objects sit; gives list.size() when `o` is absent.
size_t indexIn(const LiveComponents::Roots& list, const GameObject& o) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == &o) return i;
    return list.size();
}

// The last object of `o`'s subtree in scene order.
const GameObject& lastBelow(const GameObject& o) {
    const GameObject* p = &o;
    while (!p->children().empty()) p = p->children().back().get();
    return *p;
}

}  // namespace

// Components of one object share its key, so their slot decides between them.
bool LiveComponents::before(const Component* a, const Component* b) {
    const uint64_t ka = a->owner_->order_, kb = b->owner_->order_;
    return ka != kb ? ka < kb : a->slot_ < b->slot_;
}

// Keys change but their relative order does not, so lists already sorted stay sorted. The first
// key is kGap, which leaves 0 free to mean "none".
void LiveComponents::renumber(const Roots& roots) {
    walk_.clear();
    for (auto& r : roots) collectAll(*r, walk_);
    uint64_t key = 0;
    for (GameObject* o : walk_) o->order_ = key += kGap;
}

void LiveComponents::placed(GameObject& o, const Roots& roots) {
    // The keys before and after the subtree's place (none after: 0).
    const Roots& sibs = siblingsOf(o, roots);
    const size_t at = indexIn(sibs, o);
    uint64_t lo = 0, hi = 0;
    if (at > 0 && at < sibs.size())
        lo = lastBelow(*sibs[at - 1]).order_;
    else if (o.parent())
        lo = o.parent()->order_;
    // Climbs until some level has a next sibling: the last child of an object is bounded by
    // whatever follows its parent, or the parent's parent.
    for (const GameObject* x = &o; x && !hi; x = x->parent()) {
        const Roots& level = siblingsOf(*x, roots);
        const size_t i = indexIn(level, *x);
        if (i + 1 < level.size()) hi = level[i + 1]->order_;
    }
    walk_.clear();
    collectAll(o, walk_);
    // One share more than there are objects keeps the last key below `hi`. With lo = 100, hi = 200
    // and three objects, the step is 25 and the keys are 125, 150 and 175.
    const uint64_t n = walk_.size() + 1;
    uint64_t step = kGap;
    // Without the test, a `hi` at or below `lo` would wrap round to a huge unsigned step.
    if (hi)
        step = hi > lo ? (hi - lo) / n : 0;
    else if (lo > std::numeric_limits<uint64_t>::max() - kGap * n)
        step = 0;
    if (step == 0) {
        renumber(roots);
        return;
    }
    uint64_t key = lo;
    for (GameObject* x : walk_) x->order_ = key += step;
}

void LiveComponents::attached(Component& c) {
    GameObject& o = c.gameObject();
    // Counts on the component being already the last in its object's list.
    c.slot_ = uint32_t(o.components().size() - 1);
    c.hooks_ = c.hooks();
    c.animates_ = dynamic_cast<Animator*>(&c) != nullptr;
    if (!o.activeInHierarchy() || World::removing(o)) return;
    run_.assign(1, &c);
    list(run_);
}

void LiveComponents::shown(GameObject& o) {
    // Whatever of the subtree is listed goes first, so that the whole of it
    // goes in as one run, in the place its keys give it in every list.
    hidden(o);
    // For an object that is not live, leaving the lists was the whole job.
    if (!o.activeInHierarchy() || World::removing(o)) return;
    walk_.clear();
    World::collectLive(o, walk_);
    run_.clear();
    for (GameObject* x : walk_)
        for (auto& c : x->components()) run_.push_back(c.get());
    list(run_);
}

// Each list takes its share of the run as one block, placed by its first component alone. This
// holds only while `run` is in scene order and no listed component falls between its members.
void LiveComponents::list(const std::vector<Component*>& run) {
    auto into = [this, &run](std::vector<Component*>& to, auto keep) {
        part_.clear();
        for (Component* c : run)
            if (keep(*c)) part_.push_back(c);
        if (!part_.empty()) to.insert(std::lower_bound(to.begin(), to.end(), part_.front(), before), part_.begin(), part_.end());
    };
    into(animators_, [](const Component& c) { return c.animates_; });
    into(updaters_, [](const Component& c) { return (c.hooks_ & Component::kUpdate) != 0; });
    into(fixedUpdaters_, [](const Component& c) { return (c.hooks_ & Component::kFixedUpdate) != 0; });
    // A component that started before its object was hidden does not wait again when it is shown.
    into(unstarted_, [](const Component& c) { return !c.started_; });
}

// Cuts out the key range from `o` to its last descendant, so it must run while the subtree still
// has the keys it was listed under, before placed() deals new ones.
void LiveComponents::hidden(GameObject& o) {
    const uint64_t lo = o.order_, hi = lastBelow(o).order_;
    auto drop = [lo, hi](std::vector<Component*>& from) {
        auto first = std::lower_bound(from.begin(), from.end(), lo,
                                      [](const Component* c, uint64_t k) { return c->owner_->order_ < k; });
        auto last = std::upper_bound(first, from.end(), hi,
                                     [](uint64_t k, const Component* c) { return k < c->owner_->order_; });
        from.erase(first, last);
    };
    drop(animators_);
    drop(updaters_);
    drop(fixedUpdaters_);
    drop(unstarted_);
}

void LiveComponents::dropStarted() {
    // Started ones may sit anywhere in the list, so all of it is scanned; the rest keep their
    // order.
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

}  // namespace fh
