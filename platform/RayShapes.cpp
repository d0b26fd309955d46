// Rays against the primitive shapes: slabs for boxes, quadratics for the
// round parts, flat ends entered from beyond them only.
#include "platform/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fh {

bool insideShape(const PrimitiveShape& k, Vec3 p) {
    switch (k.kind) {
        case ShapeKind::Box: return std::fabs(p.x) < k.dims.x && std::fabs(p.y) < k.dims.y && std::fabs(p.z) < k.dims.z;
        case ShapeKind::Sphere: return dot(p, p) < k.dims.x * k.dims.x;
        case ShapeKind::Capsule: {
            float reach = k.dims.y - k.dims.x;
            Vec3 q{p.x, p.y - std::clamp(p.y, -reach, reach), p.z};
            return dot(q, q) < k.dims.x * k.dims.x;
        }
        case ShapeKind::Cylinder: return std::fabs(p.y) < k.dims.y && p.x * p.x + p.z * p.z < k.dims.x * k.dims.x;
    }
    return false;
}

namespace {

// The near crossing of |p + t d|^2 = r^2 restricted to the XZ plane when
// `flat` (a Y-axis cylinder's side), else in 3D (a sphere).
std::optional<float> roundEntry(Vec3 o, Vec3 d, float r, bool flat) {
    if (flat) o.y = d.y = 0;
    float a = dot(d, d);
    if (a < 1e-12f) return std::nullopt;
    float b = dot(o, d), c = dot(o, o) - r * r;
    float disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    float t = (-b - std::sqrt(disc)) / a;
    return t >= 0 ? std::optional<float>(t) : std::nullopt;
}

std::optional<RayEntry> closer(std::optional<RayEntry> a, std::optional<RayEntry> b) {
    if (!a) return b;
    if (!b) return a;
    return b->t < a->t ? b : a;
}

}  // namespace

std::optional<RayEntry> rayEntry(const PrimitiveShape& k, Vec3 o, Vec3 d, float reach) {
    std::optional<RayEntry> best;
    auto keep = [&](float t, Vec3 n) {
        if (t <= reach) best = closer(best, RayEntry{t, n});
    };
    switch (k.kind) {
        case ShapeKind::Box: {
            // Slabs: the ray is inside all three between the latest entry and the earliest exit.
            const float half[3] = {k.dims.x, k.dims.y, k.dims.z};
            const float from[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
            float enter = -1, exit = reach;
            int axis = -1;
            float side = 0;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(dir[i]) < 1e-12f) {
                    if (std::fabs(from[i]) > half[i]) return std::nullopt;
                    continue;
                }
                float t0 = (-half[i] - from[i]) / dir[i], t1 = (half[i] - from[i]) / dir[i];
                float s = -1;  // moving up the axis, it comes in through the lower face
                if (t0 > t1) {
                    std::swap(t0, t1);
                    s = 1;
                }
                if (axis < 0 || t0 > enter) {
                    enter = t0;
                    axis = i;
                    side = s;
                }
                exit = std::min(exit, t1);
            }
            if (axis < 0 || enter < 0 || enter > exit) return std::nullopt;
            Vec3 n{};
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            keep(enter, n);
            break;
        }
        case ShapeKind::Sphere:
            if (auto t = roundEntry(o, d, k.dims.x, false)) keep(*t, normalize(o + d * *t));
            break;
        case ShapeKind::Capsule: {
            float r = k.dims.x, reachY = k.dims.y - k.dims.x;
            if (auto t = roundEntry(o, d, r, true)) {
                Vec3 p = o + d * *t;
                if (std::fabs(p.y) <= reachY) keep(*t, normalize(Vec3{p.x, 0, p.z}));
            }
            for (float end : {-reachY, reachY}) {
                Vec3 c{0, end, 0};
                if (auto t = roundEntry(o - c, d, r, false)) {
                    Vec3 p = o + d * *t;
                    if ((end < 0 ? p.y <= end : p.y >= end) || reachY <= 0) keep(*t, normalize(p - c));
                }
            }
            break;
        }
        case ShapeKind::Cylinder: {
            float r = k.dims.x, h = k.dims.y;
            if (auto t = roundEntry(o, d, r, true)) {
                Vec3 p = o + d * *t;
                if (std::fabs(p.y) <= h) keep(*t, normalize(Vec3{p.x, 0, p.z}));
            }
            // A flat end is entered from beyond it only.
            for (float cap : {-h, h}) {
                if (!(cap > 0 ? o.y >= cap && d.y < 0 : o.y <= cap && d.y > 0)) continue;
                float t = (cap - o.y) / d.y;
                Vec3 p = o + d * t;
                if (p.x * p.x + p.z * p.z <= r * r) keep(t, {0, cap > 0 ? 1.0f : -1.0f, 0});
            }
            break;
        }
    }
    return best;
}

}  // namespace fh
