// The scene world: object trees, the lifecycle, the frame walks and removal.
//
// [SECTION] tree walks
// [SECTION] objects and the tree
// [SECTION] lifecycle
// [SECTION] frame walks
// [SECTION] destroy and end of frame
// [SECTION] quit and shutdown
#include "platform/World.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Time.h"
#include "platform/WorldImpl.h"

namespace fh {

// [SECTION] tree walks

void collectActive(GameObject& o, std::vector<GameObject*>& out) {
    // Tests only the object's own flag, so the caller must start from an object whose ancestors
    // are active. A hidden object ends the descent, and nothing below it is listed.
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (auto& c : o.children()) collectActive(*c, out);
}

// Lists a parent before its children, and children in stored order, which is what scene order
// means in this world.
void collectAll(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) collectAll(*c, out);
}

void World::collectLive(GameObject& o, std::vector<GameObject*>& out) {
    // Below an object being destroyed everything is being destroyed too.
    if (!o.activeSelf_ || o.destroyed_ || o.removed_) return;
    out.push_back(&o);
    for (auto& c : o.children_) collectLive(*c, out);
}

namespace {

// Active objects that still take frame calls, in scene order. A frame walks
// them four times or more and the tree seldom changes in between.
const std::vector<GameObject*>& liveActiveObjects(World::Impl& w) {
    // The kept list holds raw pointers and is trusted only while the versions match, so every
    // change of the tree must raise treeVersion. The next call after a change refills the same
    // vector: finish with the reference, or copy it, before running hooks.
    if (w.liveVersion != w.treeVersion) {
        w.live.clear();
        for (auto& r : w.roots) World::collectLive(*r, w.live);
        w.liveVersion = w.treeVersion;
    }
    return w.live;
}

// Lends a frame walk the world's kept component list (so frames allocate
// nothing once it has grown), or a list of its own to a walk inside a walk.
class WalkList {
public:
    // outer_ reads the flag before the body sets it. A walk started from a hook therefore finds
    // walking true and fills own_, leaving the outer walk's list intact under its loop.
    explicit WalkList(World::Impl& w) : world_(w), outer_(!w.walking) {
        w.walking = true;
        components = outer_ ? &w.walkComponents : &own_;
        components->clear();
    }
    // Only the walk that set the flag clears it. A nested walk ending must not open the shared
    // list to a third one while the outer walk still reads it.
    ~WalkList() {
        if (outer_) world_.walking = false;
    }
    WalkList(const WalkList&) = delete;
    WalkList& operator=(const WalkList&) = delete;

    std::vector<Component*>* components;

private:
    World::Impl& world_;
    bool outer_;
    std::vector<Component*> own_;
};

// An empty object list from the world's kept ones, given back at the end of its scope.
class ObjectList {
public:
    explicit ObjectList(World::Impl& w) : world_(w) {
        // Lists are lent like a stack: with one in use, a nested scope takes index 1 and the count
        // becomes 2. The destructor only lowers the count, so the scopes must end in reverse
        // order.
        if (w.objectListsInUse == w.objectLists.size()) w.objectLists.emplace_back();
        objects = &w.objectLists[w.objectListsInUse++];
        objects->clear();
    }
    ~ObjectList() { world_.objectListsInUse--; }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    std::vector<GameObject*>* objects;

private:
    World::Impl& world_;
};

// Whether `o` still takes calls in a walk whose list was made at tree
// version `version`: while the tree is unchanged every listed object does.
bool stillLive(const World::Impl& w, uint64_t version, const GameObject& o) {
    // The version compare spares the climb through the ancestors in the usual case. Once a hook
    // has changed the tree, each remaining object is checked by itself.
    return w.treeVersion == version || (o.activeInHierarchy() && !World::removing(o));
}

}  // namespace

World::World() : impl_(std::make_unique<Impl>()) {}

World::~World() {
    // Dropping the list would not destroy the handles, so it is done by hand. shutdown() empties
    // the list after doing the same, which leaves nothing here to destroy twice.
    for (auto& s : impl_->sequences)
        if (s->handle) s->handle.destroy();
}

const std::vector<std::shared_ptr<GameObject>>& World::roots() const { return impl_->roots; }

void World::forEachActive(const std::function<void(GameObject&)>& fn) const {
    // The list is complete before the first call, so `fn` may hide or add objects without
    // upsetting the loop. An object hidden meanwhile is still visited, and a new one is not.
    std::vector<GameObject*> all;
    for (auto& r : impl_->roots) collectActive(*r, all);
    for (auto* o : all) fn(*o);
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> all;
    for (auto& r : impl_->roots) collectAll(*r, all);
    for (auto* o : all) fn(*o);
}

std::vector<Component*> World::componentsOfClass(std::string_view className) const {
    std::vector<Component*> out;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (className == c->className()) out.push_back(c.get());
    });
    return out;
}

// The first request for a class walks the tree. Later, attached() appends to the list and
// removeTree() erases from it, so this call only has to restore the order.
const std::vector<Component*>& World::componentsOfClassNow(std::string_view className) const {
    auto it = impl_->classLists.find(className);
    if (it == impl_->classLists.end()) {
        // Walked for once; kept from here on as components come and go.
        it = impl_->classLists.emplace(std::string(className), Impl::ClassList{}).first;
        std::vector<GameObject*>& all = impl_->classWalk;
        all.clear();
        for (auto& r : impl_->roots) collectAll(*r, all);
        for (auto* o : all)
            for (auto& c : o->components())
                if (className == c->className()) it->second.components.push_back(c.get());
        // The walk above already yields scene order, so the stamp lets this first call skip the
        // sort check.
        it->second.version = impl_->treeVersion;
    }
    Impl::ClassList& list = it->second;
    // Many changes raise the version without moving any component, such as hiding an object. The
    // linear check then saves a sort.
    if (list.version != impl_->treeVersion) {
        // Added ones came last, and moves change the order.
        auto& cs = list.components;
        if (!std::is_sorted(cs.begin(), cs.end(), LiveComponents::before))
            std::sort(cs.begin(), cs.end(), LiveComponents::before);
        list.version = impl_->treeVersion;
    }
    return list.components;
}

int World::activeSceneIndex() const { return impl_->sceneIndex; }
const std::string& World::activeSceneName() const { return impl_->sceneName; }

// [SECTION] objects and the tree

GameObject& World::createObject(std::string name, GameObject* parent) {
    impl_->treeVersion++;
    std::shared_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    // While building_ is set, attached() and activeChanged() hold back the wake, and endBuild()
    // does it later. The built list holds weak references, so an object gone before then is
    // skipped.
    if (impl_->buildDepth > 0) {
        o->building_ = true;
        impl_->built.push_back(o);
    }
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        impl_->roots.push_back(o);
    }
    impl_->liveLists.placed(*o, impl_->roots);
    return *o;
}

void World::reparent(GameObject& obj, GameObject* parent) {
    impl_->treeVersion++;
    impl_->liveLists.hidden(obj);
    // Holds the object through the move, since erasing it from its old list may drop the last
    // other owner.
    auto self = std::static_pointer_cast<GameObject>(obj.shared_from_this());
    if (GameObject* old = obj.parent_) {
        std::erase(old->children_, self);
    } else {
        auto& roots = impl_->roots;
        auto it = std::find(roots.begin(), roots.end(), self);
        if (it != roots.end()) {
            // Roots kept across loads fill the indices below keptCount. With keptCount 2, taking
            // out index 1 lowers it to 1, while taking out index 2 leaves it alone.
            if (size_t(it - roots.begin()) < impl_->keptCount) impl_->keptCount--;
            roots.erase(it);
        }
    }
    obj.parent_ = parent;
    if (parent) {
        // A child stays or goes with its root, so it carries no flag of its own.
        obj.keptAcrossLoads_ = false;
        parent->children_.push_back(self);
    } else {
        impl_->roots.push_back(self);
    }
    impl_->liveLists.placed(obj, impl_->roots);
    impl_->liveLists.shown(obj);
}

void World::keepAcrossLoads(GameObject& obj) {
    // Only whole trees are kept, so a request for a child keeps its root and everything below
    // that.
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    if (root->keptAcrossLoads_ || root->removed_) return;
    auto& roots = impl_->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots.end()) return;
    auto keep = *it;
    impl_->treeVersion++;
    impl_->liveLists.hidden(*root);
    roots.erase(it);
    // Joins the end of the kept block. With roots A, B, C and only A kept, keeping C gives A, C, B
    // and a keptCount of 2.
    roots.insert(roots.begin() + std::ptrdiff_t(impl_->keptCount), keep);
    impl_->keptCount++;
    root->keptAcrossLoads_ = true;
    impl_->liveLists.placed(*root, roots);
    impl_->liveLists.shown(*root);
}

uint64_t World::treeVersion() const { return impl_->treeVersion; }

// requestDestroy() marks only the object it is given, so the answer for a child depends on the
// whole chain above it.
bool World::removing(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o->destroyed() || o->removed_) return true;
    return false;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto* o : liveActiveObjects(*impl_))
        if (o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    // Works on a copy, because erasing from the shared live list would hide objects from later
    // walks.
    std::vector<GameObject*> all = liveActiveObjects(*impl_);
    std::erase_if(all, [&](GameObject* o) { return o->tag != tag; });
    return all;
}

// [SECTION] lifecycle

void World::beginBuild() { impl_->buildDepth++; }

void World::endBuild() {
    // Only the outermost end goes on: at depth 2 the first call lowers it to 1 and returns. A call
    // without a matching begin does nothing, so the depth never falls below zero.
    if (impl_->buildDepth <= 0 || --impl_->buildDepth > 0) return;
    // Taken out before any hook runs, so a build begun inside awake() collects into an empty list
    // of its own.
    auto built = std::move(impl_->built);
    impl_->built.clear();
    std::vector<std::shared_ptr<GameObject>> objects;
    for (auto& w : built)
        if (auto o = w.lock()) {
            auto go = std::static_pointer_cast<GameObject>(o);
            go->building_ = false;
            // These strong references keep the objects alive while the hooks of the others run.
            objects.push_back(go);
        }
    // Every object of the build first exists whole, then the active ones wake.
    for (auto& o : objects)
        if (!o->removed_) wake(*o);
}

void World::wake(GameObject& o) {
    // Walks by index and reads the size anew each time, because a hook may add a component and
    // reallocate the vector.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // A hook may have hidden the object. The components not reached yet are woken by
        // activeChanged() when it is shown again.
        if (!o.activeInHierarchy()) return;
        wake(*o.components_[i]);
    }
}

void World::wake(Component& c) {
    GameObject& o = c.gameObject();
    // Both flags are set before their hooks, so a hook that leads back here does not run twice.
    // awake() comes once in a lifetime, onEnable() after each showing.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Tested after awake(), which may itself have hidden or removed the object.
    if (c.enabled_ || !o.activeInHierarchy() || o.removed_) return;
    c.enabled_ = true;
    c.onEnable();
}

void World::attached(Component& c) {
    impl_->treeVersion++;
    GameObject& o = c.gameObject();
    impl_->liveLists.attached(c);
    // Kept class lists take it unless it went on an object already removed.
    bool inTree = true;
    // removeTree() clears the class lists once, so a component put on a removed object would stay
    // listed after its memory is gone.
    for (const GameObject* p = &o; p && inTree; p = p->parent_) inTree = !p->removed_;
    if (inTree)
        for (auto& [name, list] : impl_->classLists)
            if (name == c.className()) list.components.push_back(&c);
    // An object being built is woken by endBuild(), and a hidden one by activeChanged() when it is
    // shown.
    if (o.building_ || o.removed_ || !o.activeInHierarchy()) return;
    wake(c);
}

void World::activeSelfChanged() { impl_->treeVersion++; }

void World::activeChanged(GameObject& obj, bool nowActive) {
    impl_->treeVersion++;
    if (obj.removed_) return;
    if (nowActive)
        impl_->liveLists.shown(obj);
    else
        impl_->liveLists.hidden(obj);
    ObjectList list(*impl_);
    std::vector<GameObject*>& objs = *list.objects;
    if (nowActive) {
        collectActive(obj, objs);
        for (auto* o : objs)
            if (!o->building_) wake(*o);
        return;
    }
    // obj is inactive now; what was active below it is what its active-self chain reaches.
    objs.push_back(&obj);
    // Starts from the children because collectActive() on `obj` itself would return at once, its
    // own flag being off already.
    for (auto& ch : obj.children()) collectActive(*ch, objs);
    for (auto* o : objs) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Sequences stop even on a component that is not enabled, and before onDisable() runs.
            stopSequencesOf(c);
            if (!c.enabled_) continue;
            c.enabled_ = false;
            c.onDisable();
        }
    }
}

// [SECTION] frame walks

void World::runStarts() {
    // Copies the waiting components first. One that awakes during these starts is not in the copy
    // and waits for the next call.
    WalkList list(*impl_);
    std::vector<Component*>& todo = *list.components;
    for (auto* c : impl_->liveLists.unstarted())
        if (c->awoken_ && !c->started_) todo.push_back(c);
    if (todo.empty()) return;
    const uint64_t version = impl_->treeVersion;
    for (auto* c : todo) {
        if (c->started_ || !stillLive(*impl_, version, c->gameObject())) continue;
        c->started_ = true;
        c->start();
    }
    // The unstarted list is trimmed only after the loop, when no start() can be running in this
    // walk.
    impl_->liveLists.dropStarted();
}

namespace {

// `which` picks the list of the live components with the hook.
template <class Fn>
void walkStarted(World::Impl& world, const std::vector<Component*>& (LiveComponents::*which)() const, Fn fn) {
    // Copies the components before calling any, since a hook may change the live lists. One whose
    // start() has not run yet is left out, so it gets no update before it.
    WalkList list(world);
    std::vector<Component*>& todo = *list.components;
    for (auto* c : (world.liveLists.*which)())
        if (c->started()) todo.push_back(c);
    const uint64_t version = world.treeVersion;
    for (auto* c : todo)
        if (stillLive(world, version, c->gameObject())) fn(*c);
}

}  // namespace

void World::runUpdates() {
    walkStarted(*impl_, &LiveComponents::updaters, [](Component& c) { c.update(); });
}

void World::runFixedUpdates() {
    walkStarted(*impl_, &LiveComponents::fixedUpdaters, [](Component& c) { c.fixedUpdate(); });
}

void World::runAnimators(float dt) {
    WalkList list(*impl_);
    std::vector<Component*>& todo = *list.components;
    // Animators need only be awake, not started. The cast below relies on this list holding
    // nothing but Animator components.
    for (auto* c : impl_->liveLists.animators())
        if (c->awoken_) todo.push_back(c);
    const uint64_t version = impl_->treeVersion;
    for (auto* c : todo)
        if (stillLive(*impl_, version, c->gameObject())) static_cast<Animator*>(c)->advance(dt);
}

// [SECTION] destroy and end of frame

void World::requestDestroy(GameObject& obj, float delay) {
    if (obj.removed_ || obj.destroyed_) return;
    // A delayed request leaves the object unmarked and fully live, so an immediate one can still
    // overtake it. Asked at time 10 with a delay of 2, it is due at the first end of frame from
    // time 12 on.
    if (delay > 0) {
        impl_->delayedDestroys.push_back({obj.shared_from_this(), Time::time() + delay});
        return;
    }
    // From here on walks pass over the object and all below it, but its hooks and removal wait for
    // endOfFrame(), so pointers held by a running walk stay valid.
    obj.destroyed_ = true;
    impl_->treeVersion++;
    impl_->liveLists.hidden(obj);
    impl_->destroyQueue.push_back(obj.shared_from_this());
}

void World::removeTree(GameObject& obj) {
    if (obj.removed_) return;
    impl_->treeVersion++;
    // Keeps the tree alive to the end of this function: unlinking may drop the last owner, and the
    // class list pass at the end still reads removed_ from its objects.
    auto keep = obj.shared_from_this();
    if (obj.activeInHierarchy()) {
        obj.activeSelf_ = false;  // the hooks below see it leaving
        activeChanged(obj, false);
    }
    impl_->liveLists.hidden(obj);
    ObjectList list(*impl_);
    std::vector<GameObject*>& all = *list.objects;
    collectAll(obj, all);
    // The whole tree is marked before the first onDestroy(), so a hook that asks to destroy any of
    // these objects is ignored.
    for (auto* o : all) o->removed_ = true;
    for (auto* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->awoken_) o->components_[i]->onDestroy();
    for (auto* o : all)
        for (auto& c : o->components_) {
            // Comes after all the onDestroy() hooks, so that a sequence or delayed call started by
            // one of them is dropped too.
            stopSequencesOf(*c);
            cancelInvokes(*c, "");
        }
    auto self = std::static_pointer_cast<GameObject>(keep);
    if (GameObject* p = obj.parent_) {
        std::erase(p->children_, self);
        obj.parent_ = nullptr;
    } else {
        auto& roots = impl_->roots;
        auto it = std::find(roots.begin(), roots.end(), self);
        if (it != roots.end()) {
            if (size_t(it - roots.begin()) < impl_->keptCount) impl_->keptCount--;
            roots.erase(it);
        }
    }
    for (auto& [name, cl] : impl_->classLists)
        std::erase_if(cl.components, [](const Component* c) { return c->gameObject().removed_; });
}

void World::setWatcher(Watcher w) { watcher_ = std::move(w); }

void World::spawned(GameObject& root) {
    if (watcher_.spawned) watcher_.spawned(root);
}

void World::endOfFrame() {
    // Runs ahead of the first pass, so destroys the watcher requests are carried out in this same
    // frame.
    if (watcher_.beforeEndOfFrame) watcher_.beforeEndOfFrame();
    // Hooks may destroy more; a few passes take those too.
    for (int pass = 0; pass < 16; ++pass) {
        // The queue is emptied into a local batch, so what a hook requests lands in the queue for
        // the next pass. Anything left after the last pass stays queued for the next frame.
        std::vector<std::weak_ptr<Object>> batch = std::move(impl_->destroyQueue);
        impl_->destroyQueue.clear();
        double now = Time::time();
        auto& delayed = impl_->delayedDestroys;
        for (auto it = delayed.begin(); it != delayed.end();) {
            if (it->due <= now) {
                batch.push_back(it->object);
                it = delayed.erase(it);
            } else {
                ++it;
            }
        }
        if (batch.empty()) break;
        for (auto& w : batch)
            if (auto o = w.lock()) {
                if (watcher_.destroyed) watcher_.destroyed(static_cast<GameObject&>(*o));
                removeTree(static_cast<GameObject&>(*o));
            }
    }
    // Scenes change last, when this frame's destroys have run their hooks in the old scene.
    switchScenes();
}

// [SECTION] quit and shutdown

void World::quitAll() {
    // Weak references let one component's hook remove others: those already freed are skipped.
    std::vector<std::weak_ptr<Object>> comps;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) comps.push_back(c);
    });
    for (auto& w : comps)
        if (auto c = w.lock()) static_cast<Component&>(*c).onAppQuit();
}

void World::shutdown() {
    // An onDestroy() hook may create new roots, so the removal is repeated, up to 8 times. Each
    // pass walks a copy, because removeTree() erases from the list itself.
    for (int pass = 0; pass < 8 && !impl_->roots.empty(); ++pass) {
        auto roots = impl_->roots;
        for (auto& r : roots) removeTree(*r);
    }
    impl_->roots.clear();
    impl_->treeVersion++;
    impl_->keptCount = 0;
    impl_->destroyQueue.clear();
    impl_->delayedDestroys.clear();
    impl_->invokes.clear();
    for (auto& s : impl_->sequences)
        if (s->handle) s->handle.destroy();
    impl_->sequences.clear();
}

}  // namespace fh
