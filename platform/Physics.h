// Physics through Bullet: bodies, colliders, contact reports and ray casts.
//
// An object with a Collider and no Rigidbody is static: it follows its
// transform (moved by code or animation) but is not pushed. A Rigidbody makes
// it dynamic; the engine writes the simulated pose back to the transform after
// every step. Hidden objects leave the physics world until shown again.
// Small fast bodies use continuous collision detection, so a bullet cannot pass
// through a thin target. Contacts are reported once, on the step they begin
// (onCollisionEnter / onTriggerEnter), to the components of both objects.
// Triggers report contacts but push nothing. Ray casts ignore triggers and
// layer 2 by default.
//
// Choices of ours, after a mainstream engine: a collider joins the nearest
// Rigidbody on its object or an ancestor (its pose relative to the body is
// taken when the body is built); a trigger never joins a body. Collisions are
// reported when one side is a dynamic body, triggers when one side has a body;
// the reported object is the body's object for a collider that is part of a
// body. Forces: Force and Acceleration act over the next step (F*dt),
// Impulse and VelocityChange at once at the next step; mass divides Force and
// Impulse. drag d removes the fraction 1 - e^-d of the velocity per second.
// A body shown again starts at rest. Ray casts ignore colliders that contain
// their origin, and an unlimited ray reaches 10 km. Continuous collision
// detection covers a body whose only collider is centred on its object.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace fh {

class GameObject;
class Collider;

constexpr int kIgnoreRaycastLayer = 2;
constexpr int kTargetLayer = 7;
constexpr uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycastLayer);

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct Contact {
    GameObject* other = nullptr;   // the other object (valid during the report)
    Collider* otherCollider = nullptr;
    Vec3 point{};
    Vec3 normal{};
};

class Rigidbody : public Component {
    FH_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;         // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Continuous collision detection; the engine also turns it on by itself
    // for bodies smaller than 10 cm.
    bool continuous = false;

    // One-shot force, applied at the next physics step.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);

    void describe(Describe& d) override;
    void awake() override;
    void onDisable() override;
    void onDestroy() override;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};

    void describe(Describe& d) override;
    void awake() override;
    void onDisable() override;
    void onDestroy() override;
};

class BoxCollider : public Collider {
    FH_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    void describe(Describe& d) override;
};

class SphereCollider : public Collider {
    FH_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    void describe(Describe& d) override;
};

// Along the local y axis.
class CapsuleCollider : public Collider {
    FH_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    void describe(Describe& d) override;
};

// Along the local y axis.
class CylinderCollider : public Collider {
    FH_COMPONENT(CylinderCollider)
public:
    float radius = 0.5f;
    float height = 1;
    void describe(Describe& d) override;
};

struct RayHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Ref<GameObject> object;  // the collider's object (its tag is the hit's tag)
    Collider* collider = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static Vec3 gravity();
    static void setGravity(Vec3 g);
    // Closest hit along `direction` (need not be unit length) within maxDistance.
    static std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                         uint32_t layerMask = kDefaultRaycastMask);
};

}  // namespace fh
