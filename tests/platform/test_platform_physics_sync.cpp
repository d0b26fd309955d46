// Static colliders keep their Bullet poses between moves; every kind of move
// (their own, a parent's, a new parent) is seen by the very next ray cast.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

using namespace fh;

namespace {

// Writes transforms and collider fields of live objects, then checks what the next ray cast or
// change stamp makes of them. Each case builds its own Engine and starts an empty scene,
// registered once under this number and shared by the tests. The ray cast tests first prove that
// the ray gives the expected answer, then make one change, cast with no frame run in between, and
// cast again after a frame. The last test casts no rays and compares the transform's own stamp and
// the global one around a single write.
constexpr int kSyncRange = 901;

// "none" means the ray hit nothing, "?" that it hit something whose object handle gives null, so a
// failed comparison tells the two apart.
std::string hitName(const std::optional<RayHit>& h) {
    if (!h) return "none";
    auto* o = h->object.get();
    return o ? o->name : "?";
}

TEST(PhysicsSyncTest, EveryMoveOfAStaticColliderReachesTheNextRayCast) {
    struct Case {
        const char* what;
        std::function<void(GameObject& door, GameObject& frame, GameObject& cart)> move;
    };
    // The door starts at world (2, 0, 5). The rows take it to (4, 0, 5) by its own move, (2, 6, 5)
    // with the frame, (6, 0, 5) by the scale of 3, and (22, 0, 5) under the cart, where it keeps
    // its local offset of 2.
    const Case cases[] = {
        {"own position", [](GameObject& d, GameObject&, GameObject&) { d.transform().setLocalPosition({4, 0, 0}); }},
        {"parent position", [](GameObject&, GameObject& f, GameObject&) { f.transform().setPosition({0, 6, 5}); }},
        {"parent turned", [](GameObject&, GameObject& f, GameObject&) { f.transform().setLocalEulerAngles({0, 0, 90}); }},
        {"parent scaled", [](GameObject&, GameObject& f, GameObject&) { f.transform().setLocalScale({3, 1, 1}); }},
        {"new parent", [](GameObject& d, GameObject&, GameObject& c) { d.setParent(&c, false); }},
        {"new parent and back",
         [](GameObject& d, GameObject& f, GameObject& c) {
             // The frame moves while the door hangs on the cart, so that write does not concern
             // the door. Coming back must still pick up the frame's new pose and put the door at
             // (2, -7, 5).
             d.setParent(&c, false);
             f.transform().setPosition({0, -7, 5});
             d.setParent(&f, false);
         }},
    };
    // The registration outlasts a single Engine and the tests share the number, so whichever test
    // runs first registers it.
    if (!sceneRegistered(kSyncRange)) registerScene(kSyncRange, "SyncRange", [](SceneBuilder&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.startScene(kSyncRange);
        GameObject& frame = createObject("Frame");
        frame.transform().setPosition({0, 0, 5});
        GameObject& cart = createObject("Cart");
        cart.transform().setPosition({20, 0, 5});
        GameObject& door = createObject("Door");
        door.setParent(&frame, false);
        door.transform().setLocalPosition({2, 0, 0});
        door.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        engine.frame(0.02f);
        // Proves that this ray finds the door at its starting pose; without it, the "none"
        // expected from the same ray below would prove nothing.
        ASSERT_EQ(hitName(Physics::raycast({2, 0, 0}, {0, 0, 1})), "Door");
        c.move(door, frame, cart);
        // The ray starts from wherever the move left the door, with z set to 0: a door at (6, 0,
        // 5) is cast at from (6, 0, 0).
        Vec3 at = door.transform().position();
        const Vec3 from{at.x, at.y, 0};
        EXPECT_EQ(hitName(Physics::raycast(from, {0, 0, 1})), "Door");
        // The old pose must be empty too, which catches a body that was copied to the new place
        // instead of moved.
        EXPECT_EQ(hitName(Physics::raycast({2, 0, 0}, {0, 0, 1})), "none");
        engine.frame(0.02f);
        EXPECT_EQ(hitName(Physics::raycast(from, {0, 0, 1})), "Door");
    }
}

// The same ray cast again gives the world's answer as it is now: a change of a
// collider's own fields between two casts (no transform written, no frame run)
// reaches the second, also while a hidden body stands in the scene and for a
// collider changed while hidden and then shown.
TEST(PhysicsSyncTest, TheSameRayCastAgainSeesEveryFieldChange) {
    struct Case {
        const char* what;
        Vec3 from;  // cast along +z
        const char* before;
        std::function<void(GameObject& door, BoxCollider& box)> change;
        const char* after;
    };
    // The rays pass close to the door's side: at size 0.5 the box around x = 2 covers 2.2 but not
    // 2.6. Moving the centre by 0.6 puts it right on the ray at 2.6.
    const Case cases[] = {
        {"grown", {2.6f, 0, 0}, "none", [](GameObject&, BoxCollider& b) { b.size = {2, 2, 2}; }, "Door"},
        {"shrunk", {2.2f, 0, 0}, "Door", [](GameObject&, BoxCollider& b) { b.size = {0.1f, 0.1f, 0.1f}; }, "none"},
        {"centre moved", {2.6f, 0, 0}, "none", [](GameObject&, BoxCollider& b) { b.center = {0.6f, 0, 0}; }, "Door"},
        {"layer no ray sees", {2, 0, 0}, "Door", [](GameObject& d, BoxCollider&) { d.layer = kIgnoreRaycastLayer; },
         "none"},
        {"grown while hidden, then shown", {2.6f, 0, 0}, "none",
         [](GameObject& d, BoxCollider& b) {
             // The casts between these steps let the physics bring itself up to date while the
             // door is hidden. The size written in that time must still count once the door is
             // shown.
             d.setActive(false);
             (void)Physics::raycast({2.6f, 0, 0}, {0, 0, 1});
             b.size = {2, 2, 2};
             (void)Physics::raycast({2.6f, 0, 0}, {0, 0, 1});
             d.setActive(true);
         },
         "Door"},
    };
    if (!sceneRegistered(kSyncRange)) registerScene(kSyncRange, "SyncRange", [](SceneBuilder&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.startScene(kSyncRange);
        GameObject& crate = createObject("Crate");  // a body out of the world
        crate.addComponent<Rigidbody>();
        crate.addComponent<BoxCollider>();
        crate.transform().setPosition({-20, 0, 5});
        crate.setActive(false);
        GameObject& door = createObject("Door");
        door.transform().setPosition({2, 0, 5});
        BoxCollider& box = door.addComponent<BoxCollider>();
        box.size = {0.5f, 0.5f, 0.5f};
        engine.frame(0.02f);
        // The same ray is cast twice before the change, so an answer remembered from an earlier
        // cast would already be in use and show up as stale below.
        ASSERT_EQ(hitName(Physics::raycast(c.from, {0, 0, 1})), c.before);
        ASSERT_EQ(hitName(Physics::raycast(c.from, {0, 0, 1})), c.before);
        c.change(door, box);
        EXPECT_EQ(hitName(Physics::raycast(c.from, {0, 0, 1})), c.after);
        engine.frame(0.02f);
        EXPECT_EQ(hitName(Physics::raycast(c.from, {0, 0, 1})), c.after);
    }
}

// The change stamp moves with every write that changes a pose or scale, and
// only then: a still range is not looked at again.
TEST(PhysicsSyncTest, OnlyWritesThatChangeSomethingMoveTheStamp) {
    struct Case {
        const char* what;
        std::function<void(Transform&)> write;
        bool moves;
    };
    // The "same" rows repeat the pose set in the loop below, so the two places must be changed
    // together.
    const Case cases[] = {
        {"same position", [](Transform& t) { t.setPosition(t.position()); }, false},
        {"same local position", [](Transform& t) { t.setLocalPosition({1, 2, 3}); }, false},
        {"same turn", [](Transform& t) { t.setLocalEulerAngles({0, 90, 0}); }, false},
        {"same scale", [](Transform& t) { t.setLocalScale({2, 2, 2}); }, false},
        {"new position", [](Transform& t) { t.setLocalPosition({1, 2, 3.5f}); }, true},
        {"new turn", [](Transform& t) { t.setLocalEulerAngles({0, 91, 0}); }, true},
        {"new scale", [](Transform& t) { t.setLocalScale({2, 2, 1}); }, true},
    };
    if (!sceneRegistered(kSyncRange)) registerScene(kSyncRange, "SyncRange", [](SceneBuilder&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.startScene(kSyncRange);
        GameObject& o = createObject("Post");
        Transform& t = o.transform();
        t.setLocalPosition({1, 2, 3});
        t.setLocalEulerAngles({0, 90, 0});
        t.setLocalScale({2, 2, 2});
        // Read after the setup writes, so only the write under test can move them. The first stamp
        // belongs to this transform, the second is asked of the class as a whole.
        const uint64_t before = t.changeStamp(), everything = Transform::lastWrite();
        c.write(t);
        EXPECT_EQ(t.changeStamp() != before, c.moves);
        EXPECT_EQ(Transform::lastWrite() != everything, c.moves);
    }
}

}  // namespace
