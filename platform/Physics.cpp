// The physics components and Physics: thin fronts of the engine's PhysicsWorld.
#include "platform/Physics.h"

#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"

namespace fh {

namespace {

// Components may outlive the engine's physics in teardown; then there is nothing to tell.
PhysicsWorld* physics() { return Engine::exists() ? &Engine::current().physics() : nullptr; }

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // With no engine running the force is dropped, not saved for later.
    if (auto* p = physics()) p->addForce(*this, force, mode);
}

Vec3 Rigidbody::velocity() const {
    // The world is looked up on each call and not stored, because this component may outlive it.
    // Without one, the body reads as being at rest.
    auto* p = physics();
    return p ? p->velocity(*this) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (auto* p = physics()) p->setVelocity(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    auto* p = physics();
    return p ? p->angularVelocity(*this) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (auto* p = physics()) p->setAngularVelocity(*this, v);
}

void Rigidbody::describe(Describe& d) {
    d.field("mass", mass);
    d.field("drag", drag);
    d.field("angularDrag", angularDrag);
    d.field("useGravity", useGravity);
    d.field("isKinematic", isKinematic);
    d.field("continuous", continuous);
}

void Rigidbody::awake() {
    if (auto* p = physics()) p->addBody(*this);
}

void Rigidbody::onDisable() {
    // Disabling and destroying reach the world as separate calls: removeBody here, forgetBody from
    // onDestroy.
    if (auto* p = physics()) p->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (auto* p = physics()) p->forgetBody(*this);
}

void Collider::describe(Describe& d) {
    d.field("isTrigger", isTrigger);
    d.field("center", center);
}

void BoxCollider::describe(Describe& d) {
    // The base call comes first, so isTrigger and center are described ahead of the shape's own
    // fields. A new shape needs the same call or it leaves those two out.
    Collider::describe(d);
    d.field("size", size);
}

void SphereCollider::describe(Describe& d) {
    Collider::describe(d);
    d.field("radius", radius);
}

void CapsuleCollider::describe(Describe& d) {
    Collider::describe(d);
    d.field("radius", radius);
    d.field("height", height);
}

void CylinderCollider::describe(Describe& d) {
    Collider::describe(d);
    d.field("radius", radius);
    d.field("height", height);
}

// The shapes above override only describe, so they all enter and leave the world through these
// three base methods.
void Collider::awake() {
    if (auto* p = physics()) p->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* p = physics()) p->removeCollider(*this);
}

void Collider::onDestroy() {
    if (auto* p = physics()) p->forgetCollider(*this);
}

Vec3 Physics::gravity() {
    auto* p = physics();
    // The fallback applies only while no engine exists. setGravity does nothing then, so a value
    // set that early is not seen here.
    return p ? p->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
    if (auto* p = physics()) p->setGravity(g);
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    auto* p = physics();
    // Without an engine the ray reports a miss, the same empty result callers must already handle.
    return p ? p->raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

}  // namespace fh
