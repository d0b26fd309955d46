// Rays against the primitive shapes, checked against an oracle that knows
// only what each shape is (which points lie inside) and finds where a ray
// first enters by stepping along it and halving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/RayShapes.h"

namespace {

using namespace fh;

struct Named {
    const char* name;
    PrimitiveShape shape;
};

// From the shapes' definitions: a box of half extents; a ball; the points
// within the radius of the capsule's core segment; a round slab along Y.
bool oracleInside(const PrimitiveShape& s, Vec3 p) {
    const Vec3 d = s.dims;
    switch (s.kind) {
        case ShapeKind::Box: return std::fabs(p.x) < d.x && std::fabs(p.y) < d.y && std::fabs(p.z) < d.z;
        case ShapeKind::Sphere: return length(p) < d.x;
        case ShapeKind::Capsule: {
            const float core = d.y - d.x;
            return length(p - Vec3{0, std::clamp(p.y, -core, core), 0}) < d.x;
        }
        case ShapeKind::Cylinder: return std::fabs(p.y) < d.y && std::hypot(p.x, p.z) < d.x;
    }
    return false;
}

std::optional<float> oracleEntry(const PrimitiveShape& s, Vec3 from, Vec3 dir, float reach) {
    constexpr float kStride = 0.001f;
    for (float t = 0; t < reach; t += kStride) {
        if (!oracleInside(s, from + dir * t)) continue;
        float lo = t - kStride, hi = t;
        for (int i = 0; i < 30; ++i) {
            const float mid = (lo + hi) / 2;
            (oracleInside(s, from + dir * mid) ? hi : lo) = mid;
        }
        return hi;
    }
    return std::nullopt;
}

const Named kShapes[] = {
    {"box", {ShapeKind::Box, {0.5f, 1.5f, 0.25f}}},
    {"thin box", {ShapeKind::Box, {2, 0.02f, 2}}},
    {"sphere", {ShapeKind::Sphere, {0.8f, 0, 0}}},
    {"capsule", {ShapeKind::Capsule, {0.4f, 1.5f, 0}}},
    {"capsule as short as its ball", {ShapeKind::Capsule, {0.6f, 0.6f, 0}}},
    {"cylinder", {ShapeKind::Cylinder, {0.7f, 0.6f, 0}}},
    {"disc", {ShapeKind::Cylinder, {1.2f, 0.03f, 0}}},
};

// Deterministic draws in [-1, 1].
struct Draws {
    uint32_t state = 12345;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 23) - 1;
    }
    Vec3 vec() { return {next(), next(), next()}; }
};

// A point well inside: a draw within the shape's bounds, kept if the oracle
// finds it inside with room around it (so the oracle's steps cannot miss the
// chord through it).
Vec3 pointWellInside(const PrimitiveShape& s, Draws& draws) {
    const Vec3 d = s.dims;
    const Vec3 bound = s.kind == ShapeKind::Box ? d : s.kind == ShapeKind::Sphere ? Vec3{d.x, d.x, d.x} : Vec3{d.x, d.y, d.x};
    for (;;) {
        const Vec3 p = scale(draws.vec(), bound);
        bool roomy = true;
        for (Vec3 e : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            for (float side : {-1.0f, 1.0f}) roomy = roomy && oracleInside(s, p + e * (side * 0.01f));
        if (roomy) return p;
    }
}

TEST(RayShapes, RaysAimedThroughAShapeEnterWhereTheOracleSays) {
    for (const Named& n : kShapes) {
        SCOPED_TRACE(n.name);
        Draws draws;
        for (int i = 0; i < 200; ++i) {
            const Vec3 target = pointWellInside(n.shape, draws);
            Vec3 from = normalize(draws.vec()) * 6.0f;
            if (i % 10 == 0) from = {target.x, 6, target.z};  // straight down, onto a flat face or end
            const Vec3 dir = normalize(target - from);
            SCOPED_TRACE(::testing::Message() << "ray " << i << " from " << from.x << "," << from.y << "," << from.z);
            const auto expected = oracleEntry(n.shape, from, dir, 20);
            ASSERT_TRUE(expected.has_value());
            const auto e = rayEntry(n.shape, from, dir, 20);
            ASSERT_TRUE(e.has_value());
            EXPECT_NEAR(e->t, *expected, 2e-3f);
            EXPECT_NEAR(length(e->normal), 1, 1e-4f);
            EXPECT_LT(dot(e->normal, dir), 0);
            const Vec3 at = from + dir * e->t;
            EXPECT_FALSE(oracleInside(n.shape, at + e->normal * 0.005f));
            EXPECT_TRUE(oracleInside(n.shape, at - e->normal * 0.005f));
            EXPECT_TRUE(insideShape(n.shape, target));
        }
    }
}

TEST(RayShapes, RaysThatPassAShapeOrStopShortOfItEnterNothing) {
    for (const Named& n : kShapes) {
        SCOPED_TRACE(n.name);
        Draws draws;
        const float bounding = length(n.shape.dims) + 0.01f;
        for (int i = 0; i < 200; ++i) {
            const Vec3 from = normalize(draws.vec()) * 6.0f;
            // Aimed beside the shape: the ray passes its bounding ball at `miss`
            // from the centre, aimed at a point that far out square to `from`.
            const float miss = bounding * (1.05f + 0.2f * std::fabs(draws.next()));
            const float out = 6 * miss / std::sqrt(36 - miss * miss);
            const Vec3 aside = normalize(cross(from, draws.vec())) * out;
            const Vec3 dir = normalize(aside - from);
            const Vec3 nearest = from - dir * dot(from, dir);
            ASSERT_GT(length(nearest), bounding);
            EXPECT_FALSE(rayEntry(n.shape, from, dir, 20).has_value());
            // Aimed at the centre but pointing away, or with too little reach.
            const Vec3 in = normalize(-from);
            EXPECT_FALSE(rayEntry(n.shape, from, -in, 20).has_value());
            const auto expected = oracleEntry(n.shape, from, in, 20);
            ASSERT_TRUE(expected.has_value());
            EXPECT_FALSE(rayEntry(n.shape, from, in, *expected - 0.01f).has_value());
            EXPECT_TRUE(rayEntry(n.shape, from, in, *expected + 0.01f).has_value());
        }
    }
}

TEST(RayShapes, InsideAgreesWithTheOracle) {
    for (const Named& n : kShapes) {
        SCOPED_TRACE(n.name);
        Draws draws;
        int inside = 0;
        for (int i = 0; i < 2000; ++i) {
            const Vec3 p = draws.vec() * 1.6f;
            EXPECT_EQ(insideShape(n.shape, p), oracleInside(n.shape, p)) << p.x << "," << p.y << "," << p.z;
            inside += oracleInside(n.shape, p);
        }
        EXPECT_GT(inside, 0);
    }
}

}  // namespace
