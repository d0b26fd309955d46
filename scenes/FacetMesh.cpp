/*
 * Grows one mesh facet by facet. Quads and cones, like the header's boxes, all end in tri, which
 * settles winding and normal and appends to mesh_; done then hands the mesh over and leaves the
 * builder empty for another. The static helpers keep no state, so the same inputs give the same
 * variation.
 */
#include "scenes/FacetMesh.h"

#include <cmath>

void FacetMesh::tri(fh::Vec3 a, fh::Vec3 b, fh::Vec3 c, fh::Color color, fh::Vec3 outward) {
    fh::Vec3 face = cross(b - a, c - a);
    // A negative dot product means the corners wind away from outward. Swapping two of them turns
    // the facet round, and the normal has to flip with them.
    if (dot(face, outward) < 0) {
        std::swap(b, c);
        face = face * -1.0f;
    }
    const float len = length(face);
    // Corners on one line have no usable cross product, so the normal falls back to outward rather
    // than dividing by almost zero.
    const fh::Vec3 n = len > 1e-12f ? face / len : normalize(outward);
    const uint32_t first = uint32_t(mesh_.positions.size());
    for (fh::Vec3 p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}

void FacetMesh::quad(fh::Vec3 a, fh::Vec3 b, fh::Vec3 c, fh::Vec3 d, fh::Color color, fh::Vec3 outward) {
    tri(a, b, c, color, outward);
    tri(a, c, d, color, outward);
}

void FacetMesh::cone(fh::Vec3 base, float radius, fh::Vec3 apex, int segments, fh::Color color, uint32_t seed) {
    constexpr float kTurn = 6.2831853f;
    const float twist = hash(int(seed), 3, seed) * kTurn;
    for (int s = 0; s < segments; ++s) {
        const float a0 = twist + kTurn * float(s) / float(segments), a1 = twist + kTurn * float(s + 1) / float(segments);
        const fh::Vec3 p0 = base + fh::Vec3{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const fh::Vec3 p1 = base + fh::Vec3{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        const float am = (a0 + a1) / 2;
        const fh::Vec3 out{std::cos(am), 0.5f, std::sin(am)};
        tri(p0, p1, apex, vary(color, 0.12f, hash(s, int(seed), seed)), out);
    }
}

std::shared_ptr<const fh::Mesh> FacetMesh::done() {
    auto m = std::make_shared<const fh::Mesh>(std::move(mesh_));
    // Moving leaves plain flags such as fillsBox as they were, so a fresh mesh replaces the old
    // one.
    mesh_ = fh::Mesh{};
    return m;
}

float FacetMesh::hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates are valid input too.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffff) / float(0xffffff);
}

float FacetMesh::noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    auto ease = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = ease(x - fx), ty = ease(y - fy);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed), c = hash(ix, iy + 1, seed),
                d = hash(ix + 1, iy + 1, seed);
    // Blends along x on the two rows of corners, then along y between the rows.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

fh::Color FacetMesh::mix(fh::Color a, fh::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

fh::Color FacetMesh::vary(fh::Color c, float amount, float t) {
    // With amount 0.12, t from 0 to 1 gives a factor from 0.88 to 1.12.
    const float k = 1 + amount * (2 * t - 1);
    return {c.r * k, c.g * k, c.b * k, c.a};
}
