// Builds a low-poly mesh a facet at a time, each facet with a colour of its
// own: the ground's patches, a wall's stones, a plank's grain. Facets wind so
// that they face `outward` (a point or direction the caller names), whatever
// order their corners come in.
#pragma once

#include <cstdint>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/Math.h"
#include "platform/Render.h"

class FacetMesh {
public:
    // A flat triangle facing the side of `outward` (a direction).
    void tri(fh::Vec3 a, fh::Vec3 b, fh::Vec3 c, fh::Color color, fh::Vec3 outward);
    // A flat quad a-b-c-d (corners in order round it), as two triangles.
    void quad(fh::Vec3 a, fh::Vec3 b, fh::Vec3 c, fh::Vec3 d, fh::Color color, fh::Vec3 outward);
    // A box of `size` about `centre`, every face split into `cells` boards that
    // run along its longer side, each shaded by `shade(face, board)`.
    template <class Shade>
    void box(fh::Vec3 centre, fh::Vec3 size, int cells, Shade shade);
    // A cone's side from a ring at `base` (radius r) up to `apex`, `segments` facets.
    void cone(fh::Vec3 base, float radius, fh::Vec3 apex, int segments, fh::Color color, uint32_t seed);

    size_t vertexCount() const { return mesh_.positions.size(); }
    // Marks the mesh as filling its bounding box (a solid box seen from outside).
    void fillsBox() { mesh_.fillsBox = true; }
    std::shared_ptr<const fh::Mesh> done();

    // A repeatable number in 0..1 for integer coordinates and a seed.
    static float hash(int x, int y, uint32_t seed);
    // Smooth value noise in 0..1 over the plane, features about 1 unit apart.
    static float noise(float x, float y, uint32_t seed);
    // `c` made lighter or darker by up to `amount` (a fraction), by `t` in 0..1.
    static fh::Color vary(fh::Color c, float amount, float t);
    static fh::Color mix(fh::Color a, fh::Color b, float t);

private:
    fh::Mesh mesh_;
};

template <class Shade>
void FacetMesh::box(fh::Vec3 centre, fh::Vec3 size, int cells, Shade shade) {
    using fh::Vec3;
    const Vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes with their half lengths.
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const Vec3 nn = n[f];
        Vec3 u = std::fabs(nn.x) > 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        Vec3 v = cross(nn, u);
        auto extent = [&](Vec3 axis) { return std::fabs(axis.x) * h.x + std::fabs(axis.y) * h.y + std::fabs(axis.z) * h.z; };
        float eu = extent(u), ev = extent(v);
        if (ev > eu) {
            std::swap(u, v);
            std::swap(eu, ev);
        }
        const Vec3 mid = centre + Vec3{nn.x * h.x, nn.y * h.y, nn.z * h.z};
        const int k = cells < 1 ? 1 : cells;
        for (int i = 0; i < k; ++i) {
            const float v0 = -ev + 2 * ev * float(i) / float(k), v1 = -ev + 2 * ev * float(i + 1) / float(k);
            quad(mid - u * eu + v * v0, mid + u * eu + v * v0, mid + u * eu + v * v1, mid - u * eu + v * v1,
                 shade(f, i), nn);
        }
    }
}
