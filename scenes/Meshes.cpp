/*
 * Builds the models of a shooting range out of code: ground, hills and trees, furniture, targets
 * and their broken pieces, people, the gun and small effects. The shape builders gather coloured
 * facets in a FacetMesh and return a shared, read-only mesh, and the object builders hang such
 * meshes on GameObjects through group, part and coloured. Noise and hash take fixed seeds, so the
 * same inputs give the same shapes. Fixed models live in function statics and those with varying
 * inputs in keptModel's maps, while terrain, boxes and the fence are built afresh on each call.
 */
#include "scenes/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"
#include "scenes/FacetMesh.h"

namespace meshes {

using fh::Color;
using fh::GameObject;
using fh::Mesh;
using fh::Vec3;

// Does the placing through group, then adds scale and a renderer. The mesh is shared, not copied,
// so many objects can show one model while each keeps its own colour and transform.
GameObject& part(GameObject& parent, std::string name, std::shared_ptr<const Mesh> mesh, Color color,
                 Vec3 localPos, Vec3 localEuler, Vec3 localScale) {
    GameObject& o = group(parent, std::move(name), localPos, localEuler);
    o.transform().setLocalScale(localScale);
    auto& r = o.addComponent<fh::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.color = color;
    return o;
}

// Makes a bare node with no renderer. Its children are placed relative to it, so moving or scaling
// the group carries the whole model along.
GameObject& group(GameObject& parent, std::string name, Vec3 localPos, Vec3 localEuler) {
    GameObject& o = fh::createObject(std::move(name), &parent);
    o.transform().setLocalPosition(localPos);
    o.transform().setLocalEulerAngles(localEuler);
    return o;
}

// For meshes whose facets carry their own colours, hence the white on the renderer. Plain shapes
// such as the flag's pole go through part with a real colour instead.
GameObject& coloured(GameObject& parent, std::string name, std::shared_ptr<const Mesh> mesh, Vec3 localPos,
                     Vec3 localEuler) {
    return part(parent, std::move(name), std::move(mesh), Color::white(), localPos, localEuler);
}

// ---- the world ----

namespace {

// The bits of a model's inputs, as a key of the kept meshes.
template <class T>
void put(std::string& key, const T& v) {
    // Only types that can be copied byte by byte may go in a key. A string or vector would put its
    // pointers there, and equal contents would then give different keys.
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    // The length is passed because the bytes may hold zeros, which would end a C string early. The
    // match is on bits, so 0.0 and -0.0 make two keys although they compare equal.
    key.append(bytes, sizeof v);
}

// A model built of facets is made once for its inputs and kept: an opponent
// spawned in the hand-over built its person, arms and posts again (about
// half a million instructions in one frame). `key` names the model and its inputs.
template <class Make>
std::shared_ptr<const Mesh> keptModel(const std::string& key, Make make) {
    // Statics in a template belong to one instantiation, so each lambda handed in as Make has its
    // own guard and its own map. Within one map the key must hold everything that make reads and
    // that changes the result, or a caller gets a mesh built for other inputs.
    static std::mutex guard;  // the engine may be built on a thread of its own
    // Nothing is ever taken out, so each new key holds its mesh until the program ends. Inputs
    // that change all the time would add a mesh for every value.
    static std::map<std::string, std::shared_ptr<const Mesh>> models;
    {
        // The inner block lets go of the lock before make runs, so a slow build does not hold up
        // threads that want a model already kept.
        std::lock_guard lock(guard);
        if (auto it = models.find(key); it != models.end()) return it->second;
    }
    std::shared_ptr<const Mesh> mesh = make();
    std::lock_guard lock(guard);
    // Two threads may miss the same key and both build. emplace leaves an entry that is already
    // there alone, so the later thread drops its own mesh and returns the first one, and all
    // callers share one mesh per key.
    return models.emplace(key, std::move(mesh)).first->second;
}

constexpr Color kGrassDark{0.25f, 0.45f, 0.19f, 1};
constexpr Color kGrassDry{0.50f, 0.60f, 0.30f, 1};
constexpr Color kHillFar{0.30f, 0.48f, 0.34f, 1};
constexpr Color kRock{0.52f, 0.49f, 0.44f, 1};
constexpr Color kEarth{0.50f, 0.36f, 0.22f, 1};
constexpr Color kPine{0.16f, 0.38f, 0.22f, 1};
constexpr Color kPineLight{0.24f, 0.48f, 0.26f, 1};

// Grass at a point of the ground: broad patches of darker and drier tones.
Color grassAt(float x, float z) {
    const float broad = FacetMesh::noise(x / 9, z / 9, 11), fine = FacetMesh::noise(x / 3, z / 3, 12);
    // The two halves meet at broad = 0.5, where both give plain kGrass, so there is no seam. At
    // 0.25 the tone is half dark and half kGrass; at 0.75 the dry tone has a weight of 0.25 * 1.4
    // = 0.35, so full dry grass is not reached even at 1.
    Color c = broad < 0.5f ? FacetMesh::mix(kGrassDark, kGrass, broad * 2) : FacetMesh::mix(kGrass, kGrassDry, (broad - 0.5f) * 1.4f);
    return FacetMesh::vary(c, 0.06f, fine);
}

// A conifer of two or three tiers on a short trunk.
void conifer(FacetMesh& m, Vec3 base, float height, uint32_t seed) {
    // Both grow with the height: a tree of 8 gets a trunk radius of 0.06 * 8 / 4 + 0.08 = 0.20 and
    // a trunk height of 1.76. The constant 0.08 keeps small trees from standing on a thread.
    const float trunkR = 0.06f * height / 4 + 0.08f, trunkH = height * 0.22f;
    for (int s = 0; s < 4; ++s) {
        const float a0 = 1.5708f * float(s), a1 = a0 + 1.5708f;
        const Vec3 p0 = base + Vec3{std::cos(a0) * trunkR, 0, std::sin(a0) * trunkR};
        const Vec3 p1 = base + Vec3{std::cos(a1) * trunkR, 0, std::sin(a1) * trunkR};
        // The trunk walls run 0.3 past trunkH, into the lowest cone, so no gap shows under the
        // leaves. The trunk is left open at both ends.
        m.quad(p0, p1, p1 + Vec3{0, trunkH + 0.3f, 0}, p0 + Vec3{0, trunkH + 0.3f, 0}, kDarkWood,
               Vec3{std::cos(a0 + 0.785f), 0, std::sin(a0 + 0.785f)});
    }
    // The factor 1.99 rather than 2 keeps the count at 3 even when the hash is exactly 1.
    const int tiers = 2 + int(FacetMesh::hash(int(seed), 1, 7) * 1.99f);
    const Color leaf = FacetMesh::mix(kPine, kPineLight, FacetMesh::hash(int(seed), 2, 7));
    float y = trunkH, r = height * 0.30f;
    // Dividing by one more than the tiers leaves the last cone two steps high. For a height of 8
    // with 3 tiers the step is (8 - 1.76) / 4 = 1.56, and the cones start at 1.76, 3.32 and 4.88.
    const float step = (height - trunkH) / float(tiers + 1);
    for (int t = 0; t < tiers; ++t) {
        // A cone is 2.1 steps high but the next starts one step up, so they overlap and no trunk
        // shows between them. The last one ends at exactly height.
        const float top = t == tiers - 1 ? height : y + step * 2.1f;
        m.cone(base + Vec3{0, y, 0}, r, base + Vec3{0, top, 0}, 6, FacetMesh::vary(leaf, 0.1f, float(t) / 2),
               seed * 5 + uint32_t(t));
        y += step;
        r *= 0.72f;
    }
}

// The land's samples: points round the ground's edge, each with the way out
// (corners fan out, so the rings round them). Rings out from there rise into hills.
struct EdgeSample {
    Vec3 at, out;
};
// Walks the rectangle once round and expects x0 < x1 and z0 < z1; swapped bounds would turn the
// outward directions inwards. land and treeLine both index this list and pass the index to
// landHeight, so the order of the samples is part of the shape of the hills.
std::vector<EdgeSample> edgeSamples(float x0, float x1, float z0, float z1) {
    std::vector<EdgeSample> e;
    const Vec3 corner[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    const Vec3 outward[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        const Vec3 a = corner[side], b = corner[(side + 1) % 4];
        // Rounding down makes the spacing 6 or more: a side of 40 gets 6 samples about 6.67 apart.
        // A side shorter than 6 still gets one.
        const int n = std::max(1, int(length(b - a) / 6));
        // The end b is left out here because the corner loop adds it.
        for (int i = 0; i < n; ++i) e.push_back({lerp(a, b, float(i) / float(n)), outward[side]});
        // Round the corner at b.
        const Vec3 o0 = outward[side], o1 = outward[(side + 1) % 4];
        // Four samples stand on the same corner and turn from one side's direction to the next in
        // thirds. The fourth equals the first sample of the next side in place and direction, so
        // neighbours may coincide, and land has to cope with triangles of no area.
        for (int k = 0; k < 4; ++k) e.push_back({b, normalize(lerp(o0, o1, float(k) / 3))});
    }
    return e;
}

// Distances of the land's rings from the edge, and the height each rises to.
constexpr float kRingOut[] = {0, 7, 16, 30, 50, 75, 100, 118};
// The first two rings have neither rise nor bump, so the land starts flat at height 0 and joins
// the ground's edge without a step. This table and kRingBump are indexed like kRingOut and must
// keep its length, as kRings is counted from kRingOut alone.
constexpr float kRingRise[] = {0, 0, 0.15f, 0.7f, 2.5f, 8, 15, 19};
constexpr float kRingBump[] = {0, 0, 0.1f, 0.4f, 1.5f, 4, 7, 9};
constexpr int kRings = int(std::size(kRingOut));

// Both land and treeLine take their heights from here, which is what keeps the trees on the
// slopes. For ring 7 with both noises at 0.5 the height is 19 * 1.0 + 9 * 0.2 = 20.8.
float landHeight(int sample, int ring) {
    const float rolling = FacetMesh::noise(float(sample) / 3.5f, float(ring) * 0.7f, 21);
    // Peaks depend on the sample only, so a hill stays high or low through all its rings, while
    // rolling changes from ring to ring too.
    const float peaks = FacetMesh::noise(float(sample) / 9.0f, 0, 22);
    // Taking 0.3 from rolling lets the bumps dip below the general rise as well as stand above it.
    return kRingRise[ring] * (0.6f + 0.8f * peaks) + kRingBump[ring] * (rolling - 0.3f);
}

}  // namespace

// Lays a flat grid at height 0 and leaves out the cells inside the hole. The hole has to lie
// within the rectangle: its edges join the grid lines as they are, so an edge outside would
// stretch the ground out to it.
std::shared_ptr<const Mesh> groundWithHole(float x0, float x1, float z0, float z1, float hx0, float hx1, float hz0,
                                           float hz1, float cell) {
    // Grid lines every cell, and the hole's edges.
    auto lines = [cell](float a, float b, float h0, float h1) {
        std::vector<float> v;
        // Rounding up keeps cells no wider than asked: from -10 to 10 with a cell of 3 there are 7
        // cells of about 2.86.
        const int n = std::max(1, int(std::ceil((b - a) / cell)));
        for (int i = 0; i <= n; ++i) v.push_back(a + (b - a) * float(i) / float(n));
        v.push_back(h0);
        v.push_back(h1);
        std::sort(v.begin(), v.end());
        // Lines closer than 0.05 become one, which avoids sliver cells where a hole's edge falls
        // almost on a grid line. The lower of the two stays, so the hole's edge can shift by that
        // much. unique compares neighbours, hence the sort before it.
        v.erase(std::unique(v.begin(), v.end(), [](float p, float q) { return std::fabs(p - q) < 0.05f; }), v.end());
        return v;
    };
    const std::vector<float> xs = lines(x0, x1, hx0, hx1), zs = lines(z0, z1, hz0, hz1);
    FacetMesh m;
    const Vec3 up{0, 1, 0};
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const float cx = (xs[i] + xs[i + 1]) / 2, cz = (zs[j] + zs[j + 1]) / 2;
            // The hole's edges are grid lines themselves, so a cell lies wholly inside or outside
            // and testing its centre is enough. A hole of zero size leaves out nothing, as no
            // centre is both above and below the same value.
            if (cx > hx0 && cx < hx1 && cz > hz0 && cz < hz1) continue;
            const Vec3 a{xs[i], 0, zs[j]}, b{xs[i + 1], 0, zs[j]}, c{xs[i + 1], 0, zs[j + 1]}, d{xs[i], 0, zs[j + 1]};
            // The two halves of a cell differ a little: facets, not tiles.
            const float h = FacetMesh::hash(int(i), int(j), 5);
            // Each half takes its grass tone a quarter of a cell from the centre, on opposite
            // sides, and the halves use h and 1 - h, so a light half tends to sit beside a dark
            // one.
            m.tri(a, b, c, FacetMesh::vary(grassAt(cx - cell / 4, cz - cell / 4), 0.04f, h), up);
            m.tri(a, c, d, FacetMesh::vary(grassAt(cx + cell / 4, cz + cell / 4), 0.04f, 1 - h), up);
        }
    return m.done();
}

// Stretches a strip between each pair of neighbouring samples, from ring 0 at the rectangle's edge
// out to the last ring 118 away. The ground inside is left to groundWithHole, which must get the
// same rectangle for the two to meet.
std::shared_ptr<const Mesh> land(float x0, float x1, float z0, float z1) {
    const std::vector<EdgeSample> e = edgeSamples(x0, x1, z0, z1);
    const int n = int(e.size());
    auto point = [&](int i, int r) {
        // Wraps the index so that the last strip joins the first and the land closes into a loop.
        // Adding n before the second remainder would bring a negative index into range too.
        const int s = (i % n + n) % n;
        Vec3 p = e[s].at + e[s].out * kRingOut[r];
        p.y = landHeight(s, r);
        return p;
    };
    const Vec3 centre{(x0 + x1) / 2, 0, (z0 + z1) / 2};
    FacetMesh m;
    for (int i = 0; i < n; ++i)
        for (int r = 0; r + 1 < kRings; ++r) {
            const Vec3 a = point(i, r), b = point(i + 1, r), c = point(i + 1, r + 1), d = point(i, r + 1);
            // Facing up and back towards the range.
            const Vec3 up = Vec3{0, 1, 0} + normalize(centre - (a + c) * 0.5f) * 0.3f;
            for (int half = 0; half < 2; ++half) {
                const Vec3 p = a, q = half ? c : b, t = half ? d : c;
                // On a corner the samples share one spot, so in ring 0 a equals b and the first
                // half has no area. Such a triangle has no normal, and the normalize below would
                // have nothing to work on.
                if (length(cross(q - p, t - p)) < 1e-4f) continue;
                const Vec3 mid = (p + q + t) * (1.0f / 3);
                const float steep = 1 - std::fabs(normalize(cross(q - p, t - p)).y);
                // Runs from 0 to 6/7 over the strips, so the distant hill colour takes at most 0.7
                // * 6/7 = 0.6 of the mix.
                const float far = float(r) / float(kRings - 1);
                Color c0 = grassAt(mid.x, mid.z);
                c0 = FacetMesh::mix(c0, kHillFar, far * 0.7f);
                // steep is 0 for level ground and 1 for a wall. 0.45 means a normal with y = 0.55,
                // a slope of about 57 degrees, and at 0.65 rock makes up 0.6 of the mix. The
                // height test keeps rock off the low land near the range.
                if (steep > 0.45f && mid.y > 4) c0 = FacetMesh::mix(c0, kRock, std::min(1.0f, (steep - 0.45f) * 3));
                m.tri(p, q, t, FacetMesh::vary(c0, 0.05f, FacetMesh::hash(i, r * 2 + half, 9)), up);
            }
        }
    return m.done();
}

// Tries two trees for each edge sample and puts them all in one mesh, so the whole line is drawn
// by a single object. The trees stand on the land only if it was made from the same rectangle.
std::shared_ptr<const Mesh> treeLine(float x0, float x1, float z0, float z1) {
    const std::vector<EdgeSample> e = edgeSamples(x0, x1, z0, z1);
    FacetMesh m;
    for (int i = 0; i < int(e.size()); ++i)
        for (int k = 0; k < 2; ++k) {
            const float h = FacetMesh::hash(i, k, 31);
            // Between the second and fourth rings, where the land starts to rise.
            const float out = kRingOut[1] + 2 + (kRingOut[3] - kRingOut[1] - 4) * (k ? h : h * 0.5f);
            // Leaves out a tree when its hash is under 0.2, about one in five, so the line has
            // gaps.
            if (FacetMesh::hash(i, k, 32) < 0.2f) continue;
            // Finds the strip that holds the tree: for out = 20 the loop stops at ring 2, as ring
            // 3 lies at 30, and t is (20 - 16) / 14 = 0.29. The bound on ring keeps ring + 1
            // inside the tables.
            int ring = 1;
            while (ring + 2 < kRings && kRingOut[ring + 1] < out) ++ring;
            const float t = (out - kRingOut[ring]) / (kRingOut[ring + 1] - kRingOut[ring]);
            const float y = landHeight(i, ring) + (landHeight(i, ring + 1) - landHeight(i, ring)) * t;
            const Vec3 side = cross(Vec3{0, 1, 0}, e[i].out) * (FacetMesh::hash(i, k, 33) * 4 - 2);
            Vec3 at = e[i].at + e[i].out * out + side;
            // The height was read on the sample's own line, but the tree is then moved up to 2
            // sideways, where the land may be a little lower. Sinking it by 0.2 hides the foot of
            // the trunk.
            at.y = y - 0.2f;
            conifer(m, at, 6 + 5 * FacetMesh::hash(i, k, 34), uint32_t(i * 2 + k));
        }
    return m.done();
}

void landscape(GameObject& parent, float x0, float x1, float z0, float z1) {
    // The zero hole cuts nothing, but it still adds grid lines through x = 0 and z = 0, so the
    // rectangle should contain the origin.
    coloured(parent, "Ground", groundWithHole(x0, x1, z0, z1, 0, 0, 0, 0, 2.5f));
    coloured(parent, "Land", land(x0, x1, z0, z1));
    coloured(parent, "TreeLine", treeLine(x0, x1, z0, z1));
}

std::shared_ptr<const Mesh> sand(float width, float length) {
    FacetMesh m;
    const int nx = std::max(1, int(width / 1.2f)), nz = std::max(1, int(length / 1.6f));
    const Vec3 up{0, 1, 0};
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const float xa = -width / 2 + width * float(i) / float(nx), xb = -width / 2 + width * float(i + 1) / float(nx);
            const float za = -length / 2 + length * float(j) / float(nz), zb = -length / 2 + length * float(j + 1) / float(nz);
            // True for the first and last column only. With one or two columns the whole strip is
            // darkened.
            const float edge = std::min(i, nx - 1 - i) == 0 ? 0.92f : 1.0f;  // darker where it meets the grass
            const Color c = FacetMesh::vary(kSand, 0.05f, FacetMesh::noise(float(i) * 0.7f, float(j) * 0.5f, 41));
            const Color e{c.r * edge, c.g * edge, c.b * edge, 1};
            m.tri({xa, 0, za}, {xb, 0, za}, {xb, 0, zb}, FacetMesh::vary(e, 0.03f, FacetMesh::hash(i, j, 42)), up);
            m.tri({xa, 0, za}, {xb, 0, zb}, {xa, 0, zb}, FacetMesh::vary(e, 0.03f, FacetMesh::hash(i, j, 43)), up);
        }
    return m.done();
}

std::shared_ptr<const Mesh> stoneBox(Vec3 size) {
    FacetMesh m;
    const Vec3 h = size * 0.5f;
    // The long faces in courses of blocks, every other course set over by half a block.
    const bool alongZ = size.z >= size.x;
    const float len = alongZ ? size.z : size.x, thick = alongZ ? size.x : size.z;
    // Counts are rounded and the blocks then stretched to fit. A wall 8 long and 1.5 high gets 3
    // rows of 0.5 and 7 blocks of about 1.14.
    const int rows = std::max(1, int(std::round(size.y / 0.5f)));
    const int blocks = std::max(1, int(std::round(len / 1.1f)));
    const float bl = len / float(blocks), rh = size.y / float(rows);
    // Lets the rest be written once for both directions: along the wall, up, and across its
    // thickness.
    auto at = [&](float along, float y, float across) {
        return alongZ ? Vec3{across, y, along} : Vec3{along, y, across};
    };
    for (int face = 0; face < 2; ++face) {
        const float across = face ? thick / 2 : -thick / 2;
        const Vec3 out = alongZ ? Vec3{face ? 1.0f : -1.0f, 0, 0} : Vec3{0, 0, face ? 1.0f : -1.0f};
        for (int r = 0; r < rows; ++r) {
            const float y0 = -h.y + rh * float(r), y1 = y0 + rh;
            const float shift = r % 2 ? bl / 2 : 0;
            // Starts at -1 because a shifted row needs half a block at its start. In the wall of 8
            // an odd row begins with -4 to -3.43 and ends with 3.43 to 4, both cut by the clamps;
            // in an even row block -1 shrinks to nothing and is skipped.
            for (int b = -1; b < blocks; ++b) {
                const float a0 = std::max(-len / 2, -len / 2 + shift + bl * float(b));
                const float a1 = std::min(len / 2, -len / 2 + shift + bl * float(b + 1));
                if (a1 - a0 < 1e-3f) continue;
                // The face * 50 gives the two long faces different stones, as long as there are
                // fewer than 50 rows.
                const float t = FacetMesh::hash(b + 7, r + face * 50, 51);
                Color c = FacetMesh::vary(kStone, 0.16f, t);
                c = FacetMesh::mix(c, t > 0.5f ? Color{0.60f, 0.56f, 0.50f, 1} : Color{0.48f, 0.52f, 0.58f, 1}, 0.3f);
                m.quad(at(a0, y0, across), at(a1, y0, across), at(a1, y1, across), at(a0, y1, across), c, out);
            }
        }
    }
    // The cap and the ends.
    const Color cap = FacetMesh::vary(kStone, 0.1f, 0.8f);
    m.quad(at(-len / 2, h.y, -thick / 2), at(len / 2, h.y, -thick / 2), at(len / 2, h.y, thick / 2),
           at(-len / 2, h.y, thick / 2), cap, {0, 1, 0});
    m.quad(at(-len / 2, -h.y, -thick / 2), at(len / 2, -h.y, -thick / 2), at(len / 2, -h.y, thick / 2),
           at(-len / 2, -h.y, thick / 2), cap, {0, -1, 0});
    for (int end = 0; end < 2; ++end) {
        const float a = end ? len / 2 : -len / 2;
        m.quad(at(a, -h.y, -thick / 2), at(a, h.y, -thick / 2), at(a, h.y, thick / 2), at(a, -h.y, thick / 2),
               FacetMesh::vary(kStone, 0.1f, 0.3f), alongZ ? Vec3{0, 0, end ? 1.0f : -1.0f} : Vec3{end ? 1.0f : -1.0f, 0, 0});
    }
    m.fillsBox();
    return m.done();
}

std::shared_ptr<const Mesh> woodBox(Vec3 size, Color wood, int boards) {
    FacetMesh m;
    m.box({}, size, boards, [&](int face, int board) {
        // Board by board a little lighter or darker; the end grain darker.
        const float t = FacetMesh::hash(board, face, uint32_t(size.x * 100 + size.y * 10 + size.z));
        return FacetMesh::vary(wood, 0.14f, t);
    });
    m.fillsBox();
    return m.done();
}

// The front looks towards -z, and only that face is split into bands; the others are single quads.
std::shared_ptr<const Mesh> earthBank(Vec3 size) {
    FacetMesh m;
    const Vec3 h = size * 0.5f;
    // The front in bands of earth, darker low down; a grass lip along the top.
    const int bands = 6, cols = std::max(1, int(size.x / 4));
    for (int b = 0; b < bands; ++b)
        for (int c = 0; c < cols; ++c) {
            const float y0 = -h.y + size.y * float(b) / bands, y1 = -h.y + size.y * float(b + 1) / bands;
            const float xa = -h.x + size.x * float(c) / float(cols), xb = -h.x + size.x * float(c + 1) / float(cols);
            const bool lip = b == bands - 1;
            Color col = lip ? grassAt(xa, 0) : FacetMesh::vary(kEarth, 0.12f, FacetMesh::hash(c, b, 61));
            if (!lip) col = FacetMesh::vary(col, 0.1f, float(b) / bands);
            m.quad({xa, y0, -h.z}, {xb, y0, -h.z}, {xb, y1, -h.z}, {xa, y1, -h.z}, col, {0, 0, -1});
        }
    m.quad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, kGrassDark, {0, 1, 0});
    m.quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, kEarth, {0, 0, 1});
    for (float x : {-h.x, h.x})
        m.quad({x, -h.y, -h.z}, {x, h.y, -h.z}, {x, h.y, h.z}, {x, -h.y, h.z}, kEarth, {x, 0, 0});
    m.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, kEarth, {0, -1, 0});
    m.fillsBox();
    return m.done();
}

// ---- targets ----

namespace {

constexpr Color kMelonLight{0.24f, 0.62f, 0.21f, 1};
constexpr Color kMelonRindEdge{0.78f, 0.86f, 0.56f, 1};
constexpr Color kChalkWrap{0.32f, 0.52f, 0.92f, 1};
constexpr Color kFireBand{0.52f, 0.07f, 0.05f, 1};
constexpr Color kFuse{0.12f, 0.10f, 0.09f, 1};
constexpr Color kFlameCore{1.0f, 0.93f, 0.55f, 1};
constexpr float kTurn = 6.2831853f;

// A ring point at angle a, radius r, height y.
Vec3 ring(float a, float r, float y) { return {std::cos(a) * r, y, std::sin(a) * r}; }

// A prism of `sides` round the y axis from y0 to y1, each band coloured by `band(y)`.
template <class Band>
void prism(FacetMesh& m, int sides, float r, float y0, float y1, float twist, Band band) {
    for (int s = 0; s < sides; ++s) {
        const float a0 = twist + kTurn * float(s) / float(sides), a1 = twist + kTurn * float(s + 1) / float(sides);
        const float am = (a0 + a1) / 2;
        // The hash takes in y0, so stacked bands do not repeat the same shades side by side. The
        // prism has no ends; callers add caps where they would be seen.
        const Color c = FacetMesh::vary(band((y0 + y1) / 2), 0.05f, FacetMesh::hash(s, int(y0 * 100), 81));
        m.quad(ring(a0, r, y0), ring(a1, r, y0), ring(a1, r, y1), ring(a0, r, y1), c, ring(am, 1, 0));
    }
}

// A flat cap at height y facing `up` (+1 or -1), optionally narrowing to a point above.
void cap(FacetMesh& m, int sides, float r, float y, float facing, Color c, float twist) {
    for (int s = 0; s < sides; ++s) {
        const float a0 = twist + kTurn * float(s) / float(sides), a1 = twist + kTurn * float(s + 1) / float(sides);
        // A fan from the middle. The corners run in the same order for top and bottom, and only
        // the facing vector tells them apart.
        m.tri({0, y, 0}, ring(a0, r, y), ring(a1, r, y), c, {0, facing, 0});
    }
}

std::shared_ptr<const Mesh> melonModel() {
    // Built on the first call and kept for good; the language lets one thread build a function's
    // static while others wait. The models below without inputs use the same pattern.
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        const int rings = 8, segments = 14;
        for (int r = 0; r < rings; ++r)
            for (int sg = 0; sg < segments; ++sg) {
                const float t0 = 3.14159265f * float(r) / rings, t1 = 3.14159265f * float(r + 1) / rings;
                const float p0 = kTurn * float(sg) / segments, p1 = kTurn * float(sg + 1) / segments;
                auto at = [](float t, float p) { return Vec3{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)}; };
                const float tm = (t0 + t1) / 2, pm = (p0 + p1) / 2;
                // Seven dark stripes from pole to pole, wavering.
                const bool stripe = std::sin(pm * 7 + 0.9f * std::sin(tm * 3)) > 0.15f;
                Color c = stripe ? kMelonStripe : kMelonLight;
                c = FacetMesh::vary(c, 0.08f, FacetMesh::hash(r, sg, 82));
                const Vec3 a = at(t0, p0) * kMelonRadius, b = at(t0, p1) * kMelonRadius, cc = at(t1, p1) * kMelonRadius,
                           d = at(t1, p0) * kMelonRadius;
                const Vec3 out = at(tm, pm);
                if (r > 0) m.tri(a, b, cc, c, out);
                if (r < rings - 1) m.tri(a, cc, d, c, out);
                if (r == 0) m.tri(a, cc, d, c, out);
                if (r == rings - 1) m.tri(a, b, cc, c, out);
            }
        return m.done();
    }();
    return mesh;
}

std::shared_ptr<const Mesh> chalkModel() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        const float r = kChalkModelRadius, h = kChalkModelHeight, bevel = 0.06f;
        // White, with a paper wrapper round its lower half.
        const float rows[4] = {0, h * 0.12f, h * 0.5f, h - bevel};
        for (int b = 0; b < 3; ++b)
            prism(m, 6, r, rows[b], rows[b + 1], 0.26f, [b](float) { return b == 1 ? kChalkWrap : kChalkWhite; });
        for (int s = 0; s < 6; ++s) {
            const float a0 = 0.26f + kTurn * float(s) / 6, a1 = 0.26f + kTurn * float(s + 1) / 6, am = (a0 + a1) / 2;
            m.quad(ring(a0, r, h - bevel), ring(a1, r, h - bevel), ring(a1, r * 0.7f, h), ring(a0, r * 0.7f, h),
                   FacetMesh::vary(kChalkWhite, 0.05f, float(s) / 6), ring(am, 1, 0.8f));
        }
        cap(m, 6, r * 0.7f, h, 1, kChalkWhite, 0.26f);
        cap(m, 6, r, 0, -1, kChalkWhite, 0.26f);
        return m.done();
    }();
    return mesh;
}

std::shared_ptr<const Mesh> fireModel() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        // Three sticks of red paper bound together, each with two darker rings.
        const float r = kFireStickRadius;
        for (int k = 0; k < 3; ++k) {
            // Puts the sticks at 90, 210 and 330 degrees. At 1.2 r from the middle their centres
            // are about 2.08 r apart, so they all but touch.
            const float a = kTurn * (0.25f + float(k) / 3);
            const float h = kFireModelHeight * (1 - 0.06f * float(k));
            // prism and cap only build round the y axis, so each stick is made in a mesh of its
            // own and its triangles are then copied over, moved by at.
            FacetMesh stick;
            for (int b = 0; b < 5; ++b) {
                const float y0 = h * float(b) / 5, y1 = h * float(b + 1) / 5;
                prism(stick, 7, r, y0, y1, float(k), [b](float) { return b == 1 || b == 3 ? kFireBand : kFireRed; });
            }
            cap(stick, 7, r, h, 1, FacetMesh::vary(kFireRed, 0.2f, 0.2f), float(k));
            const std::shared_ptr<const Mesh> one = stick.done();
            const Vec3 at = ring(a, r * 1.2f, 0);
            for (size_t t = 0; t + 2 < one->indices.size(); t += 3) {
                const uint32_t i = one->indices[t];
                // Taking colour and normal from the first corner is enough, since a facet has one
                // of each.
                m.tri(one->positions[i] + at, one->positions[one->indices[t + 1]] + at,
                      one->positions[one->indices[t + 2]] + at, one->colors[i], one->normals[i]);
            }
        }
        // The fuse starts 0.02 below the top of the tallest stick, in the space between the three,
        // so its open lower end is out of sight.
        prism(m, 4, 0.018f, kFireModelHeight - 0.02f, kFireFuseTop, 0, [](float) { return kFuse; });
        return m.done();
    }();
    return mesh;
}

std::shared_ptr<const Mesh> flameModel() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        m.cone({0, 0, 0}, 0.075f, {0, 0.2f, 0}, 6, kFlame, 5);
        m.cone({0, 0.01f, 0}, 0.04f, {0, 0.12f, 0}, 5, kFlameCore, 6);
        cap(m, 6, 0.075f, 0, -1, kFlame, 0);
        return m.done();
    }();
    return mesh;
}

// The scale sits on the group, so it applies to the offsets of the children too: a melon lifted by
// its radius still rests on height 0 at any scale.
GameObject& model(GameObject& parent, const char* name, float scale) {
    GameObject& g = group(parent, name);
    g.transform().setLocalScale({scale, scale, scale});
    return g;
}

}  // namespace

GameObject& watermelon(GameObject& parent, float scale) {
    GameObject& g = model(parent, "Model", scale);
    GameObject& m = coloured(g, "Melon", melonModel(), {0, kMelonRadius, 0});
    part(m, "Stem", Mesh::cylinder(0.014f, 0.05f, 5), kDarkWood, {0, kMelonRadius + 0.01f, 0}, {8, 0, 12});
    return g;
}

GameObject& chalk(GameObject& parent, float scale) {
    GameObject& g = model(parent, "Model", scale);
    coloured(g, "Chalk", chalkModel());
    return g;
}

GameObject& fireStick(GameObject& parent, float scale) {
    GameObject& g = model(parent, "Model", scale);
    coloured(g, "Stick", fireModel());
    // The flame is an object of its own because unlit is set per renderer: it keeps its full
    // brightness while the stick stays shaded.
    GameObject& flame = coloured(g, "Flame", flameModel(), {0, kFireModelHeight + 0.05f, 0});
    flame.getComponent<fh::MeshRenderer>()->unlit = true;
    return g;
}

namespace {

// A wedge of melon: red flesh, a pale band and the green rind round its arc.
std::shared_ptr<const Mesh> melonWedge() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        const float R = 0.17f, depth = 0.12f, inner = R * 0.82f;
        const int arcs = 4;
        const float a0 = -0.7f, a1 = 0.7f;
        auto arc = [&](int i, float r, float z) {
            // Angles are measured from straight up, 0.7 radians or about 40 degrees to each side.
            // Taking off R * 0.55 brings the wedge's middle near the origin, with the tip at
            // -0.094 and the top of the rind at 0.077, so a piece turns about its middle.
            const float a = a0 + (a1 - a0) * float(i) / arcs;
            return Vec3{std::sin(a) * r, std::cos(a) * r - R * 0.55f, z};
        };
        const Vec3 apex0{0, -R * 0.55f, -depth / 2}, apex1{0, -R * 0.55f, depth / 2};
        for (int i = 0; i < arcs; ++i) {
            for (float z : {-depth / 2, depth / 2}) {
                const Vec3 apex{0, -R * 0.55f, z}, out{0, 0, z};
                m.tri(apex, arc(i, inner, z), arc(i + 1, inner, z), kMelonFlesh, out);
                m.quad(arc(i, inner, z), arc(i + 1, inner, z), arc(i + 1, R, z), arc(i, R, z), kMelonRindEdge, out);
            }
            // Subtracting the tip gives the direction from the tip to the rind, which is the way
            // out there; the midpoint alone would be measured from the origin.
            const Vec3 mid = (arc(i, R, 0) + arc(i + 1, R, 0)) * 0.5f - Vec3{0, -R * 0.55f, 0};
            m.quad(arc(i, R, -depth / 2), arc(i + 1, R, -depth / 2), arc(i + 1, R, depth / 2), arc(i, R, depth / 2),
                   i % 2 ? kMelonStripe : kMelonLight, mid);
        }
        // The cut faces, flesh.
        for (int end : {0, arcs}) {
            const Vec3 side = end ? Vec3{1, 0.3f, 0} : Vec3{-1, 0.3f, 0};
            m.quad(apex0, apex1, arc(end, R, depth / 2), arc(end, R, -depth / 2), kMelonFlesh, side);
        }
        return m.done();
    }();
    return mesh;
}

// Centred on the origin, so a piece tumbles about its middle. It builds a new mesh each time, and
// the callers below hold the results in statics.
std::shared_ptr<const Mesh> chunk(Color c, float r, float h, int sides, uint32_t seed) {
    FacetMesh m;
    prism(m, sides, r, -h / 2, h / 2, FacetMesh::hash(int(seed), 0, 83), [c](float) { return c; });
    cap(m, sides, r, h / 2, 1, FacetMesh::vary(c, 0.1f, 0.8f), 0);
    cap(m, sides, r, -h / 2, -1, FacetMesh::vary(c, 0.1f, 0.2f), 0);
    return m.done();
}

}  // namespace

GameObject& melonPiece(GameObject& parent, int index) {
    // Turns each piece a quarter further and tips the odd ones by 15 degrees, so one mesh does for
    // all: index 3 gives {15, 270, 0}.
    return coloured(parent, "MelonPiece", melonWedge(), {}, {15.0f * float(index % 2), 90.0f * float(index), 0});
}

// The thin targets break into chunks of their own look.
namespace {

const std::shared_ptr<const Mesh>* chalkChunks() {
    static const std::shared_ptr<const Mesh> pieces[2] = {chunk(kChalkWhite, kChalkModelRadius * 0.9f, 0.14f, 6, 1),
                                                          chunk(kChalkWrap, kChalkModelRadius * 0.9f, 0.12f, 6, 2)};
    return pieces;
}

const std::shared_ptr<const Mesh>* fireStickChunks() {
    static const std::shared_ptr<const Mesh> pieces[2] = {chunk(kFireRed, kFireStickRadius * 1.1f, 0.14f, 7, 3),
                                                          chunk(kFireBand, kFireStickRadius * 1.1f, 0.11f, 7, 4)};
    return pieces;
}

}  // namespace

GameObject& chalkPiece(GameObject& parent, int index) {
    // Only index 1 is a bit of wrapper; any other index gives white chalk.
    return coloured(parent, "ChalkPiece", chalkChunks()[index == 1 ? 1 : 0], {}, {20.0f * float(index), 0, 35.0f * float(index)});
}

GameObject& fireStickPiece(GameObject& parent, int index) {
    // Red and dark pieces take turns. The index must not be negative, as -1 % 2 is -1 and would
    // read before the array.
    return coloured(parent, "StickPiece", fireStickChunks()[index % 2], {}, {25.0f * float(index), 0, 40.0f * float(index)});
}

// The calls are made for their side effect: each fills its static. Calling this before play moves
// the cost of building away from the moment the first target breaks.
void makePiecesAhead() {
    melonWedge();
    chalkChunks();
    fireStickChunks();
}

// ---- range furniture ----

GameObject& table(GameObject& parent, float width) {
    GameObject& t = group(parent, "Table");
    const float top = 0.06f, depth = 0.7f;
    // Set half its thickness below kTableHeight, so that the upper surface, where things are put
    // down, is at exactly that height.
    coloured(t, "Top", woodBox({width, top, depth}, kWood, 4), {0, kTableHeight - top / 2, 0});
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            coloured(t, "Leg", woodBox({0.07f, kTableHeight - top, 0.07f}, kDarkWood, 2),
                     {sx * (width / 2 - 0.08f), (kTableHeight - top) / 2, sz * (depth / 2 - 0.08f)});
    return t;
}

std::shared_ptr<const Mesh> fence(float x0, float x1) {
    FacetMesh m;
    auto woodShade = [](Color wood, uint32_t seed) {
        return [wood, seed](int face, int board) { return FacetMesh::vary(wood, 0.14f, FacetMesh::hash(board, face, seed)); };
    };
    // Counts the gaps, not the posts: a run of 10 gives 4 gaps of 2.5, and the loop up to and
    // including posts sets 5 posts, one at each end.
    const int posts = std::max(1, int(std::round((x1 - x0) / 2.4f)));
    const float gap = (x1 - x0) / float(posts);
    for (int i = 0; i <= posts; ++i) {
        // Posts lean a little, one this way, the next that way.
        const float x = x0 + gap * float(i), lean = (FacetMesh::hash(i, 0, 71) - 0.5f) * 0.06f;
        m.box({x + lean, 0.6f, 0}, {0.12f, 1.2f, 0.12f}, 2, woodShade(kDarkWood, uint32_t(i)));
    }
    // At z = 0.07 a rail reaches from 0.045 to 0.095, so it sits 0.015 deep in the face of the
    // post, which ends at 0.06.
    for (float y : {0.9f, 0.45f}) m.box({(x0 + x1) / 2, y, 0.07f}, {x1 - x0, 0.08f, 0.05f}, 2, woodShade(kWood, uint32_t(y * 10)));
    return m.done();
}

std::shared_ptr<const Mesh> targetPosts(const std::vector<Vec3>& spots, Color paint) {
    std::string key = "posts";
    put(key, paint);
    // The spots go in by order as well as value, so the same spots listed otherwise are kept as a
    // second mesh.
    for (Vec3 s : spots) put(key, s);
    // Capturing by reference works because keptModel runs the lambda before it returns and does
    // not store it.
    return keptModel(key, [&] {
        FacetMesh m;
        for (size_t i = 0; i < spots.size(); ++i) {
            // A spot is where a target's underside goes. For a height of 1.2 the post fills 0 to
            // 1.16 and the plate 1.16 to 1.2. Heights of 0.04 or less would leave nothing for the
            // post.
            const Vec3 top = spots[i];
            m.box({top.x, top.y / 2 - 0.02f, top.z}, {0.06f, top.y - 0.04f, 0.06f}, 2, [i](int face, int board) {
                return FacetMesh::vary(kDarkWood, 0.12f, FacetMesh::hash(board, face + int(i) * 6, 91));
            });
            // A foot on the ground, so the post stands.
            m.box({top.x, 0.02f, top.z}, {0.26f, 0.04f, 0.26f}, 1, [](int face, int) { return FacetMesh::vary(kDarkWood, 0.1f, float(face) / 5); });
            m.box({top.x, top.y - 0.02f, top.z}, {0.2f, 0.04f, 0.2f}, 1,
                  [paint](int face, int) { return FacetMesh::vary(paint, 0.1f, face == 2 ? 0.9f : 0.3f); });
        }
        return m.done();
    });
}

std::shared_ptr<const Mesh> birdWings() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        const Color wing{0.22f, 0.2f, 0.2f, 1};
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 root0{0, 0, 0.06f}, root1{0, 0, -0.05f}, tip{s * 0.32f, 0.08f, -0.06f};
            // Seen from above and below alike.
            m.tri(root0, root1, tip, wing, {0, 1, 0});
            m.tri(root0, root1, tip, FacetMesh::vary(wing, 0.2f, 0.2f), {0, -1, 0});
        }
        m.box({0, 0, 0.01f}, {0.05f, 0.04f, 0.26f}, 1, [](int face, int) { return FacetMesh::vary(Color{0.18f, 0.16f, 0.16f, 1}, 0.2f, float(face) / 5); });
        return m.done();
    }();
    return mesh;
}

GameObject& tree(GameObject& parent, float height) {
    GameObject& t = group(parent, "Tree");
    std::string key = "tree";
    put(key, height);
    coloured(t, "Crown", keptModel(key, [height] {
        FacetMesh m;
        // The seed is the height in tenths, so trees of 4.25 and 4.28 both use 42 and get the same
        // number of tiers and leaf tone, though each has its own mesh.
        conifer(m, {}, height, uint32_t(height * 10));
        return m.done();
    }));
    return t;
}

GameObject& flag(GameObject& parent, Color cloth) {
    GameObject& f = group(parent, "Flag");
    part(f, "Pole", Mesh::cylinder(0.03f, 3.0f, 6), kStone, {0, 1.5f, 0});
    // The cloth reaches from x = 0.02 to 0.82 and the pole's radius is 0.03, so they touch.
    part(f, "Cloth", Mesh::box({0.8f, 0.5f, 0.02f}), cloth, {0.42f, 2.7f, 0});
    return f;
}

// ---- people and the gun ----

namespace {

constexpr Color kBoot{0.20f, 0.14f, 0.10f, 1};
constexpr Color kBelt{0.30f, 0.20f, 0.12f, 1};
constexpr Color kEye{0.08f, 0.07f, 0.07f, 1};
constexpr Color kGunWood{0.48f, 0.30f, 0.16f, 1};
constexpr Color kLens{0.35f, 0.55f, 0.75f, 1};

// A limb from a to b: a four-sided prism, radius ra at a and rb at b.
void limb(FacetMesh& m, Vec3 a, Vec3 b, float ra, float rb, Color c) {
    const Vec3 axis = normalize(b - a);
    // For a limb close to upright the cross product with the y axis shrinks towards zero and gives
    // no usable direction, so the x axis stands in.
    const Vec3 side = std::fabs(axis.y) < 0.9f ? normalize(cross(axis, Vec3{0, 1, 0})) : Vec3{1, 0, 0};
    const Vec3 up = cross(side, axis);
    Vec3 pa[4], pb[4], dir[4];
    for (int k = 0; k < 4; ++k) {
        const float ang = 1.5708f * float(k) + 0.785f;
        dir[k] = side * std::cos(ang) + up * std::sin(ang);
        pa[k] = a + dir[k] * ra;
        pb[k] = b + dir[k] * rb;
    }
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        m.quad(pa[k], pa[n], pb[n], pb[k], FacetMesh::vary(c, 0.06f, float(k) / 3), dir[k] + dir[n]);
    }
    m.quad(pb[0], pb[1], pb[2], pb[3], c, axis);
    m.quad(pa[0], pa[1], pa[2], pa[3], c, axis * -1.0f);
}

// A low-poly ball, each facet coloured by `shade(direction)`.
template <class Shade>
void ball(FacetMesh& m, Vec3 centre, Vec3 radii, int rings, int segments, Shade shade) {
    auto at = [&](int r, int s) {
        const float t = 3.14159265f * float(r) / float(rings), p = kTurn * float(s) / float(segments);
        return Vec3{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
    };
    auto place = [&](Vec3 d) { return centre + Vec3{d.x * radii.x, d.y * radii.y, d.z * radii.z}; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            const Vec3 mid = normalize(a + b + c + d);
            const Color col = shade(mid);
            // At the top pole a and b are one point and at the bottom c and d are, so each end
            // ring draws only the triangle that has an area.
            if (r > 0) m.tri(place(a), place(b), place(c), col, mid);
            if (r < rings - 1) m.tri(place(a), place(c), place(d), col, mid);
        }
}

// A box given by its corners' centre and size, in one colour.
void block(FacetMesh& m, Vec3 centre, Vec3 size, Color c) {
    m.box(centre, size, 1, [c](int face, int) { return FacetMesh::vary(c, 0.08f, float(face) / 5); });
}

}  // namespace

GameObject& gun(GameObject& parent) {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        // Receiver, barrel with its muzzle, wooden stock and fore-end, grip,
        // magazine, and a scope on two rings.
        block(m, {0, 0.0f, 0.0f}, {0.055f, 0.075f, 0.30f}, kGunMetal);
        limb(m, {0, 0.015f, 0.15f}, {0, 0.015f, 0.52f}, 0.016f, 0.013f, kGunMetal);
        limb(m, {0, 0.015f, 0.50f}, {0, 0.015f, 0.55f}, 0.022f, 0.022f, Color{0.10f, 0.10f, 0.11f, 1});
        limb(m, {0, -0.02f, 0.12f}, {0, -0.01f, 0.38f}, 0.032f, 0.026f, kGunWood);
        limb(m, {0, -0.005f, -0.14f}, {0, -0.05f, -0.40f}, 0.03f, 0.05f, kGunWood);
        block(m, {0, -0.06f, -0.43f}, {0.05f, 0.14f, 0.04f}, kDarkWood);
        limb(m, {0, -0.03f, -0.06f}, {0, -0.13f, -0.1f}, 0.022f, 0.02f, kDarkWood);
        limb(m, {0, -0.035f, 0.05f}, {0, -0.12f, 0.07f}, 0.02f, 0.016f, kGunMetal);
        limb(m, {0, 0.085f, -0.10f}, {0, 0.085f, 0.17f}, 0.024f, 0.024f, Color{0.12f, 0.12f, 0.13f, 1});
        limb(m, {0, 0.085f, 0.15f}, {0, 0.085f, 0.22f}, 0.032f, 0.034f, Color{0.12f, 0.12f, 0.13f, 1});
        limb(m, {0, 0.085f, -0.13f}, {0, 0.085f, -0.09f}, 0.029f, 0.026f, Color{0.12f, 0.12f, 0.13f, 1});
        // The lens lies 0.0001 in front of the scope's end at 0.22; in the same plane the two
        // would flicker.
        m.quad({-0.022f, 0.063f, 0.2201f}, {0.022f, 0.063f, 0.2201f}, {0.022f, 0.107f, 0.2201f}, {-0.022f, 0.107f, 0.2201f},
               kLens, {0, 0, 1});
        for (float z : {-0.05f, 0.12f}) block(m, {0, 0.055f, z}, {0.03f, 0.04f, 0.02f}, kGunMetal);
        return m.done();
    }();
    GameObject& g = group(parent, "Gun");
    coloured(g, "Body", mesh);
    return g;
}

GameObject& heldGun(GameObject& parent, const Look& look, Vec3 at, Vec3 euler, Vec3 shoulderShift) {
    GameObject& g = gun(parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalEulerAngles(euler);
    // The arms hang under the gun, so they follow it when it moves. Their shoulder ends were
    // worked out for this at and euler, and a new pose needs a new mesh from heldGunArms.
    coloured(g, "Arms", heldGunArms(look, at, euler, shoulderShift));
    return g;
}

std::shared_ptr<const Mesh> heldGunArms(const Look& look, Vec3 at, Vec3 euler, Vec3 shoulderShift) {
    // Takes the shoulders from the holder's space into the gun's by undoing first the shift and
    // then the turn. With no turn the result is just the shoulder minus at. The gun's scale is
    // left out, so it has to stay 1.
    const fh::Quat back = fh::Quat::euler(euler).inverse();
    return armsModel(look.shirt, back * (kRightShoulder + shoulderShift - at), back * (kLeftShoulder + shoulderShift - at));
}

GameObject& arms(GameObject& gun, Color shirt, Vec3 rightShoulder, Vec3 leftShoulder) {
    return coloured(gun, "Arms", armsModel(shirt, rightShoulder, leftShoulder));
}

// Both shoulders are in the gun's space. The hands stay put and only the shoulder ends vary, so
// each new pair of shoulders is a new key and a new kept mesh.
std::shared_ptr<const Mesh> armsModel(Color shirt, Vec3 rightShoulder, Vec3 leftShoulder) {
    std::string key = "arms";
    put(key, shirt);
    put(key, rightShoulder);
    put(key, leftShoulder);
    return keptModel(key, [&] {
        FacetMesh m;
        // The right hand on the grip, the left under the fore-end; elbows out and down.
        const Vec3 rightHand{0.0f, -0.09f, -0.08f}, leftHand{-0.005f, -0.045f, 0.27f};
        auto elbow = [](Vec3 shoulder, Vec3 hand, float out) {
            // Halfway along the arm, then 0.13 down and a little to the side: +x for the right arm
            // and -x for the left.
            Vec3 e = (shoulder + hand) * 0.5f;
            e.y -= 0.13f;
            e.x += out;
            return e;
        };
        const Vec3 re = elbow(rightShoulder, rightHand, 0.07f), le = elbow(leftShoulder, leftHand, -0.04f);
        limb(m, rightShoulder, re, 0.055f, 0.045f, shirt);
        limb(m, re, rightHand, 0.045f, 0.036f, shirt);
        limb(m, leftShoulder, le, 0.055f, 0.045f, shirt);
        limb(m, le, leftHand, 0.045f, 0.036f, shirt);
        for (Vec3 h : {rightHand, leftHand}) ball(m, h, {0.038f, 0.035f, 0.045f}, 3, 6, [](Vec3) { return kSkin; });
        return m.done();
    });
}

GameObject& person(GameObject& parent, const Look& look) {
    GameObject& p = group(parent, "Person");
    const PersonModel model = personModel(look);
    coloured(p, "Legs", model.legs);
    // The heights fit together: the torso's lower edge is at 1.18 - 0.26 = 0.92, the hips of the
    // legs, and its neck reaches 1.55, inside the head, whose lowest point is 1.62 - 0.125 =
    // 1.495.
    coloured(p, "Torso", model.torso, {0, 1.18f, 0});
    coloured(p, "Head", model.head, {0, 1.62f, 0});
    return p;
}

PersonModel personModel(const Look& look) {
    PersonModel model;
    // Each part is keyed only by the inputs it uses, so two people with the same trousers share
    // their legs whatever else they wear. An input added to one of the builders below has to go
    // into that part's key as well.
    std::string legsKey = "legs", torsoKey = "torso", headKey = "head";
    put(legsKey, look.trousers);
    put(torsoKey, look.shirt);
    put(headKey, look.hair);
    put(headKey, look.hat);
    put(headKey, char(look.wideHat));
    put(headKey, char(look.beard));
    model.legs = keptModel(legsKey, [&] {
        // A stance: feet apart, the left a little forward, knees soft.
        FacetMesh legs;
        for (int s : {-1, 1}) {
            const Vec3 hip{s * 0.1f, 0.92f, 0}, foot{s * 0.16f, 0.09f, s < 0 ? 0.12f : -0.08f};
            const Vec3 knee = (hip + foot) * 0.5f + Vec3{s * 0.01f, 0, 0.04f};
            limb(legs, hip, knee, 0.085f, 0.07f, look.trousers);
            limb(legs, knee, foot, 0.07f, 0.055f, look.trousers);
            // Centred 0.045 below the ankle at 0.09 and 0.09 high, so the sole is at exactly 0.
            // The shift in z lets the toes point forward.
            block(legs, foot + Vec3{0, -0.045f, 0.05f}, {0.11f, 0.09f, 0.26f}, kBoot);
        }
        return legs.done();
    });
    model.torso = keptModel(torsoKey, [&] {
        // The torso tapers from the shoulders to the waist; a belt, a neck.
        FacetMesh torso;
        const float y0 = -0.26f, y1 = 0.28f;
        const Vec3 lo[4] = {{-0.17f, y0, -0.1f}, {0.17f, y0, -0.1f}, {0.17f, y0, 0.11f}, {-0.17f, y0, 0.11f}};
        const Vec3 hi[4] = {{-0.22f, y1, -0.11f}, {0.22f, y1, -0.11f}, {0.22f, y1, 0.12f}, {-0.22f, y1, 0.12f}};
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            // The middle of the side gives its way out from the torso's axis. The y part is
            // dropped below, so the slight taper does not tilt the shading.
            const Vec3 out = (lo[k] + lo[n] + hi[k] + hi[n]) * 0.25f;
            torso.quad(lo[k], lo[n], hi[n], hi[k], FacetMesh::vary(look.shirt, 0.05f, float(k) / 3), Vec3{out.x, 0, out.z});
        }
        torso.quad(hi[0], hi[1], hi[2], hi[3], FacetMesh::vary(look.shirt, 0.1f, 0.7f), {0, 1, 0});
        torso.quad(lo[0], lo[1], lo[2], lo[3], look.shirt, {0, -1, 0});
        block(torso, {0, y0 + 0.02f, 0.005f}, {0.36f, 0.06f, 0.23f}, kBelt);
        for (int s : {-1, 1}) ball(torso, {s * 0.2f, y1 - 0.02f, 0}, {0.07f, 0.06f, 0.08f}, 3, 6, [&](Vec3) { return look.shirt; });
        limb(torso, {0, y1 - 0.02f, 0}, {0, y1 + 0.09f, 0.01f}, 0.05f, 0.045f, kSkin);
        return torso.done();
    });
    model.head = keptModel(headKey, [&] {
        // The head: skin, eyes, a nose, hair or a beard, and a hat.
        FacetMesh head;
        const Color hair = look.hair;
        const bool beard = look.beard;
        ball(head, {}, {0.105f, 0.125f, 0.11f}, 5, 8, [&](Vec3 d) {
            // The face looks towards +z: hair covers the crown and the back, and the beard test
            // after it colours the lower front.
            if (d.y > 0.55f || (d.z < -0.3f && d.y > -0.3f)) return hair;
            if (beard && d.y < -0.2f && d.z > -0.2f) return hair;
            return kSkin;
        });
        for (int s : {-1, 1}) block(head, {s * 0.04f, 0.02f, 0.098f}, {0.025f, 0.03f, 0.012f}, kEye);
        block(head, {0, -0.02f, 0.11f}, {0.03f, 0.045f, 0.03f}, FacetMesh::vary(kSkin, 0.1f, 0.2f));
        block(head, {0, -0.065f, 0.098f}, {0.05f, 0.012f, 0.012f}, Color{0.45f, 0.22f, 0.2f, 1});
        if (look.wideHat) {
            head.cone({0, 0.1f, 0}, 0.2f, {0, 0.13f, 0}, 8, look.hat, 3);
            cap(head, 8, 0.2f, 0.1f, -1, FacetMesh::vary(look.hat, 0.2f, 0.1f), 0);
            // The crown starts 0.01 below the brim's underside and passes up through it, so no gap
            // opens between the two.
            limb(head, {0, 0.09f, 0}, {0, 0.2f, 0}, 0.09f, 0.075f, look.hat);
        } else {
            // Facets in the lowest part of the cap take the hair colour, so hair seems to show
            // under its rim.
            ball(head, {0, 0.07f, 0}, {0.112f, 0.07f, 0.118f}, 3, 8, [&](Vec3 d) { return d.y > -0.4f ? look.hat : hair; });
            block(head, {0, 0.075f, 0.13f}, {0.16f, 0.018f, 0.1f}, FacetMesh::vary(look.hat, 0.15f, 0.1f));
        }
        return head.done();
    });
    return model;
}

// ---- effects ----

namespace {

// A burst of spikes every way from the middle, so the flash needs no aim.
std::shared_ptr<const Mesh> flashStar() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        FacetMesh m;
        const Vec3 dirs[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                             {0.7f, 0.7f, 0.1f}, {-0.7f, -0.6f, 0.2f}, {0.6f, -0.7f, -0.2f}, {-0.6f, 0.7f, -0.1f}};
        int k = 0;
        for (Vec3 d : dirs) {
            // Spikes are 0.08 to 0.15 long, each with its own length, and take the two flame
            // colours in turn through k.
            const float len = 0.08f + 0.07f * FacetMesh::hash(k, 0, 101);
            const Vec3 n = normalize(d);
            const Vec3 side = std::fabs(n.y) < 0.9f ? normalize(cross(n, Vec3{0, 1, 0})) : Vec3{1, 0, 0};
            const Vec3 up = cross(side, n);
            for (int s = 0; s < 3; ++s) {
                const float a0 = kTurn * float(s) / 3, a1 = kTurn * float(s + 1) / 3;
                const Vec3 p0 = (side * std::cos(a0) + up * std::sin(a0)) * 0.022f;
                const Vec3 p1 = (side * std::cos(a1) + up * std::sin(a1)) * 0.022f;
                m.tri(p0, p1, n * len, k % 2 ? kFlame : kFlameCore, (p0 + p1) * 0.5f + n * 0.01f);
            }
            ++k;
        }
        // The ball's radius of 0.035 covers the open feet of the spikes, which are 0.022 from the
        // middle.
        ball(m, {}, {0.035f, 0.035f, 0.035f}, 3, 6, [](Vec3) { return Color{1, 0.98f, 0.85f, 1}; });
        return m.done();
    }();
    return mesh;
}

}  // namespace

GameObject& muzzleFlash(GameObject& parent) {
    GameObject& core = group(parent, "Core");
    // The pointer needs no test, since part has just added the renderer. Flash and glow are unlit
    // because they are light themselves and must not darken in shade.
    coloured(core, "Star", flashStar()).getComponent<fh::MeshRenderer>()->unlit = true;
    // The glow round it, see-through.
    GameObject& glow = part(core, "Glow", Mesh::sphere(0.11f, 5, 8), Color{1, 0.82f, 0.4f, 0.45f});
    glow.getComponent<fh::MeshRenderer>()->unlit = true;
    return core;
}

GameObject& bulletBall(GameObject& parent) {
    GameObject& b = part(parent, "Tracer", Mesh::sphere(0.012f, 3, 6), Color{1, 0.95f, 0.7f, 1});
    b.getComponent<fh::MeshRenderer>()->unlit = true;
    return b;
}

GameObject& holeMark(GameObject& parent) {
    // A dark dent, round from every side, for the ground and the backstop alike.
    return part(parent, "Hole", Mesh::sphere(0.03f, 3, 6), Color{0.06f, 0.05f, 0.05f, 1}, {}, {}, {1, 0.5f, 1});
}

GameObject& crosshairDot(GameObject& parent) {
    GameObject& d = part(parent, "Dot", Mesh::sphere(0.02f, 4, 6), Color{1, 0.1f, 0.1f, 1});
    d.getComponent<fh::MeshRenderer>()->unlit = true;
    return d;
}

}  // namespace meshes
