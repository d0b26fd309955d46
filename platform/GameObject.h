// Scene objects: name, tag, layer, active flag, parent and ordered children,
// a transform and components.
//
// Active in hierarchy = active-self of the object and of every ancestor.
// setActive(true/false) is "show"/"hide". Destroying an object queues it (and
// its children) for removal at the end of the current frame; weak handles to
// it read empty from then on, and finders (findWithTag) skip it at once.
// Scene order is depth first, roots kept across loads first. setParent refuses
// (with an error in the log) to put an object under itself or its own child.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace fh {

class Component;
class GameObject;
class World;

// Local position, rotation and scale relative to the parent; world values are
// derived on read. Local Euler angles read back exactly as last written.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner), version_(nextVersion()) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    // As set, or (after a rotation was set) worked out at the first read: the
    // look of a camera is set every frame and its angles seldom read.
    Vec3 localEulerAngles() const {
        if (eulerStale_) {
            localEuler_ = localRotation_.eulerAngles();
            eulerStale_ = false;
        }
        return localEuler_;
    }
    void setLocalEulerAngles(Vec3 deg);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Moves by `delta` in world space.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    // Turns by Euler degrees about the object's own axes.
    void rotate(Vec3 eulerDeg);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // World matrix, column-major 4x4 (for drawing).
    void worldMatrix(float out[16]) const;

    GameObject& gameObject() const { return *owner_; }

    // Differs from any earlier value once the world pose or scale may have
    // changed: a local write here or on an ancestor, or a new parent. Lets
    // caches of world poses skip objects that stood still. A write of the
    // value already there changes nothing and is not counted.
    uint64_t changeStamp() const;
    // Grows with every write to any transform (and every re-parenting noticed):
    // while it stands, no world pose anywhere has changed.
    static uint64_t lastWrite();

private:
    friend class GameObject;
    static uint64_t nextVersion();
    void touch() { version_ = nextVersion(); }
    GameObject* owner_;
    mutable uint64_t version_;
    mutable const GameObject* versionParent_ = nullptr;  // the parent as of version_
    Vec3 localPosition_{};
    Quat localRotation_{};
    mutable Vec3 localEuler_{};
    mutable bool eulerStale_ = false;
    // The world position and rotation as last worked out, and the change stamp
    // then (0, no stamp, until worked out).
    mutable uint64_t positionStamp_ = 0, rotationStamp_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    Vec3 localScale_{1, 1, 1};
};

class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Show (true) or hide (false). Runs creation, deactivation and the other
    // lifecycle steps that the change of active-in-hierarchy implies.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Re-parents; keepWorld keeps the world position and rotation.
    void setParent(GameObject* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const;  // nullptr past the end
    // By name, or by a path of names "a/b/c" below this object; nullptr if absent.
    GameObject* findChild(std::string_view path) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeHidden = false) const;
    // The same into `out` (cleared first), reusing its room: for every frame.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    // True once destroy() was called with no delay on this object (its removal
    // follows at the end of the frame).
    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return keptAcrossLoads_; }
    World& world() const { return *world_; }

private:
    friend class World;
    friend class LiveComponents;
    GameObject(World& world, std::string name);
    Component& attach(std::shared_ptr<Component> c);
    template <class T>
    void appendComponentsInChildren(std::vector<T*>& out, bool includeHidden) const;

    World* world_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool building_ = false;  // inside a template build: lifecycle deferred
    bool keptAcrossLoads_ = false;
    bool removed_ = false;   // taken out of the world; hooks already ran
    GameObject* parent_ = nullptr;
    uint64_t order_ = 0;  // scene order key (LiveComponents)
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Creates an empty, shown object in the active scene (or under `parent`).
// Inside a template build or a scene build, its lifecycle waits for the build.
GameObject& createObject(std::string name, GameObject* parent = nullptr);
// Destroys at the end of this frame, or after `delay` seconds of game time.
void destroy(GameObject* obj, float delay = 0);
inline void destroy(const Ref<GameObject>& obj, float delay = 0) { destroy(obj.get(), delay); }
// The first active object with this tag in scene order, or nullptr.
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findAllWithTag(std::string_view tag);
// Keeps the root of this object across scene loads.
void keepAcrossLoads(GameObject& obj);

// How a component takes its class's single live instance when another one
// may hold it already.
enum class LiveClaim {
    FirstStays,         // the first one stays; a later copy destroys its own object
    LastWins,           // the newest one is the instance
    FirstStaysOthersLive,  // the first one stays; a later copy lives on, unregistered
};

// Registers `self` in `live` under `how`; true when `self` is the instance after.
template <class T>
bool claimLive(Live<T>& live, T& self, LiveClaim how) {
    if (how == LiveClaim::LastWins || !live) live = &self;
    if (live.get() == &self) return true;
    if (how == LiveClaim::FirstStays) destroy(&self.gameObject());
    return false;
}

}  // namespace fh

#include "platform/Component.h"

namespace fh {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T>: T must derive from fh::Component");
    return static_cast<T&>(attach(std::make_shared<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
}

template <class T>
void GameObject::appendComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->appendComponentsInChildren<T>(out, includeHidden);
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeHidden) const {
    std::vector<T*> out;
    appendComponentsInChildren<T>(out, includeHidden);
    return out;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    out.clear();
    appendComponentsInChildren<T>(out, includeHidden);
}

// Shows or hides the object a reference points to; an empty reference does
// nothing. One helper for the whole game: found by argument-dependent lookup,
// so game code calls it as show(ref, on).
inline void show(const Ref<GameObject>& obj, bool shown) {
    if (auto* o = obj.get()) o->setActive(shown);
}

}  // namespace fh
