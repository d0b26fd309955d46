// The Bullet world behind Physics, Rigidbody and the colliders. Engine-internal:
// game code uses Physics.h.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Physics.h"

namespace fh {

class World;

class PhysicsWorld {
public:
    // `scene` is the world whose objects carry the colliders; it outlives every
    // step and ray cast.
    explicit PhysicsWorld(const World& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: static colliders follow their transforms, Bullet steps
    // `dt`, dynamic poses are written back to the transforms, and the contacts
    // that began in this step are queued for takeContacts().
    void step(float dt);

    // One event per pair that began touching in the step, in the order Bullet
    // found them; the engine delivers it to the components of both objects.
    // An object is the body's object for a collider that is part of a body,
    // else the collider's own object.
    struct ContactEvent {
        Ref<GameObject> a, b;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        Vec3 point{};
        Vec3 normal{};  // on b, pointing towards a
        bool trigger = false;
    };
    // Moves them into `into` (emptied first). The two lists trade their room,
    // so once both have grown a step allocates nothing for its contacts.
    void takeContacts(std::vector<ContactEvent>& into);

    // Called by the components as their objects come and go: add at creation,
    // remove when hidden (the world takes it back in when the object is shown
    // again), forget when destroyed.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void forgetCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void forgetBody(Rigidbody& b);

    void addForce(Rigidbody& b, Vec3 force, ForceMode mode);
    Vec3 velocity(const Rigidbody& b) const;
    void setVelocity(Rigidbody& b, Vec3 v);
    Vec3 angularVelocity(const Rigidbody& b) const;
    void setAngularVelocity(Rigidbody& b, Vec3 v);

    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) const;
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // Bodies and colliders now in the world (tests, benchmarks).
    size_t bodyCount() const;
    size_t colliderCount() const;
    // Whether the body sleeps: it and all it touches were at rest for two
    // seconds. It wakes on a contact with a moving body, a force, a velocity
    // or a transform set by code, a change of its settings or colliders, and
    // when a collider near it moves, changes or goes.
    bool asleep(const Rigidbody& b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
