#include "platform/Physics.h"

#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"

namespace fh {

void Rigidbody::addForce(Vec3 force, ForceMode mode) { Engine::current().physics().addForce(*this, force, mode); }
Vec3 Rigidbody::velocity() const { return Engine::current().physics().velocity(*this); }
void Rigidbody::setVelocity(Vec3 v) { Engine::current().physics().setVelocity(*this, v); }
Vec3 Rigidbody::angularVelocity() const { return Engine::current().physics().angularVelocity(*this); }
void Rigidbody::setAngularVelocity(Vec3 v) { Engine::current().physics().setAngularVelocity(*this, v); }
void Rigidbody::awake() { Engine::current().physics().addBody(*this); }
void Rigidbody::onDisable() { Engine::current().physics().removeBody(*this); }
void Rigidbody::onDestroy() { Engine::current().physics().removeBody(*this); }

void Collider::awake() { Engine::current().physics().addCollider(*this); }
void Collider::onDisable() { Engine::current().physics().removeCollider(*this); }
void Collider::onDestroy() { Engine::current().physics().removeCollider(*this); }

Vec3 Physics::gravity() { return Engine::current().physics().gravity(); }
void Physics::setGravity(Vec3 g) { Engine::current().physics().setGravity(g); }
std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    return Engine::current().physics().raycast(origin, direction, maxDistance, layerMask);
}

}  // namespace fh
