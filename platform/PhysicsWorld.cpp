// The Bullet world behind Physics.
//
// [SECTION] shapes        Bullet shapes from collider fields and world scale
// [SECTION] records       what we know of each Rigidbody and Collider
// [SECTION] sync          the Bullet world brought in line with the scene
// [SECTION] step          forces, the Bullet step, write-back, contact reports
// [SECTION] registration  components coming and going
// [SECTION] queries       forces, velocities, ray casts, counts
//
// Components only register and unregister; everything else is decided in
// sync(), which runs before every step and every ray cast: an object is in
// the Bullet world exactly while it is active in hierarchy and not being
// destroyed, static colliders take their transforms' poses, and a body whose
// transform was moved by code is teleported there (keeping its velocity).
// A range of static colliders is synced several times a frame and seldom
// changes, so sync() skips what cannot have changed: the tree's activity while
// the scene tree and the registrations stand, every pose while no transform
// anywhere was written, a collider's pose while its own chain was not.
//
// Ray casts use Bullet's broadphase to find candidates and test the four
// primitive shapes exactly (platform/RayShapes); Bullet's own ray test
// iterates a convex cast. The last few answers are kept while nothing a ray
// can meet has changed.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor
// (one compound shape per body, child poses taken when the body is built);
// otherwise it is static. Trigger colliders always stand alone: on a body's
// object tree they follow their transform as kinematic objects. Following a
// mainstream engine, collisions are reported when at least one side is a
// dynamic body, triggers when at least one side has a body; two static
// colliders never meet.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/RayShapes.h"
#include "platform/World.h"

namespace fh {

// [SECTION] shapes

namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toFh(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat toFh(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Collision filter groups: two static colliders never pair.
constexpr int kDynamicGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kStaticGroup = 4;
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup;

constexpr float kDefaultMargin = 0.04f;
constexpr float kMinDimension = 1e-4f;
// A manifold point this close counts as touching; farther ones are Bullet's look-ahead.
constexpr float kTouchDistance = 1e-3f;
// Bodies smaller than this get continuous collision detection by themselves.
constexpr float kSmallBody = 0.1f;
// A dynamic body slower than this (m/s, and rad/s) for half a second, with all
// it touches, sleeps: Bullet leaves it out of its step until something wakes it.
// Low enough that only a body at rest, not one drifting slowly, ever sleeps; the
// wait is short, as a phone's physics engine waits, since a break's pieces lying
// awake after they stopped cost a frame ten times a quiet one's.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepSpin = 0.05f;
constexpr float kSleepAfter = 0.5f;
// "Unlimited" ray length: far beyond any range, short enough to keep float precision.
constexpr float kRayCap = 10000.0f;

// What a collider's Bullet shape was built from; a change means a rebuild.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vec3 dims{};    // box: half extents; others: radius, half height, 0
    Vec3 offset{};  // the scaled centre, in the object's frame
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

// A collider's own fields as the last sync read them; compared on every sync
// because game code may write them at any time.
// Compared as bytes (no padding): one check of every collider in every
// sync costs a couple of loads and compares.
struct Fields {
    Vec3 size{};  // box: size; others: radius, height, 0
    Vec3 center{};
    uint32_t trigger = 0;
    int layer = 0;  // the object's, which ray casts filter by
    bool operator==(const Fields& o) const { return std::memcmp(this, &o, sizeof(Fields)) == 0; }
};
static_assert(sizeof(Fields) == 8 * sizeof(float), "Fields are compared as bytes");

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float atLeast(float v) { return std::max(v, kMinDimension); }

// A collider's class never changes, so it is found once; sync() builds the
// shape key of every collider on every step and ray cast.
enum class ColliderClass { Box, Sphere, Capsule, Cylinder, Other };

ColliderClass classOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ColliderClass::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ColliderClass::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderClass::Capsule;
    if (dynamic_cast<const CylinderCollider*>(&c)) return ColliderClass::Cylinder;
    return ColliderClass::Other;
}

Fields fieldsOf(const Collider& c, ColliderClass cls) {
    Fields f{{}, c.center, c.isTrigger ? 1u : 0u, c.gameObject().layer};
    switch (cls) {
        case ColliderClass::Box: f.size = static_cast<const BoxCollider&>(c).size; break;
        case ColliderClass::Sphere: f.size = {static_cast<const SphereCollider&>(c).radius, 0, 0}; break;
        case ColliderClass::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            f.size = {cap.radius, cap.height, 0};
            break;
        }
        case ColliderClass::Cylinder: {
            auto& cyl = static_cast<const CylinderCollider&>(c);
            f.size = {cyl.radius, cyl.height, 0};
            break;
        }
        case ColliderClass::Other: break;
    }
    return f;
}

ShapeKey shapeKeyOf(const Collider& c, ColliderClass cls, Vec3 worldScale) {
    ShapeKey k;
    Vec3 s = absScale(worldScale);
    k.offset = scale(worldScale, c.center);
    k.trigger = c.isTrigger;
    auto* b = cls == ColliderClass::Box ? static_cast<const BoxCollider*>(&c) : nullptr;
    auto* sp = cls == ColliderClass::Sphere ? static_cast<const SphereCollider*>(&c) : nullptr;
    auto* cap = cls == ColliderClass::Capsule ? static_cast<const CapsuleCollider*>(&c) : nullptr;
    auto* cyl = cls == ColliderClass::Cylinder ? static_cast<const CylinderCollider*>(&c) : nullptr;
    if (b) {
        k.kind = ShapeKind::Box;
        k.dims = {atLeast(std::fabs(b->size.x) * s.x * 0.5f), atLeast(std::fabs(b->size.y) * s.y * 0.5f),
                  atLeast(std::fabs(b->size.z) * s.z * 0.5f)};
    } else if (sp) {
        k.kind = ShapeKind::Sphere;
        k.dims = {atLeast(std::fabs(sp->radius) * std::max({s.x, s.y, s.z})), 0, 0};
    } else if (cap) {
        k.kind = ShapeKind::Capsule;
        float r = atLeast(std::fabs(cap->radius) * std::max(s.x, s.z));
        float half = std::fabs(cap->height) * s.y * 0.5f;
        k.dims = {r, std::max(half, r), 0};  // a capsule is never shorter than its sphere
    } else if (cyl) {
        k.kind = ShapeKind::Cylinder;
        k.dims = {atLeast(std::fabs(cyl->radius) * std::max(s.x, s.z)), atLeast(std::fabs(cyl->height) * s.y * 0.5f), 0};
    }
    return k;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k) {
    switch (k.kind) {
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(k.dims.x);
        case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(k.dims.x, 2 * (k.dims.y - k.dims.x));
        case ShapeKind::Box:
        case ShapeKind::Cylinder: {
            std::unique_ptr<btConvexInternalShape> shape;
            btVector3 half = k.kind == ShapeKind::Box ? toBt(k.dims) : btVector3(k.dims.x, k.dims.y, k.dims.x);
            if (k.kind == ShapeKind::Box)
                shape = std::make_unique<btBoxShape>(half);
            else
                shape = std::make_unique<btCylinderShape>(half);
            // The margin lies inside the shape; thin targets need a thin one.
            float smallest = std::min({k.dims.x, k.dims.y, k.kind == ShapeKind::Box ? k.dims.z : k.dims.x});
            shape->setMargin(std::min(kDefaultMargin, 0.25f * smallest));
            return shape;
        }
    }
    return nullptr;
}

struct Pose {
    Vec3 position{};
    Quat rotation{};
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const GameObject& go) { return {go.transform().position(), go.transform().rotation()}; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A broken transform (NaN, infinity) would poison Bullet's broadphase: such an object stays out.
bool finite(const Pose& p) {
    Quat q = p.rotation;
    return finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

}  // namespace

// [SECTION] records

namespace {

struct BodyRec;

// Which record a Bullet object stands for (its user pointer).
enum class Owner { Collider, Body };

struct ColRec {
    // What every sync and ray test reads comes first, in two cache lines.
    Collider* c = nullptr;
    GameObject* go = nullptr;
    ColliderClass cls = ColliderClass::Other;
    // Set once a sync has brought it in line; then only changes make it look again.
    bool settled = false;
    // Its object was in the scene at that sync. One that was not can change
    // nothing in the world until it shows, and showing is a change of the tree.
    bool shown = false;
    Fields fields;
    uint64_t scaleStamp = 0, poseStamp = 0;
    ShapeKey key;
    Pose soloPose;
    Ref<Collider> ref;
    Ref<GameObject> goRef;
    std::unique_ptr<btCollisionShape> shape;
    BodyRec* attached = nullptr;  // part of this body's compound
    bool follower = false;        // a trigger on a body's object tree
    std::unique_ptr<btRigidBody> solo;
    bool soloInWorld = false;
    // The object's world scale and pose as of the stamps above: a range of
    // static colliders is synced before every step and ray cast and seldom moves.
    Vec3 worldScale{};
    Pose worldPose;

    bool alive() const { return static_cast<bool>(ref) && static_cast<bool>(goRef); }
    Vec3 scaleNow() {
        uint64_t stamp = go->transform().changeStamp();
        if (stamp != scaleStamp) {
            worldScale = go->transform().lossyScale();
            scaleStamp = stamp;
        }
        return worldScale;
    }
    Pose poseNow() {
        uint64_t stamp = go->transform().changeStamp();
        if (stamp != poseStamp) {
            worldPose = poseOf(*go);
            poseStamp = stamp;
        }
        return worldPose;
    }
};

struct Settings {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = false, kinematic = false, continuous = false;
    bool operator==(const Settings&) const = default;
};

struct BodyRec {
    Ref<Rigidbody> ref;
    Rigidbody* rb = nullptr;
    Ref<GameObject> goRef;
    GameObject* go = nullptr;
    bool active = false;
    bool dirty = true;
    std::vector<ColRec*> parts;  // by compound child index
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without colliders still falls
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    Settings applied;
    bool settingsApplied = false;
    Pose written;    // the transform's pose as of our last write or teleport
    Pose simulated;  // Bullet's pose as of our last write
    uint64_t syncedStamp = 0;  // the transform's change stamp when `written` was last true
    bool restWritten = false;  // asleep, with its pose of falling asleep written back
    Vec3 pendingForce{}, pendingAcceleration{}, pendingImpulse{}, pendingVelocityChange{};
    std::optional<Vec3> presetVelocity, presetAngularVelocity;  // set before the body is built

    bool alive() const { return static_cast<bool>(ref) && static_cast<bool>(goRef); }
    void clearPending() {
        pendingForce = pendingAcceleration = pendingImpulse = pendingVelocityChange = {};
    }
};

Settings settingsOf(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.continuous};
}

float damping(float perSecond) { return perSecond > 0 ? 1.0f - std::exp(-perSecond) : 0.0f; }

bool activeInScene(const GameObject& go) { return go.activeInHierarchy() && !World::removing(go); }

using PairKey = std::pair<const btCollisionObject*, const btCollisionObject*>;

// Bullet's look-ahead ("predictive") contacts treat a face as an endless plane
// for a whole step: a fast bullet grazing a slanted target is turned along that
// plane and slides past the target's edge. Without them, continuous collision
// detection stops the body at the moment of impact, and the real contact of the
// next step decides what happens, with the target's true shape.
class ClampedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const World& scene) : scene(scene) {
        // Bullet's own profiler reads the clock at every zone of a step; we do not use it.
        btSetCustomEnterProfileZoneFunc([](const char*) {});
        btSetCustomLeaveProfileZoneFunc([] {});
        world.setGravity(btVector3(0, -9.81f, 0));
        gDeactivationTime = kSleepAfter;
        // Static colliders sleep in Bullet; sync() updates their boxes when they move.
        world.setForceUpdateAllAabbs(false);
        // As many as the manifold pool holds, so a step's scan allocates nothing.
        found.reserve(poolSizes().m_defaultMaxPersistentManifoldPoolSize);
    }
    ~Impl() {
        for (auto& c : colliders) takeOut(*c);
        for (auto& b : bodies) takeOut(*b);
    }

    // Bullet's default pools hold 4096 contact manifolds and as many pair
    // algorithms, made and cleared at start-up (a sixth of a headless
    // start's instructions); a duel touches a handful of pairs, and past the
    // pools Bullet takes what it needs from the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    const World& scene;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    ClampedWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColRec>> colliders;  // in registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Collider*, ColRec*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
    std::unordered_map<const GameObject*, BodyRec*> bodyOfObject;
    // Shapes that a compound may still point at until its body is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    // The pairs touching after the last step, and those found in this one; a
    // handful of pairs, kept in lists that keep their room from step to step
    // (a step allocates nothing for them).
    std::vector<PairKey> touching, touchingNow;
    // This step's touching manifolds: the pair, the manifold's index, its
    // closest touching point (-1: none, for a pair touching before).
    struct Found {
        PairKey key;
        int manifold = 0;
        int point = -1;
    };
    std::vector<Found> found;
    std::vector<ContactEvent> contacts;

    // Bumped whenever a collider or body comes, goes or is taken out; with the
    // scene's tree version and the last transform write it tells sync() what
    // may have changed since it last ran.
    uint64_t registrations = 0;
    uint64_t syncedTree = 0, syncedRegistrations = 0, syncedWrites = 0;
    bool synced = false;

    // Grows whenever what a ray cast can meet may have changed. In between, the
    // same ray gets the same answer: the ground under a player standing still,
    // the sight of a camera at rest.
    uint64_t rayEpoch = 1;
    struct CachedRay {
        uint64_t epoch = 0;
        Vec3 origin{}, dir{};
        float length = 0;
        uint32_t mask = 0;
        ColRec* hit = nullptr;
        float distance = 0;
        Vec3 normal{};
    };
    std::array<CachedRay, 4> rayCache{};
    size_t nextCachedRay = 0;

    void forgetPairs(const btCollisionObject* o) {
        std::erase_if(touching, [o](const PairKey& k) { return k.first == o || k.second == o; });
    }
    // Bodies asleep where a collider was, is or goes wake up: Bullet wakes a
    // sleeper on contact with a moving body, not when what it rests on moves,
    // changes or goes.
    void wakeAround(const btVector3& lo, const btVector3& hi) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o->getUserIndex() == int(Owner::Body) && !o->isStaticOrKinematicObject()) o->activate(true);
                return true;
            }
        } waker;
        broadphase.aabbTest(lo, hi, waker);
    }
    void wakeAround(const btCollisionObject& o) {
        if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) wakeAround(p->m_aabbMin, p->m_aabbMax);
    }
    void takeOut(ColRec& c) {
        if (c.solo && c.soloInWorld) {
            wakeAround(*c.solo);
            world.removeRigidBody(c.solo.get());
            forgetPairs(c.solo.get());
        }
        c.soloInWorld = false;
    }
    void takeOut(BodyRec& b) {
        if (b.body && b.inWorld) {
            wakeAround(*b.body);
            world.removeRigidBody(b.body.get());
            forgetPairs(b.body.get());
        }
        b.inWorld = false;
    }
    void retire(std::unique_ptr<btCollisionShape> s) {
        if (s) retired.push_back(std::move(s));
    }
    void detach(ColRec& c) {
        if (!c.attached) return;
        std::erase(c.attached->parts, &c);
        c.attached->dirty = true;
        c.attached = nullptr;
    }

    void eraseCollider(ColRec* c) {
        takeOut(*c);
        detach(*c);
        retire(std::move(c->shape));
        colliderIndex.erase(c->c);
        std::erase_if(colliders, [c](const std::unique_ptr<ColRec>& r) { return r.get() == c; });
    }
    void eraseBody(BodyRec* b) {
        takeOut(*b);
        for (auto& c : colliders)
            if (c->attached == b) c->attached = nullptr;
        bodyIndex.erase(b->rb);
        if (auto it = bodyOfObject.find(b->go); it != bodyOfObject.end() && it->second == b) bodyOfObject.erase(it);
        std::erase_if(bodies, [b](const std::unique_ptr<BodyRec>& r) { return r.get() == b; });
    }

    BodyRec* bodyAbove(GameObject* go) const {
        if (bodyOfObject.empty()) return nullptr;  // a range of static colliders asks on every ray cast
        for (GameObject* o = go; o; o = o->parent())
            if (auto it = bodyOfObject.find(o); it != bodyOfObject.end() && it->second->active) return it->second;
        return nullptr;
    }

    // `full`: for a step (body settings too); a ray cast's sync looks only at
    // the transforms written since the last one.
    void sync(bool full = true);
    // A collider's own fields as they are against their copy from its last
    // sync, read in place and compared as bytes (as Fields compares them).
    static bool sameFields(const ColRec& r) {
        auto same = [](const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; };
        const Collider& c = *r.c;
        const Fields& f = r.fields;
        if (!same(&c.center, &f.center, sizeof(Vec3)) || (c.isTrigger ? 1u : 0u) != f.trigger || r.go->layer != f.layer)
            return false;
        switch (r.cls) {
            case ColliderClass::Box: return same(&static_cast<const BoxCollider&>(c).size, &f.size, sizeof(Vec3));
            case ColliderClass::Sphere: return same(&static_cast<const SphereCollider&>(c).radius, &f.size.x, sizeof(float));
            case ColliderClass::Capsule: {
                auto& cap = static_cast<const CapsuleCollider&>(c);
                return same(&cap.radius, &f.size.x, sizeof(float)) && same(&cap.height, &f.size.y, sizeof(float));
            }
            case ColliderClass::Cylinder: {
                auto& cyl = static_cast<const CylinderCollider&>(c);
                return same(&cyl.radius, &f.size.x, sizeof(float)) && same(&cyl.height, &f.size.y, sizeof(float));
            }
            case ColliderClass::Other: return true;
        }
        return true;
    }
    // Whether nothing a collider's sync reads has changed since its last one.
    static bool upToDate(ColRec& c, bool sameTree, bool samePoses) {
        if (!sameTree || !c.settled) return false;
        if (!c.shown) return true;
        if (!sameFields(c)) return false;
        if (samePoses) return true;
        // A body's part reads its pose from the body, not at its own sync.
        const uint64_t stamp = c.go->transform().changeStamp();
        return stamp == c.scaleStamp && (c.attached || stamp == c.poseStamp);
    }
    void syncCollider(ColRec& c);
    // True when it changed what a ray cast may meet.
    bool syncBody(BodyRec& b, bool full);
    void buildBody(BodyRec& b);
    void applySettings(BodyRec& b, bool force);
    void addBodyToWorld(BodyRec& b);
    void step(float dt);
    void applyPending(BodyRec& b, float dt);
    bool writeBack(BodyRec& b);  // true when the body moved
    void collectContacts();

    struct Side {
        GameObject* object = nullptr;
        Collider* collider = nullptr;
        bool trigger = false, dynamic = false, hasBody = false;
    };
    Side sideOf(const btCollisionObject* o, int childIndex) const;
};

// [SECTION] sync

void PhysicsWorld::Impl::sync(bool full) {
    // Objects (and so their components) only go with a change of the tree.
    const bool sameTree = synced && scene.treeVersion() == syncedTree && registrations == syncedRegistrations;
    const bool samePoses = sameTree && Transform::lastWrite() == syncedWrites;
    if (!sameTree) {
        // Components freed without their hooks (teardown in another order) are simply dropped.
        std::vector<ColRec*> deadColliders;
        for (auto& c : colliders)
            if (!c->alive()) deadColliders.push_back(c.get());
        for (auto* c : deadColliders) eraseCollider(c);
        std::vector<BodyRec*> deadBodies;
        for (auto& b : bodies)
            if (!b->alive()) deadBodies.push_back(b.get());
        for (auto* b : deadBodies) eraseBody(b);

        for (auto& b : bodies) {
            bool active = activeInScene(*b->go);
            if (b->active != active) b->dirty = true;
            b->active = active;
        }
    }
    bool changed = !sameTree;
    for (auto& c : colliders)
        if (!upToDate(*c, sameTree, samePoses)) {
            syncCollider(*c);
            changed = true;
        }
    for (auto& b : bodies) changed = syncBody(*b, full) || changed;
    // Rays cast since the last change keep their answers (bodies moved by a
    // step are counted there).
    if (changed) rayEpoch++;
    retired.clear();
    synced = true;
    syncedTree = scene.treeVersion();
    syncedRegistrations = registrations;
    syncedWrites = Transform::lastWrite();
}

void PhysicsWorld::Impl::syncCollider(ColRec& c) {
    c.fields = fieldsOf(*c.c, c.cls);
    c.settled = true;
    bool active = activeInScene(*c.go);
    c.shown = active;
    BodyRec* above = active ? bodyAbove(c.go) : nullptr;
    BodyRec* owner = c.c->isTrigger ? nullptr : above;
    bool follower = c.c->isTrigger && above;
    if (!active) {
        takeOut(c);
        detach(c);
        return;
    }
    if (owner != c.attached) {
        detach(c);
        takeOut(c);
        if (owner) {
            owner->parts.push_back(&c);
            owner->dirty = true;
        }
        c.attached = owner;
    }
    ShapeKey key = shapeKeyOf(*c.c, c.cls, c.scaleNow());
    if (!c.shape || !(key == c.key) || follower != c.follower) {
        takeOut(c);
        c.solo.reset();
        retire(std::move(c.shape));
        c.key = key;
        c.follower = follower;
        c.shape = makeShape(key);
        if (c.attached) c.attached->dirty = true;
    }
    if (c.attached) return;

    Pose pose = c.poseNow();
    pose.position += pose.rotation * c.key.offset;
    if (!finite(pose)) {
        takeOut(c);
        return;
    }
    if (!c.solo) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        c.solo = std::make_unique<btRigidBody>(info);
        c.solo->setUserPointer(&c);
        c.solo->setUserIndex(int(Owner::Collider));
        int flags = c.solo->getCollisionFlags();
        if (c.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.follower) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.solo->setCollisionFlags(flags);
        if (c.follower) c.solo->setActivationState(DISABLE_DEACTIVATION);
        c.solo->setWorldTransform(toBt(pose));
        c.solo->setInterpolationWorldTransform(toBt(pose));
        c.soloPose = pose;
    }
    if (!(pose == c.soloPose)) {
        if (c.soloInWorld && !c.follower) wakeAround(*c.solo);
        c.solo->setWorldTransform(toBt(pose));
        if (!c.follower) c.solo->setInterpolationWorldTransform(toBt(pose));
        c.soloPose = pose;
        if (c.soloInWorld) {
            world.updateSingleAabb(c.solo.get());
            if (!c.follower) wakeAround(*c.solo);
        }
    }
    if (!c.soloInWorld) {
        if (c.follower)
            world.addRigidBody(c.solo.get(), kKinematicGroup, kAllGroups);
        else
            world.addRigidBody(c.solo.get(), kStaticGroup, kDynamicGroup | kKinematicGroup);
        c.soloInWorld = true;
        wakeAround(*c.solo);
    }
}

void PhysicsWorld::Impl::buildBody(BodyRec& b) {
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    bool keepMotion = b.inWorld && b.body;
    if (keepMotion) {
        velocity = b.body->getLinearVelocity();
        spin = b.body->getAngularVelocity();
    }
    takeOut(b);
    Pose bodyPose = poseOf(*b.go);
    auto compound = std::make_unique<btCompoundShape>();
    bool centred = true;
    for (ColRec* part : b.parts) {
        Pose p = poseOf(*part->go);
        Quat inv = bodyPose.rotation.inverse();
        Vec3 offset = inv * (p.position + p.rotation * part->key.offset - bodyPose.position);
        btTransform local(toBt(inv * p.rotation), toBt(offset));
        centred = centred && local.getOrigin().length2() < 1e-12f && local.getRotation().getAngle() < 1e-6f;
        compound->addChildShape(local, part->shape.get());
    }
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
    // Bullet sweeps only convex shapes, so the common single centred collider
    // is used as it is and keeps continuous collision detection.
    btCollisionShape* shape = compound.get();
    if (b.parts.empty())
        shape = b.placeholder.get();
    else if (b.parts.size() == 1 && centred)
        shape = b.parts[0]->shape.get();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(int(Owner::Body));
        b.body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
    } else {
        b.body->setCollisionShape(shape);
    }
    retire(std::unique_ptr<btCollisionShape>(b.compound.release()));
    b.compound = std::move(compound);
    b.body->setWorldTransform(toBt(bodyPose));
    b.body->setInterpolationWorldTransform(toBt(bodyPose));
    b.written = b.simulated = bodyPose;
    applySettings(b, true);
    if (keepMotion) {
        b.body->setLinearVelocity(velocity);
        b.body->setAngularVelocity(spin);
    } else {
        // Shown again, or new: it starts at rest unless code asked for a velocity.
        b.body->setLinearVelocity(toBt(b.presetVelocity.value_or(Vec3{})));
        b.body->setAngularVelocity(toBt(b.presetAngularVelocity.value_or(Vec3{})));
        b.presetVelocity.reset();
        b.presetAngularVelocity.reset();
    }
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    b.dirty = false;
    addBodyToWorld(b);
}

void PhysicsWorld::Impl::applySettings(BodyRec& b, bool force) {
    Settings s = settingsOf(*b.rb);
    if (!force && b.settingsApplied && s == b.applied) return;
    bool regroup = b.inWorld && b.settingsApplied && s.kinematic != b.applied.kinematic;
    if (regroup) takeOut(b);
    btRigidBody& body = *b.body;
    btCollisionShape* shape = body.getCollisionShape();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        btScalar mass = std::max(s.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    // A kinematic body is moved by code and never sleeps (Bullet then wakes
    // what it touches); a dynamic one starts awake, here or with new settings.
    body.forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDamping(damping(s.drag), damping(s.angularDrag));
    int bodyFlags = body.getFlags();
    if (s.useGravity) {
        body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Continuous collision: sweep a sphere a little smaller than the body when it
    // moves more than its own half size in one step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    float smallest = float(std::min({extent.x(), extent.y(), extent.z()})) * 0.5f;
    float largest = float(std::max({extent.x(), extent.y(), extent.z()}));
    if (!s.kinematic && (s.continuous || largest < kSmallBody)) {
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    b.applied = s;
    b.settingsApplied = true;
    if (regroup) addBodyToWorld(b);
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRec& b) {
    if (b.inWorld) return;
    int mask = b.parts.empty() ? 0 : kAllGroups;
    world.addRigidBody(b.body.get(), b.applied.kinematic ? kKinematicGroup : kDynamicGroup, mask);
    if (!b.applied.useGravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

bool PhysicsWorld::Impl::syncBody(BodyRec& b, bool full) {
    if (!b.active) {
        const bool was = b.inWorld;
        takeOut(b);
        b.clearPending();
        return was;
    }
    const uint64_t stamp = b.go->transform().changeStamp();
    const bool built = !b.dirty && b.body && b.inWorld;
    if (built && stamp == b.syncedStamp) {
        if (full) applySettings(b, false);
        return false;
    }
    Pose now = poseOf(*b.go);
    if (!finite(now)) {
        const bool was = b.inWorld;
        takeOut(b);
        return was;
    }
    if (!built) {
        buildBody(b);
        b.syncedStamp = stamp;
        return true;
    }
    if (full) applySettings(b, false);
    b.syncedStamp = stamp;
    if (now == b.written) return false;
    // Moved by code (or animation): a kinematic body follows (Bullet derives its
    // velocity from the move), a dynamic one is teleported.
    b.body->setWorldTransform(toBt(now));
    if (!b.applied.kinematic) b.body->setInterpolationWorldTransform(toBt(now));
    b.written = b.simulated = now;
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
    return true;
}

// [SECTION] step

void PhysicsWorld::Impl::applyPending(BodyRec& b, float dt) {
    Vec3 force = b.pendingForce, accel = b.pendingAcceleration, impulse = b.pendingImpulse, dv = b.pendingVelocityChange;
    b.clearPending();
    if (!b.inWorld || b.applied.kinematic) return;
    float invMass = float(b.body->getInvMass());
    Vec3 change = force * (dt * invMass) + accel * dt + impulse * invMass + dv;
    if (change == Vec3{}) return;
    b.body->setLinearVelocity(b.body->getLinearVelocity() + toBt(change));
    b.body->activate(true);
}

bool PhysicsWorld::Impl::writeBack(BodyRec& b) {
    if (!b.inWorld || b.applied.kinematic) return false;
    // Asleep, it stays where the step it fell asleep in left it.
    const bool asleep = !b.body->isActive();
    if (asleep && b.restWritten) return false;
    b.restWritten = asleep;
    const btTransform& t = b.body->getWorldTransform();
    Pose p{toFh(t.getOrigin()), toFh(t.getRotation())};
    // A body at rest leaves its transform (and its Euler angles as written) alone.
    if (p == b.simulated) return false;
    Transform& tr = b.go->transform();
    tr.setPosition(p.position);
    if (!(p.rotation == b.simulated.rotation)) tr.setRotation(p.rotation);
    b.simulated = p;
    b.written = poseOf(*b.go);
    b.syncedStamp = tr.changeStamp();
    return true;
}

void PhysicsWorld::Impl::step(float dt) {
    sync();
    for (auto& b : bodies) applyPending(*b, dt);
    if (dt > 0) world.stepSimulation(dt, 0, dt);
    bool moved = false;
    for (auto& b : bodies) moved = writeBack(*b) || moved;
    if (moved) rayEpoch++;
    collectContacts();
}

PhysicsWorld::Impl::Side PhysicsWorld::Impl::sideOf(const btCollisionObject* o, int childIndex) const {
    Side s;
    if (o->getUserIndex() == int(Owner::Collider)) {
        auto* c = static_cast<ColRec*>(o->getUserPointer());
        s.object = c->go;
        s.collider = c->c;
        s.trigger = c->key.trigger;
        s.hasBody = c->follower;
        return s;
    }
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    s.object = b->go;
    if (!b->parts.empty()) {
        size_t i = childIndex >= 0 && size_t(childIndex) < b->parts.size() ? size_t(childIndex) : 0;
        s.collider = b->parts[i]->c;
    }
    s.dynamic = !b->applied.kinematic;
    s.hasBody = true;
    return s;
}

void PhysicsWorld::Impl::collectContacts() {
    // Each pair's first manifold, in Bullet's order, that touches (or that of a
    // pair touching before); then the pairs not touching before are reported
    // in that order. Both lists of pairs are kept sorted for the look-ups.
    auto less = [](const PairKey& x, const PairKey& y) {
        std::less<const void*> lt;
        return x.first != y.first ? lt(x.first, y.first) : lt(x.second, y.second);
    };
    auto wasTouching = [&](const PairKey& key) { return std::binary_search(touching.begin(), touching.end(), key, less); };
    found.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const PairKey key = std::minmax(o0, o1);
        const bool was = wasTouching(key);
        // Touching: a point at (or inside) the surface, or one the solver pushed on.
        // A fast body is stopped by Bullet's look-ahead contacts before it ever
        // reaches the surface, and that stop is its hit. A pair of which
        // neither side is awake was not stepped: it touches as it did.
        int best = -1;
        if (o0->isActive() || o1->isActive())
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                if (cp.getDistance() > kTouchDistance && cp.getAppliedImpulse() <= 0) continue;
                if (best < 0 || cp.getDistance() < m->getContactPoint(best).getDistance()) best = p;
            }
        if (!was && best < 0) continue;
        found.push_back({key, i, best});
    }
    std::sort(found.begin(), found.end(), [&](const Found& x, const Found& y) {
        return x.key != y.key ? less(x.key, y.key) : x.manifold < y.manifold;
    });
    std::vector<PairKey>& now = touchingNow;
    now.clear();
    size_t fresh = 0;
    for (const Found& f : found) {
        if (!now.empty() && now.back() == f.key) continue;
        now.push_back(f.key);
        if (!wasTouching(f.key)) found[fresh++] = f;
    }
    found.resize(fresh);
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.manifold < y.manifold; });
    for (const Found& f : found) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(f.manifold);
        const btManifoldPoint& pt = m->getContactPoint(f.point < 0 ? 0 : f.point);
        Side a = sideOf(m->getBody0(), pt.m_index0), b = sideOf(m->getBody1(), pt.m_index1);
        bool trigger = a.trigger || b.trigger;
        bool report = trigger ? (a.hasBody || b.hasBody) : (a.dynamic || b.dynamic);
        if (!report) continue;
        ContactEvent ev;
        ev.a = Ref<GameObject>(a.object);
        ev.b = Ref<GameObject>(b.object);
        ev.colliderA = a.collider;
        ev.colliderB = b.collider;
        ev.point = toFh(pt.getPositionWorldOnB());
        ev.normal = toFh(pt.m_normalWorldOnB);
        ev.trigger = trigger;
        contacts.push_back(std::move(ev));
    }
    touching.swap(now);
}

// [SECTION] registration

PhysicsWorld::PhysicsWorld(const World& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) { impl_->step(dt); }

void PhysicsWorld::takeContacts(std::vector<ContactEvent>& into) {
    into.clear();
    into.swap(impl_->contacts);
}

void PhysicsWorld::addCollider(Collider& c) {
    auto& m = *impl_;
    if (m.colliderIndex.count(&c)) return;
    auto rec = std::make_unique<ColRec>();
    rec->ref = Ref<Collider>(&c);
    rec->c = &c;
    rec->cls = classOf(c);
    rec->go = &c.gameObject();
    rec->goRef = Ref<GameObject>(rec->go);
    m.colliderIndex[&c] = rec.get();
    m.colliders.push_back(std::move(rec));
    m.registrations++;
}

void PhysicsWorld::removeCollider(Collider& c) {
    // Hidden: sync() takes it out and brings it back when shown; hidden now means out now.
    if (auto it = impl_->colliderIndex.find(&c); it != impl_->colliderIndex.end()) {
        impl_->takeOut(*it->second);
        impl_->detach(*it->second);
    }
    impl_->registrations++;
}

void PhysicsWorld::forgetCollider(Collider& c) {
    if (auto it = impl_->colliderIndex.find(&c); it != impl_->colliderIndex.end()) impl_->eraseCollider(it->second);
    impl_->registrations++;
}

void PhysicsWorld::addBody(Rigidbody& b) {
    auto& m = *impl_;
    if (m.bodyIndex.count(&b)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->ref = Ref<Rigidbody>(&b);
    rec->rb = &b;
    rec->go = &b.gameObject();
    rec->goRef = Ref<GameObject>(rec->go);
    rec->parts.reserve(4);  // its colliders join at a later sync, which then allocates nothing
    m.bodyIndex[&b] = rec.get();
    m.bodyOfObject.emplace(rec->go, rec.get());  // the first body of an object is the one
    m.bodies.push_back(std::move(rec));
    m.registrations++;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (auto it = impl_->bodyIndex.find(&b); it != impl_->bodyIndex.end()) {
        impl_->takeOut(*it->second);
        it->second->dirty = true;
        it->second->clearPending();
    }
    impl_->registrations++;
}

void PhysicsWorld::forgetBody(Rigidbody& b) {
    if (auto it = impl_->bodyIndex.find(&b); it != impl_->bodyIndex.end()) impl_->eraseBody(it->second);
    impl_->registrations++;
}

// [SECTION] queries

void PhysicsWorld::addForce(Rigidbody& b, Vec3 force, ForceMode mode) {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return;
    BodyRec& r = *it->second;
    if (!activeInScene(*r.go)) return;
    switch (mode) {
        case ForceMode::Force: r.pendingForce += force; break;
        case ForceMode::Acceleration: r.pendingAcceleration += force; break;
        case ForceMode::Impulse: r.pendingImpulse += force; break;
        case ForceMode::VelocityChange: r.pendingVelocityChange += force; break;
    }
}

Vec3 PhysicsWorld::velocity(const Rigidbody& b) const {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return {};
    const BodyRec& r = *it->second;
    if (r.body && r.inWorld) return toFh(r.body->getLinearVelocity());
    return r.presetVelocity.value_or(Vec3{});
}

void PhysicsWorld::setVelocity(Rigidbody& b, Vec3 v) {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return;
    BodyRec& r = *it->second;
    if (r.body && r.inWorld) {
        r.body->setLinearVelocity(toBt(v));
        r.body->activate(true);
    } else {
        r.presetVelocity = v;
    }
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& b) const {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return {};
    const BodyRec& r = *it->second;
    if (r.body && r.inWorld) return toFh(r.body->getAngularVelocity());
    return r.presetAngularVelocity.value_or(Vec3{});
}

void PhysicsWorld::setAngularVelocity(Rigidbody& b, Vec3 v) {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return;
    BodyRec& r = *it->second;
    if (r.body && r.inWorld) {
        r.body->setAngularVelocity(toBt(v));
        r.body->activate(true);
    } else {
        r.presetAngularVelocity = v;
    }
}

namespace {

// The closest solid collider on a layer of the mask that the ray enters,
// found among the broadphase's candidates.
class RayQuery : public btBroadphaseRayCallback {
public:
    RayQuery(Vec3 origin, Vec3 dir, float length, uint32_t mask) : origin_(origin), dir_(dir), mask_(mask), best_(length) {
        const float d[3] = {dir.x, dir.y, dir.z};
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == int(Owner::Collider)) {
            auto* c = static_cast<ColRec*>(o->getUserPointer());
            test(*c, c->soloPose);
            return true;
        }
        auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        const btTransform& bt = o->getWorldTransform();
        const btCollisionShape* shape = o->getCollisionShape();
        for (size_t i = 0; i < b->parts.size(); ++i) {
            btTransform t = bt;
            if (shape == b->compound.get()) t = bt * b->compound->getChildTransform(int(i));
            else if (i > 0) break;  // a single centred part is the body's own shape
            test(*b->parts[i], {toFh(t.getOrigin()), toFh(t.getRotation())});
        }
        return true;
    }

    ColRec* hit() const { return hit_; }
    float distance() const { return best_; }
    Vec3 normal() const { return normal_; }

private:
    // `pose`: the shape's centre and rotation in the world.
    void test(ColRec& c, const Pose& pose) {
        if (c.key.trigger) return;
        int layer = c.go->layer;
        if (layer < 0 || layer > 31 || !(mask_ & (1u << layer))) return;
        Quat inv = pose.rotation.inverse();
        Vec3 local = inv * (origin_ - pose.position);
        const PrimitiveShape shape{c.key.kind, c.key.dims};
        if (insideShape(shape, local)) return;
        auto e = rayEntry(shape, local, inv * dir_, best_);
        if (!e || (hit_ && e->t >= best_)) return;
        best_ = e->t;
        normal_ = pose.rotation * e->normal;
        hit_ = &c;
    }

    Vec3 origin_, dir_;
    uint32_t mask_;
    float best_;
    Vec3 normal_{};
    ColRec* hit_ = nullptr;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) const {
    impl_->sync(false);
    Vec3 dir = normalize(direction);
    if (dir == Vec3{} || !finite(dir) || !finite(origin) || !(maxDistance > 0)) return std::nullopt;
    float length = std::min(maxDistance, kRayCap);
    auto& m = *impl_;
    const Impl::CachedRay* answer = nullptr;
    for (const auto& e : m.rayCache)
        if (e.epoch == m.rayEpoch && e.origin == origin && e.dir == dir && e.length == length && e.mask == layerMask) {
            answer = &e;
            break;
        }
    if (!answer) {
        RayQuery query(origin, dir, length, layerMask);
        m.broadphase.rayTest(toBt(origin), toBt(origin + dir * length), query);
        auto& e = m.rayCache[m.nextCachedRay++ % m.rayCache.size()];
        e = {m.rayEpoch, origin, dir, length, layerMask, query.hit(), query.distance(), normalize(query.normal())};
        answer = &e;
    }
    ColRec* c = answer->hit;
    if (!c) return std::nullopt;
    RayHit hit;
    hit.distance = answer->distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = answer->normal;
    hit.object = Ref<GameObject>(c->go);
    hit.collider = c->c;
    return hit;
}

Vec3 PhysicsWorld::gravity() const { return toFh(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    auto& m = *impl_;
    m.world.setGravity(toBt(g));
    for (auto& b : m.bodies)
        if (b->body && b->applied.useGravity) {
            b->body->setGravity(toBt(g));
            b->body->activate(true);
        }
}

size_t PhysicsWorld::bodyCount() const {
    impl_->sync();
    return size_t(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                [](const std::unique_ptr<BodyRec>& b) { return b->inWorld; }));
}

bool PhysicsWorld::asleep(const Rigidbody& b) const {
    auto it = impl_->bodyIndex.find(&b);
    if (it == impl_->bodyIndex.end()) return false;
    const BodyRec& r = *it->second;
    return r.body && r.inWorld && !r.body->isActive();
}

size_t PhysicsWorld::colliderCount() const {
    impl_->sync();
    return size_t(std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](const std::unique_ptr<ColRec>& c) {
        return c->soloInWorld || (c->attached && c->attached->inWorld);
    }));
}

}  // namespace fh
