#include "platform/PhysicsWorld.h"

namespace fh {

struct PhysicsWorld::Impl {
    Vec3 gravity{0, -9.81f, 0};
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
std::vector<PhysicsWorld::ContactEvent> PhysicsWorld::takeContacts() { return {}; }
void PhysicsWorld::addCollider(Collider&) {}
void PhysicsWorld::removeCollider(Collider&) {}
void PhysicsWorld::addBody(Rigidbody&) {}
void PhysicsWorld::removeBody(Rigidbody&) {}
void PhysicsWorld::addForce(Rigidbody&, Vec3, ForceMode) {}
Vec3 PhysicsWorld::velocity(const Rigidbody&) const { return {}; }
void PhysicsWorld::setVelocity(Rigidbody&, Vec3) {}
Vec3 PhysicsWorld::angularVelocity(const Rigidbody&) const { return {}; }
void PhysicsWorld::setAngularVelocity(Rigidbody&, Vec3) {}
std::optional<RayHit> PhysicsWorld::raycast(Vec3, Vec3, float, uint32_t) const { return std::nullopt; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) { impl_->gravity = g; }
size_t PhysicsWorld::bodyCount() const { return 0; }
size_t PhysicsWorld::colliderCount() const { return 0; }

}  // namespace fh
