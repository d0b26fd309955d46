// Rays against the four primitive collider shapes, worked out exactly (Bullet's
// own ray test walks a convex cast and stops short by its margin). Each shape
// sits centred at the origin of its own frame; capsules and cylinders stand
// along Y. PhysicsWorld finds the candidates and brings rays into that frame.
#pragma once

#include <optional>

#include "platform/Math.h"

namespace fh {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

struct PrimitiveShape {
    ShapeKind kind = ShapeKind::Box;
    // A box's half extents; otherwise the radius and the half height (a
    // capsule's with its caps, never below its radius), then 0.
    Vec3 dims{};
};

// Whether `p` lies strictly inside the shape.
bool insideShape(const PrimitiveShape& s, Vec3 p);

struct RayEntry {
    float t = 0;     // distance along the ray
    Vec3 normal{};   // outward, unit
};

// Where a ray from `o` along the unit direction `d` first enters the shape
// within `reach`. A ray that starts inside is the caller's to skip.
std::optional<RayEntry> rayEntry(const PrimitiveShape& s, Vec3 o, Vec3 d, float reach);

}  // namespace fh
