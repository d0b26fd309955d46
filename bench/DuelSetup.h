// A duel on the real main scene, set up through the script driver's own
// commands (as tests/scripts/duel.txt plays it), and the bare Bullet world that
// holds the same bodies and colliders as the scene at a given moment.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Driver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace bench {

// Runs driver lines; false (with the driver's output printed) if one failed.
inline bool runLines(Driver& driver, std::ostringstream& out, std::initializer_list<const char*> lines) {
    // Every line is handed to the driver before failed() is asked, once, at the end. `out` is only
    // read here, so it has to be the stream the driver writes to for the message to show what went
    // wrong.
    for (const char* l : lines) driver.runLine(l);
    if (!driver.failed()) return true;
    std::fprintf(stderr, "duel set-up failed:\n%s\n", out.str().c_str());
    return false;
}

// From the first frame of the main scene to the bet being confirmed.
constexpr std::initializer_list<const char*> kToTheBet = {
    "setpref OnlyFirstTime 1",  // the aim tutorial ran before: the clocks stand still
    "setpref FirstGame 1",      // and so did the first-duel cutscene
    "setpref welcome 1",        // and the first-run notices were closed: nothing covers the range
    "setpref privacy 1",
    "frames 1",
    "click inGameUiManager.MultiClick",
    "click inGameUiManager.play",
    "frames 1",
    "click Betscenario.firstBet",
};
constexpr const char* kBet = "click Betscenario.Betplay";
// From the bet to the player looking through the sight, ready to fire.
constexpr std::initializer_list<const char*> kToTheSight = {
    "wait 15",
    "click inGameUiManager.Easy",
    "click UiManager_GamePlay.AimButton",
    "wait 0.6",
};
// The player's three shots, then the hand-over.
constexpr std::initializer_list<const char*> kShots = {
    "aim Watermelon", "down weaponSystem.onShootButton_Click", "frames 2", "up weaponSystem.onShootButton_Up", "wait 1",
    "aim Chalk",      "down weaponSystem.onShootButton_Click", "frames 2", "up weaponSystem.onShootButton_Up", "wait 1",
    "aim FireStick",  "down weaponSystem.onShootButton_Click", "frames 2", "up weaponSystem.onShootButton_Up", "wait 1",
};

// Plays the main scene's duel from the bet to the verdict ("Win...", "Loose"
// or "Tie" in the log) on an engine at its first frame: `atTheBet()` runs
// once the set-up is done and before the bet. False when a set-up step
// failed or no verdict came within `giveUp` seconds of the duel's own time.
template <class AtTheBet>
bool playToTheVerdict(Driver& driver, std::ostringstream& out, AtTheBet atTheBet, double giveUp = 300) {
    bool verdict = false;
    fh::Log::setSink([&](fh::LogLevel, std::string_view text) {
        if (text.starts_with("Win") || text == "Loose" || text == "Tie") verdict = true;
    });
    bool ok = runLines(driver, out, kToTheBet);
    if (ok) {
        atTheBet();
        const double covered0 = fh::Time::unscaledTime();
        ok = runLines(driver, out, {kBet}) && runLines(driver, out, kToTheSight) && runLines(driver, out, kShots);
        while (ok && !verdict && fh::Time::unscaledTime() - covered0 < giveUp) driver.runLine("frames 1");
    }
    fh::Log::setSink({});
    return ok && verdict;
}

// The scene's physics, rebuilt in a Bullet world of its own: every shown
// collider with its shape, world pose and body (mass, damping, gravity,
// velocity), as the engine's physics world holds them.
class BareScene {
public:
    // Colliders are first grouped under their Rigidbody and the bodies built afterwards, because
    // addBody makes one Bullet shape from all the parts of a body and so needs the full list.
    explicit BareScene(fh::World& world) {
        dynamics_.setGravity(btVector3(0, -9.81f, 0));
        std::vector<fh::GameObject*> objects;
        world.forEachActive([&](fh::GameObject& o) { objects.push_back(&o); });
        struct Body {
            fh::Rigidbody* rb;
            std::vector<std::pair<fh::Collider*, fh::GameObject*>> parts;
        };
        std::vector<Body> bodies;
        // Climbs from the object through its parents to the nearest Rigidbody and returns that
        // body's entry, adding it on first sight; null when there is none. The pointer leads into
        // `bodies`, so it holds only until the next entry is added.
        auto bodyOf = [&](fh::GameObject* o) -> Body* {
            for (; o; o = o->parent())
                if (auto* rb = o->getComponent<fh::Rigidbody>()) {
                    for (auto& b : bodies)
                        if (b.rb == rb) return &b;
                    bodies.push_back({rb, {}});
                    return &bodies.back();
                }
            return nullptr;
        };
        for (fh::GameObject* o : objects) {
            if (o->getComponent<fh::Rigidbody>()) bodyOf(o);  // a body without colliders falls too
            for (auto& c : o->components()) {
                auto* col = dynamic_cast<fh::Collider*>(c.get());
                if (!col) continue;
                // A trigger goes in as a fixed object of its own even beneath a Rigidbody, so it
                // never becomes part of a body's solid shape.
                Body* b = col->isTrigger ? nullptr : bodyOf(o);
                if (b)
                    b->parts.push_back({col, o});
                else
                    addStatic(*col, *o);
            }
        }
        for (auto& b : bodies) addBody(*b.rb, b.parts);
    }
    // The bodies are destroyed before dynamics_, whose own destructor still walks the objects it
    // holds, so they have to be taken out first.
    ~BareScene() {
        for (auto& b : objects_) dynamics_.removeRigidBody(b.get());
    }
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    // With zero substeps allowed Bullet advances once by exactly dt, carrying no remainder to the
    // next call.
    void step(float dt) { dynamics_.stepSimulation(dt, 0, dt); }
    // Counts the Rigidbodies that are not kinematic; colliders() counts triggers too, but not the
    // small sphere given to a body without colliders.
    int bodies() const { return dynamicCount_; }
    int colliders() const { return colliderCount_; }

private:
    static btVector3 bt(fh::Vec3 v) { return {v.x, v.y, v.z}; }
    static btQuaternion bt(fh::Quat q) { return {q.x, q.y, q.z, q.w}; }

    // Builds the shape at its final world size and keeps it in shapes_; the caller gets a bare
    // pointer. Mirrored scales are made positive, and the 1e-4 floors keep a flat or zero-sized
    // collider from giving a shape with no extent.
    btCollisionShape* shapeOf(const fh::Collider& c, fh::Vec3 scale) {
        fh::Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        std::unique_ptr<btCollisionShape> shape;
        if (auto* b = dynamic_cast<const fh::BoxCollider*>(&c)) {
            btVector3 half(std::max(1e-4f, std::fabs(b->size.x) * s.x * 0.5f),
                           std::max(1e-4f, std::fabs(b->size.y) * s.y * 0.5f),
                           std::max(1e-4f, std::fabs(b->size.z) * s.z * 0.5f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin is at most a quarter of the thinnest half extent: a half of 1 keeps 0.04,
            // a half of 0.02 gets 0.005.
            box->setMargin(std::min(0.04f, 0.25f * float(half[half.minAxis()])));
            shape = std::move(box);
        } else if (auto* sp = dynamic_cast<const fh::SphereCollider*>(&c)) {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
            // gives 1.5.
            shape = std::make_unique<btSphereShape>(std::max(1e-4f, sp->radius * std::max({s.x, s.y, s.z})));
        } else if (auto* cap = dynamic_cast<const fh::CapsuleCollider*>(&c)) {
            float r = std::max(1e-4f, cap->radius * std::max(s.x, s.z));
            // The height includes both caps, while Bullet wants the distance between the cap
            // centres. Radius 0.5 and height 2 give half 1 and a distance of 1; a height below 1
            // is raised to half 0.5 and distance 0, a plain sphere.
            float half = std::max(cap->height * s.y * 0.5f, r);
            shape = std::make_unique<btCapsuleShape>(r, 2 * (half - r));
        } else if (auto* cyl = dynamic_cast<const fh::CylinderCollider*>(&c)) {
            float r = std::max(1e-4f, cyl->radius * std::max(s.x, s.z));
            float h = std::max(1e-4f, cyl->height * s.y * 0.5f);
            auto cy = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            cy->setMargin(std::min(0.04f, 0.25f * std::min(r, h)));
            shape = std::move(cy);
        } else {
            shape = std::make_unique<btSphereShape>(0.01f);
        }
        shapes_.push_back(std::move(shape));
        ++colliderCount_;
        return shapes_.back().get();
    }

    // World pose of the collider's centre. The scale keeps its sign here, unlike in shapeOf, so a
    // mirrored object moves its centre to the other side.
    static btTransform poseOf(const fh::Collider& c, const fh::GameObject& o) {
        const fh::Transform& t = o.transform();
        fh::Vec3 sc = t.lossyScale();
        fh::Vec3 offset{c.center.x * sc.x, c.center.y * sc.y, c.center.z * sc.z};
        return btTransform(bt(t.rotation()), bt(t.position() + t.rotation() * offset));
    }

    void addStatic(const fh::Collider& c, const fh::GameObject& o) {
        btCollisionShape* shape = shapeOf(c, o.transform().lossyScale());
        // Zero mass is what makes a Bullet body static.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = poseOf(c, o);
        auto body = std::make_unique<btRigidBody>(info);
        if (c.isTrigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        dynamics_.addRigidBody(body.get());
        objects_.push_back(std::move(body));
    }

    void addBody(fh::Rigidbody& rb, const std::vector<std::pair<fh::Collider*, fh::GameObject*>>& parts) {
        const fh::GameObject& o = rb.gameObject();
        btTransform bodyPose(bt(o.transform().rotation()), bt(o.transform().position()));
        btCollisionShape* shape = nullptr;
        if (parts.size() == 1) {
            btTransform local = bodyPose.inverse() * poseOf(*parts[0].first, *parts[0].second);
            btCollisionShape* s = shapeOf(*parts[0].first, parts[0].second->transform().lossyScale());
            // The squared length is compared, so a centre within 1e-6 of the body's origin counts
            // as being on it and needs no compound to carry an offset.
            if (local.getOrigin().length2() < 1e-12f) shape = s;
            else {
                auto compound = std::make_unique<btCompoundShape>();
                compound->addChildShape(local, s);
                shape = compound.get();
                shapes_.push_back(std::move(compound));
            }
        } else if (parts.empty()) {
            shapes_.push_back(std::make_unique<btSphereShape>(0.01f));
            shape = shapes_.back().get();
        } else {
            auto compound = std::make_unique<btCompoundShape>();
            // A compound does not own its children; shapes_ keeps them alive beside it.
            for (auto& [c, go] : parts)
                compound->addChildShape(bodyPose.inverse() * poseOf(*c, *go), shapeOf(*c, go->transform().lossyScale()));
            shape = compound.get();
            shapes_.push_back(std::move(compound));
        }
        // The floor keeps a massless Rigidbody dynamic, since Bullet would take 0 as static.
        const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = bodyPose;
        auto body = std::make_unique<btRigidBody>(info);
        // Bodies at rest are never put to sleep, so they stay part of the work of each step.
        body->setActivationState(DISABLE_DEACTIVATION);
        if (rb.isKinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet's damping is the share of velocity lost in a second, so drag d becomes 1 -
        // exp(-d) and the velocity falls as exp(-d * t). Drag 1 gives about 0.632, leaving 0.368
        // after one second.
        auto damping = [](float d) { return d > 0 ? 1.0f - std::exp(-d) : 0.0f; };
        body->setDamping(damping(rb.drag), damping(rb.angularDrag));
        dynamics_.addRigidBody(body.get());
        if (!rb.useGravity) {
            // Has to follow addRigidBody, which gives a dynamic body the world's gravity; the flag
            // keeps a later change of the world's gravity from reaching it.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        body->setLinearVelocity(bt(rb.velocity()));
        body->setAngularVelocity(bt(rb.angularVelocity()));
        if (!rb.isKinematic) ++dynamicCount_;
        objects_.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Holds pointers to the four members above, so it must be declared after them.
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    // Declared after shapes_ so that the bodies go before the shapes they point to.
    std::vector<std::unique_ptr<btRigidBody>> objects_;
    int dynamicCount_ = 0;
    int colliderCount_ = 0;
};

}  // namespace bench
