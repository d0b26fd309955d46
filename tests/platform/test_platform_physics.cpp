// Physics through the real engine and Bullet: contacts, triggers, ray casts,
// forces and objects that come and go. Frames are stepped by hand, one
// physics step (0.02 s) per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"

using namespace fh;

namespace {

// Scene number under which SetUp registers an empty scene, so a test meets no objects except those
// it creates itself.
constexpr int kEmptyRange = 900;
// Frame length in seconds. Waits and expected results below are worked out from it, so changing it
// shifts both: 50 frames make one second.
constexpr float kStep = 0.02f;

// Writes every contact report of its object as "collision Other" or "trigger Other".
class ContactLog : public Component {
    FH_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    // Grows in step with `events`: the contact at an index belongs to the text at the same index.
    std::vector<Contact> contacts;
    void onCollisionEnter(const Contact& c) override { note("collision", c); }
    void onTriggerEnter(const Contact& c) override { note("trigger", c); }

private:
    void note(const char* kind, const Contact& c) {
        // A contact may arrive without an object on the other side; it is then logged as "?"
        // instead of reading a name through null.
        events.push_back(std::string(kind) + " " + (c.other ? c.other->name : "?"));
        contacts.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Registration is checked first because the scene registry outlives a single fixture: the
    // first test to run registers the scene, and later ones in the same process just start it.
    void SetUp() override {
        if (!sceneRegistered(kEmptyRange)) registerScene(kEmptyRange, "EmptyRange", [](SceneBuilder&) {});
        engine.startScene(kEmptyRange);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    // Makes a collider without a Rigidbody, so the object stays where it is put. Tests that need
    // it to fall add the Rigidbody afterwards.
    GameObject& box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
        GameObject& o = createObject(name);
        o.layer = layer;
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    // Makes a sphere that the physics step moves: it has gravity and no drag unless the test
    // changes the returned object's Rigidbody.
    GameObject& ball(const std::string& name, Vec3 pos, float radius, float mass) {
        GameObject& o = createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<SphereCollider>().radius = radius;
        o.addComponent<Rigidbody>().mass = mass;
        return o;
    }
    // Turns a ray's result into text that can be compared in one line: "none" for a miss, "?" if
    // the hit names an object that no longer exists.
    static std::string hitName(const std::optional<RayHit>& h) {
        if (!h) return "none";
        auto* o = h->object.get();
        return o ? o->name : "?";
    }

    // GoogleTest builds a new fixture for each test, so this engine and its physics world are not
    // shared between tests.
    Engine engine;
};

// At 300 units per second a bullet covers 6 units in one 0.02 s step, 300 times the thickness of a
// 0.02 target; at 800 it covers 16. Looking for overlap just at the end of a step would miss the
// target, so this holds only if the path between steps is tested too.
TEST_F(PhysicsTest, AFastBulletHitsAThinTargetExactlyOnce) {
    struct Case { float distance; float thickness; float speed; float yaw; };
    const Case cases[] = {
        {10.0f, 0.02f, 300, 0}, {3.3f, 0.02f, 300, 50}, {47.1f, 0.02f, 300, 20}, {25.0f, 0.05f, 800, 35}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        std::string id = std::to_string(n++);
        GameObject& target = box("Target" + id, {0, 1, c.distance}, {1, 1, c.thickness}, kTargetLayer);
        // The yaw is set after the box is placed and before any frame runs, so the first step
        // already sees the slanted face.
        target.transform().setRotation(Quat::euler(0, c.yaw, 0));  // a slanted face deflects the bullet
        auto& targetLog = target.addComponent<ContactLog>();
        GameObject& bullet = ball("Bullet" + id, {0, 1, 0}, 0.01f, 0.01f);
        auto& bulletLog = bullet.addComponent<ContactLog>();
        auto* rb = bullet.getComponent<Rigidbody>();
        // An impulse changes velocity by impulse / mass, so multiplying by the mass makes the
        // bullet leave at exactly `speed`, however light it is.
        rb->addForce(Vec3{0, 0, c.speed} * rb->mass, ForceMode::Impulse);
        // 0.8 s is ample: the farthest target, at 47.1, is reached in about 0.16 s. Gravity lowers
        // the bullet by some 0.13 in that time, well inside the target's half height of 0.5. The
        // remaining frames would reveal a second report.
        frames(40);
        EXPECT_EQ(targetLog.events, std::vector<std::string>{"collision Bullet" + id});
        EXPECT_EQ(bulletLog.events, std::vector<std::string>{"collision Target" + id});
        ASSERT_EQ(bulletLog.contacts.size(), 1u);
        EXPECT_EQ(bulletLog.contacts[0].otherCollider, target.getComponent<BoxCollider>());
        EXPECT_LT(distance(bulletLog.contacts[0].point, target.transform().position()), 0.2f);
        // Stopped or glanced off along the face, never through it.
        Vec3 fromTarget = bullet.transform().position() - target.transform().position();
        // The bullet starts on the side where this product is negative, as no yaw here exceeds 50
        // degrees. A positive value would mean it had ended up behind the face.
        EXPECT_LT(dot(fromTarget, target.transform().forward()), 0.0f);
        destroy(&bullet);
        destroy(&target);
        // Lets the destroyed pair leave the world before the next case shoots along the same line.
        frames(1);
    }
}

// The boxes stand in a row along z, so the name that comes back tells which ones the ray passed
// over. A box's front face lies half a unit before its centre: the wall at 5 is met at 4.5, which
// a ray of length 4.0 misses and one of 4.6 reaches.
TEST_F(PhysicsTest, RayCastsHonourTheLayerMaskAndSkipTriggers) {
    box("Ignored", {0, 0, 3}, {1, 1, 1}, kIgnoreRaycastLayer);
    box("Wall", {0, 0, 5}, {1, 1, 1}, 0);
    box("Melon", {0, 0, 8}, {1, 1, 1}, kTargetLayer);
    // Its front face is at z 1, nearer than any other box ahead, so a ray that counted triggers
    // would report it first under the default mask.
    box("Zone", {0, 0, 1.5f}, {1, 1, 1}, 0).getComponent<BoxCollider>()->isTrigger = true;
    box("Around", {0, 0, 0}, {3, 3, 0.5f}, 0);  // contains the origin: not hit

    struct Case { uint32_t mask; float length; const char* hit; float distance; };
    const Case cases[] = {
        {kDefaultRaycastMask, Physics::kInfinity, "Wall", 4.5f},
        {1u << kTargetLayer, Physics::kInfinity, "Melon", 7.5f},
        {1u << kIgnoreRaycastLayer, Physics::kInfinity, "Ignored", 2.5f},
        {kDefaultRaycastMask, 4.0f, "none", 0},
        {kDefaultRaycastMask, 4.6f, "Wall", 4.5f},
        {0, Physics::kInfinity, "none", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The direction has length 2 on purpose: distances must come back in world units (4.5 for
        // the wall), not in multiples of the direction vector.
        auto hit = Physics::raycast({0, 0, 0}, {0, 0, 2}, c.length, c.mask);
        EXPECT_EQ(hitName(hit), c.hit);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
        EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
    }
    // A zero direction cannot be normalised; the cast must answer with a miss, not with a hit at a
    // meaningless distance.
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 0})), "none");
}

// Each object stands 20 units from the next along x, so a ray meets just the one it is aimed at.
// The expected distance is the ray's start at 10 units minus the shape's extent towards it after
// scale and offset.
TEST_F(PhysicsTest, ShapesAreScaledAndOffsetLikeTheirObjects) {
    struct Case { const char* name; Vec3 from; Vec3 dir; float distance; };
    GameObject& tall = box("Box", {0, 0, 0}, {1, 1, 1});
    // Half of 1 scaled by 3 is 1.5, so the ray from z -10 enters at 10 - 1.5 = 8.5.
    tall.transform().setLocalScale({1, 1, 3});
    GameObject& sphere = createObject("Sphere");
    sphere.transform().setPosition({20, 0, 0});
    sphere.transform().setLocalScale({2, 2, 2});
    sphere.addComponent<SphereCollider>().radius = 0.5f;
    GameObject& capsule = createObject("Capsule");
    capsule.transform().setPosition({40, 0, 0});
    auto& cap = capsule.addComponent<CapsuleCollider>();
    cap.radius = 0.5f;
    // The height includes both round ends: half of 2 puts the top at y 1, so the ray from y 10
    // travels 9. Were the caps added on top, it would travel 8.5.
    cap.height = 2;
    GameObject& cylinder = createObject("Cylinder");
    cylinder.transform().setPosition({60, 0, 0});
    // Left at its default fields: the 9.5 expected from above and from the side pins both the half
    // height and the radius at 0.5.
    cylinder.addComponent<CylinderCollider>();
    GameObject& shifted = box("Shifted", {80, 0, 0}, {1, 1, 1});
    // The offset moves the front face from -0.5 to -1.5 while the object itself stays at z 0,
    // hence 8.5.
    shifted.getComponent<BoxCollider>()->center = {0, 0, -1};
    GameObject& parent = createObject("Parent");
    parent.transform().setPosition({100, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = box("Child", {100, 0, 0}, {1, 1, 1});
    // With false the child keeps its local values, so its scale of 1 is doubled by the parent: the
    // half depth becomes 1 and the ray travels 9. Its local position is then zeroed, or the old
    // 100 would count from the parent.
    child.setParent(&parent, false);
    child.transform().setLocalPosition({0, 0, 0});

    const Case cases[] = {
        {"Box", {0, 0, -10}, {0, 0, 1}, 8.5f},
        {"Sphere", {20, 0, -10}, {0, 0, 1}, 9.0f},
        {"Capsule", {40, 0, -10}, {0, 0, 1}, 9.5f},
        {"Capsule", {40, 10, 0}, {0, -1, 0}, 9.0f},
        {"Cylinder", {60, 10, 0}, {0, -1, 0}, 9.5f},
        {"Cylinder", {60, 0, -10}, {0, 0, 1}, 9.5f},
        {"Shifted", {80, 0, -10}, {0, 0, 1}, 8.5f},
        {"Child", {100, 0, -10}, {0, 0, 1}, 9.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::raycast(c.from, c.dir);
        EXPECT_EQ(hitName(hit), c.name);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        }
    }
}

// A collider without a body has no step to carry its new place into the physics world, so the ray
// cast itself must pick up a written transform.
TEST_F(PhysicsTest, StaticCollidersFollowTheirTransforms) {
    GameObject& door = box("Door", {0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "Door");
    door.transform().setPosition({10, 0, 5});  // moved by code, no step in between
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "none");
    EXPECT_EQ(hitName(Physics::raycast({10, 0, 0}, {0, 0, 1})), "Door");

    // A ball resting on a platform falls once the platform is moved away.
    GameObject& platform = box("Platform", {0, -10, 0}, {2, 0.2f, 2});
    // The platform's top is at -9.9, so a ball of radius 0.25 comes to rest with its centre at
    // -9.65, after a fall of 0.15.
    GameObject& rock = ball("Rock", {0, -9.5f, 0}, 0.25f, 1);
    frames(50);
    EXPECT_NEAR(rock.transform().position().y, -9.65f, 0.05f);
    platform.transform().setPosition({0, -30, 0});
    // 0.8 s of free fall is about 3.1 units, to roughly -12.8. A ball still held by the platform's
    // old place would stay near -9.65.
    frames(40);
    EXPECT_LT(rock.transform().position().y, -11.0f);
}

TEST_F(PhysicsTest, HiddenObjectsLeaveTheWorldUntilShown) {
    GameObject& holder = createObject("Holder");
    GameObject& melon = box("Melon", {0, 0, 5}, {1, 1, 1}, kTargetLayer);
    melon.setParent(&holder);
    // Taken while the melon's collider is the only one in the world, so the counts further down
    // can be followed exactly.
    const size_t before = engine.physics().colliderCount();
    ASSERT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "Melon");

    // The holder has no collider of its own: hiding it must reach the child's.
    holder.setActive(false);
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "none");
    EXPECT_EQ(engine.physics().colliderCount(), before - 1);
    // A ball falling through where the hidden target stands touches nothing.
    GameObject& drop = ball("Drop", {0, 3, 5}, 0.1f, 1);
    auto& log = drop.addComponent<ContactLog>();
    // In 1.2 s the ball falls about 7 units, from y 3 right through the space between -0.5 and 0.5
    // where the melon stood.
    frames(60);
    EXPECT_TRUE(log.events.empty());

    holder.setActive(true);
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "Melon");
    EXPECT_EQ(engine.physics().colliderCount(), before + 1);  // the ball's collider too

    // Destroying the parent takes the child with it; the single collider left is the ball's.
    destroy(&holder);
    frames(1);
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 0}, {0, 0, 1})), "none");
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

TEST_F(PhysicsTest, TriggersReportWithoutPushing) {
    GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& ground = box("Ground", {0, -5, 0}, {10, 1, 10});
    auto& groundLog = ground.addComponent<ContactLog>();
    GameObject& stone = ball("Stone", {0, 3, 0}, 0.2f, 1);
    auto& stoneLog = stone.addComponent<ContactLog>();
    // Three seconds let the stone cross the zone, land and lie still. Enter events are reported
    // when contact begins, so the long rest on the ground must add nothing.
    frames(150);
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"trigger Stone"});
    // Fell through the zone to the ground, and lies there: one collision only.
    EXPECT_EQ(stoneLog.events, (std::vector<std::string>{"trigger Zone", "collision Ground"}));
    EXPECT_EQ(groundLog.events, std::vector<std::string>{"collision Stone"});
    // The ground's top is at -4.5 and the radius is 0.2. Had the zone pushed back, the stone would
    // have stopped near y 1.2.
    EXPECT_NEAR(stone.transform().position().y, -4.3f, 0.05f);
}

TEST_F(PhysicsTest, OneShotForcesActAtTheNextStep) {
    struct Case { ForceMode mode; float expected; };
    // For a push of 10 on a mass of 2 during one step: Force gives 10 * 0.02 / 2 = 0.1, Impulse 10
    // / 2 = 5. VelocityChange (10) and Acceleration (10 * 0.02 = 0.2) ignore the mass.
    const Case cases[] = {{ForceMode::Force, 10 * kStep / 2}, {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10}, {ForceMode::Acceleration, 10 * kStep}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        ++n;  // each puck far from the others
        GameObject& o = ball("Puck" + std::to_string(n), {0, 0, 100.0f * float(n)}, 0.1f, 2);
        auto* rb = o.getComponent<Rigidbody>();
        rb->useGravity = false;
        rb->addForce({10, 0, 0}, c.mode);
        // The push is stored until the step, so the velocity read straight after the call is still
        // zero.
        EXPECT_EQ(rb->velocity().x, 0);
        frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        frames(3);
        // The same value after three more steps shows that the push was spent in one step and not
        // applied again.
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        // Four full steps of travel, not three: the step changes the velocity first and then moves
        // the body with the new one. For the impulse that is 4 * 0.02 * 5 = 0.4.
        EXPECT_NEAR(o.transform().position().x, 4 * kStep * c.expected, 1e-3f);
    }
}

TEST_F(PhysicsTest, BodiesFallDragAndCanBeTeleported) {
    GameObject& apple = ball("Apple", {0, 100, 0}, 0.1f, 1);
    GameObject& feather = ball("Feather", {10, 100, 0}, 0.1f, 1);
    GameObject& balloon = ball("Balloon", {20, 100, 0}, 0.1f, 1);
    feather.getComponent<Rigidbody>()->drag = 1;
    balloon.getComponent<Rigidbody>()->useGravity = false;
    frames(50);  // one second
    float appleDrop = 100 - apple.transform().position().y;
    float featherDrop = 100 - feather.transform().position().y;
    // Stepping overshoots the exact formula a little: 50 steps that each update velocity before
    // position add up to about 5.00 instead of 4.905. The tolerance leaves room for that
    // difference.
    EXPECT_NEAR(appleDrop, 0.5f * 9.81f, 0.15f);
    // With a drag of 1 the feather falls about 3.6 units in the second, a ratio near 1.36.
    EXPECT_GT(appleDrop / featherDrop, 1.2f);
    EXPECT_EQ(balloon.transform().position().y, 100);

    // Moved by code: the body goes on from the new place with its velocity.
    Vec3 v = apple.getComponent<Rigidbody>()->velocity();
    apple.transform().setPosition({0, 500, 0});
    frames(1);
    // Gravity is added to the kept velocity before the move. With v.y near -9.81 the body ends
    // about 0.2 below 500; a teleport that reset the velocity would leave it just 0.004 below.
    EXPECT_NEAR(apple.transform().position().y, 500 + (v.y - 9.81f * kStep) * kStep, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformsAndMeetTriggers) {
    GameObject& gate = box("Gate", {0, 0, 5}, {2, 2, 0.5f});
    gate.getComponent<BoxCollider>()->isTrigger = true;
    auto& gateLog = gate.addComponent<ContactLog>();
    GameObject& cart = ball("Cart", {0, 0, 0}, 0.3f, 1);
    auto* rb = cart.getComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->addForce({0, 100, 0}, ForceMode::VelocityChange);  // kinematic: no forces, no gravity
    frames(5);
    EXPECT_EQ(cart.transform().position(), (Vec3{0, 0, 0}));
    // The cart advances 0.5 a frame and overlaps the gate, which spans z 4.75 to 5.25, at 4.5, 5.0
    // and 5.5. Three overlapping steps must still give a single enter report.
    for (int i = 1; i <= 20; ++i) {
        cart.transform().setPosition({0, 0, 0.5f * float(i)});  // moved by code, as an animation would
        frames(1);
    }
    EXPECT_EQ(gateLog.events, std::vector<std::string>{"trigger Cart"});
    // The cart has ended at z 10. The ray comes from beyond it, so the hit shows that the collider
    // travelled with the transform.
    EXPECT_EQ(hitName(Physics::raycast({0, 0, 12}, {0, 0, -1})), "Cart");

    rb->isKinematic = false;  // switched at run time: now it falls
    rb->useGravity = true;
    frames(10);
    // After 0.2 s of falling the cart is about 0.2 lower. This also shows that the upward push
    // given while it was kinematic was not saved up, as it would have shot upwards.
    EXPECT_LT(cart.transform().position().y, -0.1f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    box("Ground", {0, -1, 0}, {10, 1, 10});
    GameObject& crate = createObject("Crate");
    crate.transform().setPosition({0, 3, 0});
    // The log sits on the object with the body while the collider belongs to the child: the
    // contact must be reported to the body's object.
    auto& crateLog = crate.addComponent<ContactLog>();
    GameObject& lid = box("Lid", {0, 3, 0}, {1, 0.5f, 1});
    lid.setParent(&crate);
    crate.addComponent<Rigidbody>();
    frames(150);
    // The ground's top is at -0.5 and the lid's half height is 0.25, so the crate, whose origin
    // the lid shares, rests at -0.25.
    EXPECT_NEAR(crate.transform().position().y, -0.25f, 0.05f);
    EXPECT_EQ(crateLog.events, std::vector<std::string>{"collision Ground"});
    // The lid joins the crate's body instead of getting its own, and the ground, having no
    // Rigidbody, is not counted.
    EXPECT_EQ(engine.physics().bodyCount(), 1u);
}

// Whether a world point lies inside `o`'s collider, worked out apart from the
// engine in the object's own frame: the oracle for the ray tests below.
bool insideCollider(const GameObject& o, Vec3 world) {
    // Undoing position, rotation and scale here lets the fields be compared as written. Under an
    // uneven scale a sphere would count as an ellipsoid, so give round shapes an even scale in
    // tests that use this.
    Vec3 p = o.transform().inverseTransformPoint(world);
    if (auto* b = o.getComponent<BoxCollider>()) {
        Vec3 q = p - b->center;
        return std::fabs(q.x) < b->size.x / 2 && std::fabs(q.y) < b->size.y / 2 && std::fabs(q.z) < b->size.z / 2;
    }
    if (auto* s = o.getComponent<SphereCollider>()) return length(p - s->center) < s->radius;
    if (auto* c = o.getComponent<CapsuleCollider>()) {
        Vec3 q = p - c->center;
        float reach = c->height / 2 - c->radius;
        // Subtracts the nearest point of the capsule's inner segment, leaving the offset from it.
        // With height 3 and radius 0.4 the reach is 1.1: a point at y 1.3 leaves 0.2 and is
        // inside. The height must be at least twice the radius, or the clamp's bounds cross.
        q.y -= std::clamp(q.y, -reach, reach);
        return length(q) < c->radius;
    }
    if (auto* c = o.getComponent<CylinderCollider>()) {
        Vec3 q = p - c->center;
        return std::fabs(q.y) < c->height / 2 && q.x * q.x + q.z * q.z < c->radius * c->radius;
    }
    return false;
}

// The distance at which a ray first enters `o`, by stepping and halving.
std::optional<float> oracleEntry(const GameObject& o, Vec3 from, Vec3 dir, float reach) {
    // With unit length, `t` is a world distance and can be compared with the engine's directly.
    dir = normalize(dir);
    constexpr float kStride = 0.002f;
    // The stride limits what can be seen: a ray that clips a corner for less than 0.002 may pass
    // between two samples. Aim test rays well into a shape or well clear of it.
    for (float t = 0; t < reach; t += kStride) {
        if (!insideCollider(o, from + dir * t)) continue;
        // The previous sample was outside and this one is inside, so the surface lies between
        // them. This needs a ray that starts outside the shape. Thirty halvings shrink the gap
        // past float precision.
        float lo = t - kStride, hi = t;
        for (int i = 0; i < 30; ++i) {
            float mid = (lo + hi) / 2;
            (insideCollider(o, from + dir * mid) ? hi : lo) = mid;
        }
        return hi;
    }
    return std::nullopt;
}

TEST_F(PhysicsTest, RaysEnterTurnedAndScaledShapesWhereTheyReallyAre) {
    GameObject& box = createObject("Box");
    box.transform().setPosition({0, 0, 0});
    // Rotation, uneven scale and an offset centre together: a wrong order of applying them moves
    // the surface and shows up against the oracle.
    box.transform().setLocalEulerAngles({30, 45, 0});
    box.transform().setLocalScale({1, 2, 1});
    auto& bc = box.addComponent<BoxCollider>();
    bc.size = {2, 1, 1};
    bc.center = {0.2f, 0, 0};
    GameObject& ball = createObject("Ball");
    ball.transform().setPosition({20, 0, 0});
    ball.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    auto& sc = ball.addComponent<SphereCollider>();
    sc.radius = 0.6f;
    sc.center = {0, 0.3f, 0};
    GameObject& pill = createObject("Pill");
    pill.transform().setPosition({40, 0, 0});
    // Tips the capsule's axis to (-0.866, 0.5, 0). The centre of its upper cap, 1.1 along the
    // axis, lands near (39.05, 0.55), which is where the first pill ray is aimed.
    pill.transform().setLocalEulerAngles({0, 0, 60});
    auto& cap = pill.addComponent<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 3;
    GameObject& drum = createObject("Drum");
    drum.transform().setPosition({60, 0, 0});
    drum.transform().setLocalEulerAngles({30, 0, 0});
    auto& cyl = drum.addComponent<CylinderCollider>();
    cyl.radius = 0.7f;
    cyl.height = 1.2f;
    // A body of two parts: the ray finds the far part through the compound.
    GameObject& cart = createObject("Cart");
    cart.transform().setPosition({80, 0, 0});
    cart.transform().setLocalEulerAngles({0, 20, 0});
    GameObject& front = createObject("Front");
    front.setParent(&cart, false);
    front.transform().setLocalPosition({0, 0, -1});
    front.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    GameObject& back = createObject("Back");
    back.setParent(&cart, false);
    // The cart's turn of 20 degrees carries this local point to x 80 + sin 20 = 80.342, the x used
    // in its case. At y 1 the ray passes over the front box, which reaches just 0.25.
    back.transform().setLocalPosition({0, 1, 1});
    back.addComponent<SphereCollider>().radius = 0.5f;
    // Kinematic, so the frame that follows does not let the cart fall away from the rays aimed at
    // it.
    cart.addComponent<Rigidbody>().isKinematic = true;
    frames(1);

    struct Case {
        const GameObject* target;  // nullptr: the ray passes every shape
        Vec3 from, dir;
    };
    const Case cases[] = {
        {&box, {0.5f, 0, -10}, {0, 0, 1}},
        {&box, {-6, 4, -3}, {6, -4.2f, 3.1f}},
        {&box, {0, 10, 0.3f}, {0, -1, 0}},
        {&ball, {14, 3, 1}, {6, -2.4f, -1}},
        {&ball, {20.5f, 0.6f, -10}, {0, 0, 1}},
        {&pill, {40 - 0.95f, 0.7f, -10}, {0, 0, 1}},          // near the upper end's cap
        {&pill, {44.33f, -2.5f, 0.1f}, {-0.866f, 0.5f, 0}},  // along the axis, into the lower end
        {&pill, {40, 0, -10}, {0, 0, 1}},              // the side
        {&drum, {60, 10, 0}, {0, -1, 0}},              // the tilted flat end
        {&drum, {60, 0, -10}, {0, 0, 1}},              // the rim
        {&drum, {60.65f, 0, -10}, {0, 0, 1}},          // grazing the round side
        {&back, {80.342f, 1, -10}, {0, 0, 1}},
        {nullptr, {0, 5, -10}, {0, 0, 1}},
        {nullptr, {40 + 2, -1.5f, -10}, {0, 0, 1}},  // beside the capsule's lower end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target ? c.target->name : std::string("nothing"));
        SCOPED_TRACE(::testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
        auto hit = Physics::raycast(c.from, c.dir, 30);
        if (!c.target) {
            EXPECT_EQ(hitName(hit), "none");
            continue;
        }
        auto expected = oracleEntry(*c.target, c.from, c.dir, 30);
        // Guards the case table itself: a ray meant to hit that misses by the oracle's account
        // stops the test here, before the engine is judged.
        ASSERT_TRUE(expected.has_value());
        ASSERT_EQ(hitName(hit), c.target->name);
        EXPECT_NEAR(hit->distance, *expected, 2e-3f);
        Vec3 point = c.from + normalize(c.dir) * hit->distance;
        EXPECT_NEAR(length(hit->point - point), 0, 1e-3f);
        EXPECT_NEAR(length(hit->normal), 1, 1e-4f);
        // The normal must face back towards the ray; one of the right length but pointing inwards
        // fails here.
        EXPECT_LT(dot(hit->normal, normalize(c.dir)), 0);
        // Just outside along the normal is outside, just inside against it is inside.
        EXPECT_FALSE(insideCollider(*c.target, hit->point + hit->normal * 0.01f));
        EXPECT_TRUE(insideCollider(*c.target, hit->point - hit->normal * 0.01f));
    }
}

// No frame runs between the writes and the rays, so the cast has to notice changed fields by
// itself. The ray at x 0.9 tells the sizes apart: it misses a half width of 0.5 and hits one of 1.
TEST_F(PhysicsTest, ACollidersFieldsWrittenByCodeReachTheNextRayCast) {
    GameObject& target = box("Target", {0, 0, 5}, {1, 1, 1});
    frames(1);
    ASSERT_EQ(hitName(Physics::raycast({0.9f, 0, 0}, {0, 0, 1})), "none");
    // No transform is written: only the collider's own fields change.
    auto* c = target.getComponent<BoxCollider>();
    c->size = {2, 1, 1};
    EXPECT_EQ(hitName(Physics::raycast({0.9f, 0, 0}, {0, 0, 1})), "Target");
    c->center = {0, 3, 0};
    EXPECT_EQ(hitName(Physics::raycast({0.9f, 0, 0}, {0, 0, 1})), "none");
    EXPECT_EQ(hitName(Physics::raycast({0.9f, 3, 0}, {0, 0, 1})), "Target");
    c->isTrigger = true;
    EXPECT_EQ(hitName(Physics::raycast({0.9f, 3, 0}, {0, 0, 1})), "none");
}

// The very same ray cast again must see every change of what it can meet.
TEST_F(PhysicsTest, TheSameRayCastAgainSeesEveryChange) {
    struct Case {
        const char* what;
        std::function<void(GameObject& target)> change;
        // Zero where the very next cast must see the change; otherwise the frames the change
        // needs, one for a destroyed object and 60 for the ball to land.
        int framesAfter;
        const char* seen;
    };
    const Case cases[] = {
        {"moved away", [](GameObject& t) { t.transform().setPosition({5, 0, 5}); }, 0, "none"},
        {"put on another layer", [](GameObject& t) { t.layer = 3; }, 0, "none"},
        {"hidden", [](GameObject& t) { t.setActive(false); }, 0, "none"},
        {"destroyed", [](GameObject& t) { destroy(&t); }, 1, "none"},
        {"shrunk", [](GameObject& t) { t.getComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f}; }, 0, "none"},
        {"a wall in front",
         [](GameObject&) {
             GameObject& wall = createObject("Wall");
             wall.transform().setPosition({0, 0, 2});
             wall.addComponent<BoxCollider>().size = {4, 4, 0.2f};
         },
         0, "Wall"},
        {"a ball falls in front",
         [](GameObject&) {
             GameObject& floor = createObject("Floor");
             // The floor's top is at -0.3, just below the ray at y 0, so the floor itself is never
             // what is hit.
             floor.transform().setPosition({0, -0.8f, 2});
             floor.addComponent<BoxCollider>().size = {4, 1, 4};
             GameObject& ball = createObject("Ball");
             // The ball starts with its underside at y 1, above the ray, and lands after about
             // half a second with its centre at 0.2. It then covers y 0 in front of the target,
             // with no transform written by the test.
             ball.transform().setPosition({0.3f, 1.5f, 2});
             ball.addComponent<SphereCollider>().radius = 0.5f;
             ball.addComponent<Rigidbody>();
         },
         60, "Ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting the scene anew clears what the previous case left behind, such as the wall,
        // which would hide the target.
        engine.startScene(kEmptyRange);
        GameObject& target = box("Target", {0, 0, 5}, {1, 1, 1});
        frames(1);
        // Every layer except 3, the one the "another layer" case moves the target to.
        const uint32_t mask = ~(1u << 3);
        ASSERT_EQ(hitName(Physics::raycast({0.3f, 0, 0}, {0, 0, 1}, 100, mask)), "Target");
        // Cast twice before the change so that a remembered answer can be in use; the cast after
        // the change must not return it.
        ASSERT_EQ(hitName(Physics::raycast({0.3f, 0, 0}, {0, 0, 1}, 100, mask)), "Target");
        c.change(target);
        frames(c.framesAfter);
        EXPECT_EQ(hitName(Physics::raycast({0.3f, 0, 0}, {0, 0, 1}, 100, mask)), c.seen);
    }
}

}  // namespace

namespace {

// A crate come to rest on a floor sleeps and stays exactly where it lies; each
// thing that should set it moving again wakes it, and it then moves as a
// crate that never slept would.
TEST_F(PhysicsTest, ARestingBodySleepsWhereItLiesAndWakesForWhatMovesIt) {
    struct Setting {
        // References to the objects of the current round, so one table of changes serves every
        // round although the objects are made anew.
        GameObject &crate, &floor, &ball, &wall;
    };
    struct Case {
        const char* name;
        std::function<void(Setting&)> change;
        // Where the crate must be after two more seconds, from where it lay.
        std::function<bool(Vec3 rest, Vec3 now)> moved;
    };
    // Makes a check that the crate sank by more than `d`; `d` is captured by value because the
    // check outlives this call.
    auto fellBy = [](float d) { return [d](Vec3 rest, Vec3 now) { return rest.y - now.y > d; }; };
    const Case cases[] = {
        {"left alone", [](Setting&) {},
         [](Vec3 rest, Vec3 now) { return now == rest; }},
        {"an impulse", [](Setting& s) {
             s.crate.getComponent<Rigidbody>()->addForce({0, 0, 3}, ForceMode::Impulse); },
         [](Vec3 rest, Vec3 now) { return now.z - rest.z > 0.2f; }},
        {"a velocity set", [](Setting& s) {
             s.crate.getComponent<Rigidbody>()->setVelocity({2, 0, 0}); },
         [](Vec3 rest, Vec3 now) { return now.x - rest.x > 0.5f; }},
        {"its transform set", [](Setting& s) {
             s.crate.transform().setPosition(s.crate.transform().position() + Vec3{0, 3, 0}); },
         // fallen back (asleep, it would hang in the air)
         [](Vec3 rest, Vec3 now) { return std::fabs(now.y - rest.y) < 0.05f; }},
        {"its collider grown", [](Setting& s) {
             // The box grows around its centre, so its underside sinks 0.5 into the floor. Being
             // pushed out lifts the crate by about that much.
             s.crate.getComponent<BoxCollider>()->size = {1, 2, 1}; },
         [](Vec3 rest, Vec3 now) { return now.y - rest.y > 0.3f; }},
        {"gravity switched on for it after it slept in the air", [this](Setting& s) {
             auto* rb = s.crate.getComponent<Rigidbody>();
             // Gravity goes off before the crate is lifted, so it hangs still and falls asleep up
             // there. `rest` was read before the lift, so falling back onto the floor brings it to
             // that height again.
             rb->useGravity = false;
             s.crate.transform().setPosition(s.crate.transform().position() + Vec3{0, 3, 0});
             frames(150);
             EXPECT_TRUE(engine.physics().asleep(*rb));
             rb->useGravity = true; },
         [](Vec3 rest, Vec3 now) { return std::fabs(now.y - rest.y) < 0.05f; }},
        {"a block put where it lies", [this](Setting&) { box("Block", {-0.6f, 0.5f, 0}, {0.4f, 1, 4}).tag = "Block"; },
         [](Vec3 rest, Vec3 now) { return now.x - rest.x > 0.1f; }},
        {"a wall moved into it", [](Setting& s) { s.wall.transform().setPosition({0.6f, 0.5f, 0}); },
         [](Vec3 rest, Vec3 now) { return rest.x - now.x > 0.1f; }},
        {"the floor moved down", [](Setting& s) {
             // The floor drops by 2, so a fall of more than 1.5 shows that the crate followed it
             // down.
             s.floor.transform().setPosition({0, -2.5f, 0}); }, fellBy(1.5f)},
        {"the floor hidden", [](Setting& s) { s.floor.setActive(false); }, fellBy(3)},
        {"the floor made thinner", [](Setting& s) {
             // The thickness shrinks around the centre at -0.5, so the top goes from 0 to -0.4;
             // hence a fall above 0.3 is asked for.
             s.floor.getComponent<BoxCollider>()->size = {20, 0.2f, 20}; }, fellBy(0.3f)},
        {"gravity turned", [](Setting&) { Physics::setGravity({-9.81f, -9.81f, 0}); },
         [](Vec3 rest, Vec3 now) { return rest.x - now.x > 0.5f; }},
        {"a ball dropped on it", [](Setting& s) {
             s.ball.transform().setPosition({0.3f, 2, 0});
             s.ball.setActive(true);
             // Set after the ball is made active. It lands 0.3 off the crate's centre and is
             // heavier than the crate, so the crate is knocked out of place.
             s.ball.getComponent<Rigidbody>()->setVelocity({0, -12, 0}); },
         [](Vec3 rest, Vec3 now) { return !(now == rest); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back every round, since the round that turns gravity would otherwise leave it tilted
        // for the next.
        Physics::setGravity({0, -9.81f, 0});
        GameObject& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        GameObject& crate = box("Crate", {0, 0.6f, 0}, {1, 1, 1});
        auto& rb = crate.addComponent<Rigidbody>();
        rb.mass = 2;
        GameObject& b = ball("Ball", {5, 5, 5}, 0.2f, 5);
        b.setActive(false);
        // The wall waits 50 units away. Its case moves it to x 0.6, where its near face at 0.4
        // overlaps the crate's side at 0.5 and must push it out.
        Setting setting{crate, floor, b, box("Wall", {50, 0.5f, 0}, {0.4f, 1, 4})};
        frames(150);  // a fall of 10 cm, then well past the half second at rest
        ASSERT_TRUE(engine.physics().asleep(rb));
        const Vec3 rest = crate.transform().position();
        frames(50);
        // Exact equality is meant: a body that was still being stepped could creep by tiny amounts
        // and fail.
        EXPECT_EQ(crate.transform().position(), rest) << "a sleeping body stays where it lies";
        c.change(setting);
        frames(100);
        const Vec3 now = crate.transform().position();
        EXPECT_TRUE(c.moved(rest, now)) << "rest " << rest.x << " " << rest.y << " " << rest.z << ", now " << now.x
                                        << " " << now.y << " " << now.z;
        for (GameObject* o : {&floor, &crate, &b, &setting.wall}) destroy(o);
        // The block is made inside its own case, out of this loop's reach, so it is found by its
        // tag.
        destroy(findWithTag("Block"));
        frames(1);
    }
}

// A sleeping crate on another falls when the one below goes.
TEST_F(PhysicsTest, ASleepingBodyFallsWhenTheBodyItLiesOnGoes) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& lower = box("Lower", {0, 0.5f, 0}, {1, 1, 1});
    lower.addComponent<Rigidbody>();
    GameObject& upper = box("Upper", {0, 1.5f, 0}, {1, 1, 1});
    auto& rb = upper.addComponent<Rigidbody>();
    frames(150);
    ASSERT_TRUE(engine.physics().asleep(rb));
    const float rest = upper.transform().position().y;
    lower.setActive(false);
    frames(60);
    // The upper crate loses exactly the height of the one that held it, 1, and 1.2 s is more than
    // twice the time that fall takes.
    EXPECT_NEAR(upper.transform().position().y, rest - 1, 0.05f);
}

// A body that has stopped falls asleep half a second later, not seconds on
// (pieces lying awake cost a frame many times a quiet one's); one still moving,
// however slowly past the threshold, stays awake.
TEST_F(PhysicsTest, ABodyAtRestSleepsHalfASecondAfterItStops) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    auto& rb = crate.addComponent<Rigidbody>();
    // Frame numbers, with -1 for "not yet".
    int stopped = -1, slept = -1;
    for (int f = 1; f <= 240 && slept < 0; ++f) {
        frames(1);
        if (stopped < 0 && length(rb.velocity()) < 0.05f) stopped = f;
        // Speeding up again, as in a bounce, cancels the stop, so the count runs from the start of
        // the final quiet stretch. The fall itself does not count as a stop: the first step
        // already gives 9.81 * 0.02 = 0.196.
        if (stopped >= 0 && length(rb.velocity()) >= 0.05f) stopped = -1;
        if (engine.physics().asleep(rb)) slept = f;
    }
    ASSERT_GT(stopped, 0);
    ASSERT_GT(slept, 0) << "never slept";
    // Half a second is 25 frames. The upper bound leaves 15 more for settling, since the speed
    // measured here may drop before the engine's own count begins.
    EXPECT_LE(slept - stopped, 40) << "slept " << (slept - stopped) << " frames after it stopped";
    EXPECT_GE(slept - stopped, 25) << "slept before half a second at rest";

    // Drifting slowly through the air, just past the threshold: never asleep.
    GameObject& slider = box("Slider", {5, 3, 0}, {1, 1, 1});
    auto& srb = slider.addComponent<Rigidbody>();
    srb.useGravity = false;
    srb.setVelocity({0.08f, 0, 0});
    // 2.4 s, nearly five times the half second that puts a body at rest to sleep.
    frames(120);
    EXPECT_FALSE(engine.physics().asleep(srb));
}

}  // namespace

namespace {

// A ray cast syncs only the bodies whose transforms were written since the
// last sync, and keeps its answer while nothing moved: it must still see a
// falling body where each step leaves it, a sleeping one where it lies, and
// one moved by code (awake or asleep) at its new place before any step.
TEST_F(PhysicsTest, RaysSeeBodiesWhereStepsAndCodeLeaveThem) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
    auto& rb = crate.addComponent<Rigidbody>();
    auto topSeen = [] {
        auto hit = Physics::raycast({0, 10, 0}, {0, -1, 0}, 20);
        // Gives the height of the surface seen from above. A miss gives -100, far from any height
        // expected here, so the comparison fails instead of reading an empty result.
        return hit ? 10 - hit->distance : -100.0f;
    };
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // Measured against the crate's own transform, half its side above the centre, so the check
        // holds both during the fall and at the landing, which comes within these 40 steps.
        EXPECT_NEAR(topSeen(), crate.transform().position().y + 0.5f, 1e-3f) << "falling, step " << i;
    }
    frames(150);
    ASSERT_TRUE(engine.physics().asleep(rb));
    EXPECT_NEAR(topSeen(), 1, 0.05f);
    // The first move finds the crate asleep; the second follows without a frame, so each cast must
    // pick up the written position itself.
    for (float y : {4.0f, 2.0f}) {
        crate.transform().setPosition({0, y, 0});
        EXPECT_NEAR(topSeen(), y + 0.5f, 1e-3f) << "moved by code to " << y;
    }
    // At x 6 the crate is clear of the ray at x 0, which must now reach the floor's top at y 0 and
    // not the place the crate has left.
    crate.transform().setPosition({6, 2, 0});
    EXPECT_NEAR(topSeen(), 0, 1e-3f) << "moved away: the floor";
}

}  // namespace
