// Components: the game's behaviour, attached to scene objects.
//
// Lifecycle, in the order the engine calls it:
//   awake()        at creation: when the object first becomes active in
//                  hierarchy. For a loaded scene, for every active object before
//                  any start(); for a spawn, inside the spawn call.
//   onEnable()     right after awake(), and again every time the object
//                  becomes active in hierarchy after it was hidden.
//   start()        once, just before the component's first update(), only while
//                  its object is active in hierarchy.
//   fixedUpdate()  every physics step (0.02 s of game time), before the step.
//   onCollisionEnter / onTriggerEnter
//                  contact reports of the physics step, to both objects.
//   update()       every frame while the object is active in hierarchy.
//   onDisable()    when the object stops being active in hierarchy (hidden, an
//                  ancestor hidden, or destroyed while active); pairs with
//                  onEnable().
//   onDestroy()    when the object is removed.
//   onAppQuit()    when the app quits, to every live component.
//
// Timed sequences (run) stop when the object is hidden or destroyed; delayed
// and repeating calls (invoke, invokeRepeating) stop only with the object's
// destruction.
//
// Once an object is destroyed (even before its removal at the end of the
// frame) its components get no more frame calls: no start, update,
// fixedUpdate, contact reports, delayed calls or sequence steps; onDisable and
// onDestroy still follow at the removal. Components added to an active object
// get awake() at once and start() before their first update in a later frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Describe.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace fh {

class GameObject;
class Transform;
struct Contact;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The class name the script driver addresses it by ("LevelManager").
    virtual const char* className() const = 0;
    // Fields and operations by name (see Describe.h).
    virtual void describe(Describe&) {}

    // The per-frame hooks the class overrides; FH_COMPONENT fills it in, so the
    // world's frame walks pass over a component that has nothing to do there.
    enum Hook : uint32_t { kUpdate = 1, kFixedUpdate = 2 };
    virtual uint32_t hooks() const { return kUpdate | kFixedUpdate; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onAppQuit() {}

    // Starts a timed sequence owned by this component; its first step runs now.
    // On a hidden object it does nothing and returns an empty handle.
    SequenceHandle run(Sequence seq);
    void stop(SequenceHandle& h);

    // Calls the operation named `op` (from describe()) after `delay` game
    // seconds; every request is its own call.
    void invoke(std::string_view op, float delay);
    // Calls it every `interval` game seconds, the first time after `firstDelay`.
    void invokeRepeating(std::string_view op, float firstDelay, float interval);
    void cancelInvoke(std::string_view op);
    // Cancels every delayed and repeating call of this component.
    void cancelInvoke();

    bool started() const { return started_; }

    // The object of a reference the scene must set, or nullptr. An empty one
    // is a wiring fault: the first time for each field of this component it
    // logs the warning "<class>.<field> is not set", so the guard that skips
    // the work does not hide the fault. `field` is a name that lives for the
    // program (a literal).
    template <class T>
    T* wired(const Ref<T>& ref, const char* field) {
        if (T* p = ref.get()) return p;
        warnUnwired(field);
        return nullptr;
    }
    // The single live instance this component cannot do its work without, or
    // nullptr. A missing one is a fault of the scene: the first time for each
    // class it logs the warning "<class> finds no live <other class>". Where
    // the instance may be missing in a sound scene, the guard stays silent.
    template <class T>
    T* needs(const Live<T>& live) {
        if (T* p = live.get()) return p;
        warnMissing(T::kClassName);
        return nullptr;
    }

private:
    void warnUnwired(const char* field);
    void warnMissing(const char* className);
    std::vector<const char*> unwired_;  // fields already warned about
    std::vector<const char*> missing_;  // single live instances already warned about

    friend class GameObject;
    friend class World;
    friend class LiveComponents;
    GameObject* owner_ = nullptr;
    uint32_t slot_ = 0;   // its index among its object's components
    uint32_t hooks_ = 0;  // hooks(), kept when it was added
    bool animates_ = false;
    bool awoken_ = false;
    bool enabled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
};

// Declares className() for a component class.
// A hook is overridden when `&Name::hook` names a member declared below
// Component (the pointer's class is then Name or a base between).
#define FH_COMPONENT(Name)                                                                        \
public:                                                                                           \
    static constexpr const char* kClassName = #Name;                                              \
    const char* className() const override { return kClassName; }                                 \
    uint32_t hooks() const override {                                                             \
        using Plain = void (::fh::Component::*)();                                                \
        return (std::is_same_v<decltype(&Name::update), Plain> ? 0u : uint32_t(kUpdate)) |        \
               (std::is_same_v<decltype(&Name::fixedUpdate), Plain> ? 0u : uint32_t(kFixedUpdate)); \
    }                                                                                             \
                                                                                                  \
private:

// Component::needs() for code that belongs to no component (a control's
// handler, a template's builder): the warning names `who`, once in an engine's
// run for each `who` and class: "<who> finds no live <class>".
void warnMissingFor(const char* who, const char* className);
template <class T>
T* liveFor(const Live<T>& live, const char* who) {
    if (T* p = live.get()) return p;
    warnMissingFor(who, T::kClassName);
    return nullptr;
}

}  // namespace fh
