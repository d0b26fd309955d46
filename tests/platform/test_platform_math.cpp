// Rotations and transforms.
#include <gtest/gtest.h>

#include <functional>

#include "core_probe.h"

using namespace fh;

namespace {

// Compares each component on its own; the default tolerance allows for float rounding in values of
// everyday size.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation: both turn the three axes alike.
void expectSameRotation(Quat a, Quat b) {
    // Rotated vectors are compared rather than quaternion components, because q and -q are the
    // same rotation with opposite signs.
    for (Vec3 v : {Vec3::right(), Vec3::up(), Vec3::forward()}) expectNear(a * v, b * v);
}

TEST(Rotation, EulerTurnsAboutZThenXThenY) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});     // yaw towards +x
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});    // pitch tilts down
    // The z turn takes +x to +y, then the x turn takes +y to +z. In the other order the x turn
    // would leave +x alone and the result would be +y.
    expectNear(Quat::euler(90, 0, 90) * Vec3::right(), {0, 0, 1});      // z first, then x
    // Pitch 30 gives {0, -0.5, 0.866}; yaw 90 then swings the z part onto +x and leaves the height
    // as it is.
    expectNear(Quat::euler(30, 90, 0) * Vec3::forward(), {0.8660254f, -0.5f, 0});  // pitch, then yaw
}

TEST(Rotation, EulerAnglesReadBackTheAnglesInTheirRanges) {
    struct Case {
        Vec3 in, out;
    };
    // Pitch comes back signed, so -45 stays -45, while the other two come back from 0 up to 360:
    // -90 reads as 270, 370 as 10 and -20 as 340.
    for (Case c : {Case{{30, 45, 60}, {30, 45, 60}}, Case{{-45, 200, 10}, {-45, 200, 10}},
                   Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 370, -20}, {10, 10, 340}}}) {
        expectNear(Quat::euler(c.in).eulerAngles(), c.out, 1e-3f);
    }
    // Out of range and gimbal-locked angles still give the same rotation back.
    for (Vec3 in : {Vec3{170, -30, 400}, Vec3{90, 20, 30}, Vec3{-90, 0, 45}, Vec3{123, 456, 789}}) {
        // Only rotations are compared, since other angles can describe the same turn: pitch 170
        // equals pitch 10 with 180 added to both y and z.
        expectSameRotation(Quat::euler(Quat::euler(in).eulerAngles()), Quat::euler(in));
    }
}

TEST(Rotation, LookRotationFacesTheDirection) {
    // Covers directions that are not of unit length, one straight down, where the usual up vector
    // is parallel to the view, and a half turn.
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{1, 2, 3}, Vec3{0, 0, -1}}) {
        expectNear(Quat::lookRotation(dir) * Vec3::forward(), normalize(dir));
    }
    expectNear(Quat::lookRotation({1, 0, 0}) * Vec3::up(), Vec3::up());
}

TEST(Transforms, LocalEulerAnglesReadBackExactlyAsWritten) {
    Engine engine;
    Transform& t = createObject("O").transform();
    for (Vec3 e : {Vec3{-30, 400, 10}, Vec3{10, -720, 0.5f}, Vec3{95, -1, 0}}) {
        t.setLocalEulerAngles(e);
        // Exact equality on purpose: 400 or -720 can't be recovered from a rotation, which would
        // give 40 or 0, so the transform has to return the angles it was given.
        EXPECT_EQ(t.localEulerAngles(), e);
        expectSameRotation(t.localRotation(), Quat::euler(e));
    }
}

// After a rotation is set the angles read are those of the rotation, however
// the writes interleave: angles, rotation, world rotation, angles again.
TEST(Transforms, LocalEulerAnglesFollowTheLastWrite) {
    Engine engine;
    GameObject& parent = createObject("P");
    parent.transform().setLocalEulerAngles({0, 30, 0});
    Transform& t = createObject("O", &parent).transform();
    const Quat q = Quat::euler({10, 20, 30});
    t.setLocalEulerAngles({-30, 400, 10});
    // From here the angles written before no longer count, and reading them must give those of the
    // new rotation.
    t.setLocalRotation(q);
    EXPECT_EQ(t.localEulerAngles(), t.localRotation().eulerAngles());
    t.setLocalRotation(q);  // the same again
    EXPECT_EQ(t.localEulerAngles(), t.localRotation().eulerAngles());
    // A world rotation also replaces the written angles. With the parent at yaw 30, world yaw 90
    // leaves a local yaw of 60.
    t.setRotation(Quat::euler({0, 90, 0}));
    EXPECT_EQ(t.localEulerAngles(), t.localRotation().eulerAngles());
    t.setLocalEulerAngles({95, -1, 0});
    EXPECT_EQ(t.localEulerAngles(), (Vec3{95, -1, 0}));
    t.setLocalEulerAngles({95, -1, 0});
    // This is the rotation the transform already has, yet it counts as a rotation write: the
    // reading changes from the written {95, -1, 0} to angles worked out from the rotation.
    t.setLocalRotation(Quat::euler({95, -1, 0}));
    EXPECT_EQ(t.localEulerAngles(), t.localRotation().eulerAngles());
}

// World position and rotation, read before and after each kind of change, are
// those worked out afresh through the chain.
TEST(Transforms, WorldValuesFollowEveryChangeOnTheChain) {
    struct Case {
        const char* what;
        std::function<void(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& other)> change;
    };
    // Each entry makes one change at a different place: on the leaf itself, on an ancestor, or in
    // the links between them. All must show in the leaf's world values.
    const Case cases[] = {
        {"own position", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform().setLocalPosition({4, 0, 1}); }},
        {"own rotation", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform().setLocalEulerAngles({0, 0, 45}); }},
        {"parent moved", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.transform().setPosition({0, 6, 5}); }},
        {"top turned", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.transform().setLocalEulerAngles({10, 90, 0}); }},
        {"top scaled", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.transform().setLocalScale({2, 3, 1}); }},
        {"new parent", [](GameObject&, GameObject&, GameObject& l, GameObject& o) { l.setParent(&o, false); }},
        {"parent's new parent", [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.setParent(&o, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and hierarchy for each case, so that changes don't add up.
        Engine engine;
        GameObject& top = createObject("Top");
        top.transform().setLocalPosition({1, 2, 3});
        top.transform().setLocalEulerAngles({0, 30, 0});
        GameObject& mid = createObject("Mid", &top);
        mid.transform().setLocalPosition({0, 1, 0});
        mid.transform().setLocalEulerAngles({20, 0, 0});
        GameObject& leaf = createObject("Leaf", &mid);
        leaf.transform().setLocalPosition({2, 0, 0});
        GameObject& other = createObject("Other");
        other.transform().setLocalPosition({-5, 0, 0});
        other.transform().setLocalEulerAngles({0, 0, 90});
        // Takes one step only, from the local position through the parent's transformPoint; a
        // root's local position is already its world position.
        auto fresh = [](const Transform& t) {
            const GameObject* p = t.gameObject().parent();
            return p ? p->transform().transformPoint(t.localPosition()) : t.localPosition();
        };
        auto freshRotation = [](const Transform& t) {
            Quat q = t.localRotation();
            // Ancestors multiply from the left, nearest first, so the leaf's result is top * mid *
            // leaf.
            for (const GameObject* p = t.gameObject().parent(); p; p = p->parent()) q = p->transform().localRotation() * q;
            return q;
        };
        const Transform& t = leaf.transform();
        // Reading before the change matters: a world value remembered from here would be out of
        // date afterwards, and the checks below would catch it.
        EXPECT_EQ(t.position(), fresh(t));  // read once before the change
        (void)t.rotation();
        c.change(top, mid, leaf, other);
        EXPECT_EQ(t.position(), fresh(t));
        expectSameRotation(t.rotation(), freshRotation(t));
        // The middle object must follow as well, not just the end of the chain.
        EXPECT_EQ(mid.transform().position(), fresh(mid.transform()));
    }
}

TEST(Transforms, WorldAndLocalValuesRoundTrip) {
    Engine engine;
    GameObject& parent = createObject("P");
    parent.transform().setLocalPosition({1, 2, 3});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = createObject("C", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    // Scale 2 makes {2, 0, 0}, yaw 90 turns that to {0, 0, -2}, and adding the parent's {1, 2, 3}
    // gives {1, 2, 1}.
    expectNear(child.transform().position(), {1, 2, 1});
    expectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().setPosition({5, 6, 7});
    expectNear(child.transform().position(), {5, 6, 7});
    // The world write must have stored a local position that leads back to the same point through
    // the parent.
    expectNear(parent.transform().transformPoint(child.transform().localPosition()), {5, 6, 7});
    expectNear(parent.transform().inverseTransformPoint({5, 6, 7}), child.transform().localPosition());

    const Quat world = Quat::euler(10, 20, 30);
    child.transform().setRotation(world);
    expectSameRotation(child.transform().rotation(), world);

    // Re-parenting keeps the world pose, or the local one when asked.
    child.setParent(nullptr, true);
    expectNear(child.transform().position(), {5, 6, 7});
    expectSameRotation(child.transform().rotation(), world);
    // The local scale was 1 under a parent of scale 2; keeping the world size without that parent
    // makes it 2.
    expectNear(child.transform().localScale(), {2, 2, 2});
    // With false the local values stay as they are, so the child's world pose changes with the new
    // parent.
    child.setParent(&parent, false);
    expectNear(child.transform().localPosition(), {5, 6, 7});

    float m[16];
    child.transform().worldMatrix(m);
    // The translation sits in elements 12 to 14, as in a column-major matrix.
    expectNear({m[12], m[13], m[14]}, child.transform().position());
}

}  // namespace
