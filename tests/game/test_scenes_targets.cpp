// What a player sees of a target is what a bullet can break: each target's
// collider follows its drawn model's outline, at full size and shrunk for the
// opponents' racks, so a shot that touches the model's edge is not a miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/Targets.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kTargetsScene = 58;  // clear of the game's own scene numbers

struct Outline {
    float radius = 0;  // round the upright axis through the holder
    float bottom = 1e9f, top = -1e9f;
};

// The drawn, lit model's outline in the holder's space (a flame's glow is light, not the target).
Outline drawnOutline(const fh::GameObject& holder) {
    Outline o;
    const fh::Vec3 base = holder.transform().position();
    for (const fh::MeshRenderer* r : holder.getComponentsInChildren<fh::MeshRenderer>()) {
        if (r->unlit || !r->mesh) continue;
        for (const fh::Vec3& p : r->mesh->positions) {
            const fh::Vec3 w = r->gameObject().transform().transformPoint(p) - base;
            o.radius = std::max(o.radius, std::hypot(w.x, w.z));
            o.bottom = std::min(o.bottom, w.y);
            o.top = std::max(o.top, w.y);
        }
    }
    return o;
}

// The collider's outline in the same space: its radius and the heights it spans.
Outline colliderOutline(const fh::GameObject& holder) {
    Outline o;
    const fh::Vec3 base = holder.transform().position();
    if (const auto* s = holder.getComponentInChildren<fh::SphereCollider>()) {
        const fh::Vec3 c = s->gameObject().transform().transformPoint(s->center) - base;
        o = {s->radius, c.y - s->radius, c.y + s->radius};
    } else if (const auto* c = holder.getComponentInChildren<fh::CylinderCollider>()) {
        const fh::Vec3 m = c->gameObject().transform().transformPoint(c->center) - base;
        o = {c->radius, m.y - c->height / 2, m.y + c->height / 2};
    }
    return o;
}

struct TargetCase {
    TargetKind kind;
    float scale;
};

class TargetOutline : public test_support::EngineTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(TargetOutline, TheColliderCoversTheDrawnModelAndNoMore) {
    fh::registerScene(kTargetsScene, "Targets", [](fh::SceneBuilder& b) { b.create("Ground"); });
    startEngine(kTargetsScene);
    frames(1);
    fh::GameObject& holder = fh::createObject("Holder");
    holder.transform().setPosition({2, 0.8f, -3});
    buildTarget(holder, GetParam().kind, Respawn::None, 0, GetParam().scale);
    const Outline drawn = drawnOutline(holder), hit = colliderOutline(holder);
    ASSERT_GT(drawn.radius, 0) << "a model is drawn";
    ASSERT_GT(hit.radius, 0) << "a collider stands";
    // Round colliders on faceted models: within a tenth of the model's reach either way.
    EXPECT_NEAR(hit.radius, drawn.radius, drawn.radius * 0.1f) << "across";
    const float height = drawn.top - drawn.bottom;
    EXPECT_NEAR(hit.bottom, drawn.bottom, height * 0.1f) << "its foot";
    EXPECT_NEAR(hit.top, drawn.top, height * 0.1f) << "its top";
}

const TargetCase kTargetCases[] = {
    {TargetKind::Watermelon, 1}, {TargetKind::Chalk, 1}, {TargetKind::FireStick, 1},
    {TargetKind::Watermelon, 0.7f}, {TargetKind::Chalk, 0.7f}, {TargetKind::FireStick, 0.7f},
};

INSTANTIATE_TEST_SUITE_P(Targets, TargetOutline, testing::ValuesIn(kTargetCases),
                         [](const testing::TestParamInfo<TargetCase>& i) {
                             return std::string(targetTag(i.param.kind)) + (i.param.scale < 1 ? "OnARack" : "");
                         });

}  // namespace
