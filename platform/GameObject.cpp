// Scene objects: activity, the tree, components; and the free functions of
// GameObject.h that act on the running Engine's world.
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace fh {

// Keeps the object tree and tells the world when a change alters what is active. Activity in the
// hierarchy is not stored but worked out by walking up the parents, so setActive() and setParent()
// read it before and after their change and compare. The free functions at the end pass their work
// to a world.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under a hidden parent this and the later reading are both false, so showing the child does
    // not count as a change in the hierarchy.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (removed_) return;
    if (was != now)
        world_->activeChanged(*this, now);
    else
        world_->activeSelfChanged();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || removed_) return;
    // A loop in the tree would keep every walk up the parents, such as activeInHierarchy(), from
    // ending.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::error("setParent: \"" + name + "\" cannot go under itself or its own child");
            return;
        }
    // Read before the move, since the same local values give another world pose under the new
    // parent.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scl = transform_.lossyScale();
    const bool was = activeInHierarchy();
    world_->reparent(*this, parent);
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
        // Divides world scale by the parent's: 6 under a parent of 2 becomes 3. An axis on which
        // the parent is practically 0 gets 0 instead of a division by zero.
        transform_.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
    }
    const bool now = activeInHierarchy();
    if (was != now) world_->activeChanged(*this, now);
}

GameObject* GameObject::child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    // Takes the first child that matches each name and never backs up: with two children "a", only
    // the first is searched for "a/b". Empty parts are skipped, so "a//b" equals "a/b".
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

Component& GameObject::attach(std::shared_ptr<Component> c) {
    // Owner and list entry come before attached(), because awake() may run there and use
    // gameObject() or getComponent().
    c->owner_ = this;
    components_.push_back(c);
    world_->attached(*c);
    return *c;
}

GameObject& createObject(std::string name, GameObject* parent) {
    return Engine::current().world().createObject(std::move(name), parent);
}

void destroy(GameObject* obj, float delay) {
    if (obj) obj->world().requestDestroy(*obj, delay);
}

GameObject* findWithTag(std::string_view tag) {
    // Without an engine the finders come back empty, whereas createObject() aborts in current().
    return Engine::exists() ? Engine::current().world().findWithTag(tag) : nullptr;
}

std::vector<GameObject*> findAllWithTag(std::string_view tag) {
    return Engine::exists() ? Engine::current().world().findAllWithTag(tag) : std::vector<GameObject*>{};
}

void keepAcrossLoads(GameObject& obj) { obj.world().keepAcrossLoads(obj); }

}  // namespace fh
