// Render data: procedural meshes, the shown camera, particle bursts and the
// sky and ambient settings.
//
// [SECTION] meshes
// [SECTION] cameras
// [SECTION] particles
// [SECTION] render settings
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/EngineState.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace fh {

// [SECTION] meshes

namespace {

constexpr float kPi = 3.14159265358979f;

// Positions and normals grow together in vertex(), so one index names the same vertex in both
// lists. Corners that need different normals are added as separate vertices.
struct MeshBuilder {
    Mesh m;
    uint32_t vertex(Vec3 p, Vec3 n) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        return uint32_t(m.positions.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // A quad a-b-c-d counter-clockwise seen from its front, with one normal.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Two triangles, a-b-c and a-c-d, share these four vertices. Since quads share none
        // between them, a box comes to 24 vertices and 36 indices and its edges stay hard.
        uint32_t i = vertex(a, n), j = vertex(b, n), k = vertex(c, n), l = vertex(d, n);
        tri(i, j, k);
        tri(i, k, l);
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing, int segments) {
        Vec3 n{0, facing, 0};
        uint32_t centre = vertex({0, y, 0}, n);
        uint32_t first = uint32_t(m.positions.size());
        // The rim gets segments + 1 vertices, the last repeating the first at a full turn, so the
        // loop below can take a + 1 without wrapping. 12 segments give 14 vertices with the
        // centre, and 12 triangles.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = first + uint32_t(s), b = a + 1;
            // The angle runs from +x towards +z, which is clockwise seen from above, so an upward
            // disc has to take its rim vertices in reverse to keep its front on the side of its
            // normal.
            if (facing > 0)
                tri(centre, b, a);
            else
                tri(centre, a, b);
        }
    }
    // Moves the mesh out of the builder, so this comes last and once; flags such as fillsBox must
    // be set before it.
    std::shared_ptr<const Mesh> done() { return std::make_shared<const Mesh>(std::move(m)); }
};

// A ring strip between two heights, radius per end (a cone has 0 at the top).
void side(MeshBuilder& b, float r0, float y0, float r1, float y1, int segments) {
    // The normal's rise for a slanted side: r0 = 1, r1 = 0 over a height of 2 gives 0.5, and (1,
    // 0.5) is square to the side's direction (-1, 2). The floor on the divisor covers a capsule
    // without a straight part, where both heights are equal.
    const float slope = (r0 - r1) / std::fmax(1e-6f, y1 - y0);
    uint32_t first = uint32_t(b.m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        float c = std::cos(a), sn = std::sin(a);
        Vec3 n = normalize({c, slope, sn});
        b.vertex({r0 * c, y0, r0 * sn}, n);
        b.vertex({r1 * c, y1, r1 * sn}, n);
    }
    for (int s = 0; s < segments; ++s) {
        // Lower and upper vertices alternate, so segment s starts at offset 2s: for s = 2 the
        // corners are 4 (lower), 5 (upper), 6 and 7. At a cone's tip i + 1 and i + 3 coincide and
        // the second triangle has no area.
        uint32_t i = first + uint32_t(2 * s);
        b.tri(i, i + 1, i + 2);
        b.tri(i + 1, i + 3, i + 2);
    }
}

// A latitude band of a sphere of `radius` centred at height cy, between polar angles.
void sphereBand(MeshBuilder& b, float radius, float cy, float theta0, float theta1, int rings, int segments) {
    uint32_t first = uint32_t(b.m.positions.size());
    for (int r = 0; r <= rings; ++r) {
        // The polar angle starts at +y: 0 is the top, pi / 2 the equator, pi the bottom.
        float th = theta0 + (theta1 - theta0) * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float ph = 2 * kPi * float(s) / float(segments);
            Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            b.vertex(Vec3{0, cy, 0} + n * radius, n);
        }
    }
    // A row holds one vertex more than there are segments because the seam is repeated. A sphere
    // of 8 rings and 12 segments has 9 rows of 13, 117 vertices.
    const uint32_t row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t i = first + uint32_t(r) * row + uint32_t(s);
            b.tri(i, i + 1, i + row);
            b.tri(i + 1, i + row + 1, i + row);
        }
}

}  // namespace

namespace {

std::shared_ptr<const Mesh> makeBox(Vec3 size) {
    MeshBuilder b;
    const Vec3 h = size * 0.5f;
    b.quad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    b.quad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    b.quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    b.quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    b.quad({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    b.quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    b.m.fillsBox = true;
    return b.done();
}

std::shared_ptr<const Mesh> makeSphere(float radius, int rings, int segments) {
    MeshBuilder b;
    // With a single ring both rows would sit on the poles and the sphere would collapse to a line,
    // hence at least 2 rings; fewer than 3 segments enclose no volume.
    sphereBand(b, radius, 0, 0, kPi, std::max(2, rings), std::max(3, segments));
    return b.done();
}

std::shared_ptr<const Mesh> makeCylinder(float radius, float height, int segments) {
    MeshBuilder b;
    // Raised to 3 once, before use, so the side and both discs divide the circle alike and their
    // rims meet.
    segments = std::max(3, segments);
    side(b, radius, -height / 2, radius, height / 2, segments);
    b.disc(radius, height / 2, 1, segments);
    b.disc(radius, -height / 2, -1, segments);
    return b.done();
}

std::shared_ptr<const Mesh> makeCapsule(float radius, float height, int segments) {
    MeshBuilder b;
    segments = std::max(3, segments);
    // The height includes both caps, and body is half of the straight part: height 2 and radius
    // 0.5 give 0.5, with the caps reaching 1 and -1. A height below twice the radius leaves body
    // at 0 and the shape becomes a sphere.
    const float body = std::fmax(0.0f, height - 2 * radius) / 2;
    const int rings = std::max(2, segments / 3);
    // The caps end at the equator, where their normals are level like those of the straight side,
    // so the shading runs on smoothly across the joins.
    sphereBand(b, radius, body, 0, kPi / 2, rings, segments);
    side(b, radius, -body, radius, body, segments);
    sphereBand(b, radius, -body, kPi / 2, kPi, rings, segments);
    return b.done();
}

std::shared_ptr<const Mesh> makePlane(float width, float depth) {
    MeshBuilder b;
    const float w = width / 2, d = depth / 2;
    b.quad({-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, {0, 1, 0});
    return b.done();
}

std::shared_ptr<const Mesh> makeCone(float radius, float height, int segments) {
    MeshBuilder b;
    segments = std::max(3, segments);
    // The upper radius of 0 closes the tip, so one disc at the base is enough.
    side(b, radius, -height / 2, 0, height / 2, segments);
    b.disc(radius, -height / 2, -1, segments);
    return b.done();
}

// A shape is made once for each size and kept: a mesh never changes once
// made, and a spawned target or opponent builds the meshes of the last one
// again (they were most of a spawn's instructions). The room is bounded: past
// it the kept ones are let go and made again as they are asked for.
enum class Shape { Box, Sphere, Cylinder, Capsule, Plane, Cone };

// A size's exact bits (the web build's standard library has no std::bit_cast).
uint32_t bitsOf(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// One map serves the six shapes, so the shape is part of the key: a cylinder and a cone of equal
// numbers must not meet. The counts are keyed as asked for, before the make functions raise them,
// so cylinders of 1 and 3 segments are two entries of equal content.
template <class Make>
std::shared_ptr<const Mesh> kept(Shape shape, float a, float b, float c, int i, int j, Make make) {
    using Key = std::tuple<Shape, uint32_t, uint32_t, uint32_t, int, int>;
    static std::mutex guard;  // the engine may be built on a thread of its own
    static std::map<Key, std::shared_ptr<const Mesh>> meshes;
    // Keys compare bits, not floats, which keeps the map's order valid even for a NaN; 0 and -0
    // count as two sizes.
    const Key key{shape, bitsOf(a), bitsOf(b), bitsOf(c), i, j};
    // Held while make() runs, so two threads asking for one size build it once. make() must not
    // call back into kept(), as this mutex cannot be locked twice by one thread.
    std::lock_guard lock(guard);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    // Reached on a miss alone: the 1025th size empties the map and becomes its one entry. Meshes
    // still held elsewhere live on through their shared pointers, so equal shapes may then exist
    // as two objects.
    if (meshes.size() >= 1024) meshes.clear();
    return meshes.emplace(key, make()).first->second;
}

}  // namespace

// The lambda may capture by reference here and in the functions below, because kept() runs it
// before returning and does not store it.
std::shared_ptr<const Mesh> Mesh::box(Vec3 size) {
    return kept(Shape::Box, size.x, size.y, size.z, 0, 0, [&] { return makeBox(size); });
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int rings, int segments) {
    return kept(Shape::Sphere, radius, 0, 0, rings, segments, [&] { return makeSphere(radius, rings, segments); });
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int segments) {
    return kept(Shape::Cylinder, radius, height, 0, segments, 0, [&] { return makeCylinder(radius, height, segments); });
}

std::shared_ptr<const Mesh> Mesh::capsule(float radius, float height, int segments) {
    return kept(Shape::Capsule, radius, height, 0, segments, 0, [&] { return makeCapsule(radius, height, segments); });
}

std::shared_ptr<const Mesh> Mesh::plane(float width, float depth) {
    return kept(Shape::Plane, width, depth, 0, 0, 0, [&] { return makePlane(width, depth); });
}

std::shared_ptr<const Mesh> Mesh::cone(float radius, float height, int segments) {
    return kept(Shape::Cone, radius, height, 0, segments, 0, [&] { return makeCone(radius, height, segments); });
}

// [SECTION] cameras

Camera* Camera::shown() {
    // Tested before current() is touched, so this may be called with no engine running.
    if (!Engine::exists()) return nullptr;
    Camera* best = nullptr;
    for (Component* c : Engine::current().world().componentsOfClassNow(kClassName)) {
        auto* cam = static_cast<Camera*>(c);
        // The result can be nullptr even when the world has cameras: disabled ones, those inactive
        // in the hierarchy and those on objects being removed are passed over.
        if (!cam->enabled || !cam->gameObject().activeInHierarchy() || World::removing(cam->gameObject())) continue;
        // The >= gives a tie to the later camera: depths 1, 0, 1 pick the third.
        if (!best || cam->depth >= best->depth) best = cam;
    }
    return best;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = gameObject().transform();
    const Quat q = t.rotation();
    const Vec3 d = world - t.position();
    // The depth along the view's axis, not the straight distance to the point; the perspective
    // divide below needs the former.
    const float z = dot(d, q * Vec3::forward());
    // Such a point has no useful place on the screen, so the centre is returned and callers must
    // test z before using x and y. With a nearClip of 0 or more this also keeps the divisions
    // below from a zero or negative z.
    if (z <= nearClip) return {0.5f, 0.5f, z};
    const float aspect = Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 16.0f / 9.0f;
    // Half the view's height and width at distance 1: 60 degrees give ty = 0.577, and at 16:9 tx =
    // 1.026. The clamp keeps the tangent finite and above zero.
    const float ty = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad / 2), tx = ty * aspect;
    // nx and ny run from -1 to 1 across the screen, 2 units for its full height, hence the doubled
    // lensShift: a shift of 0.1 puts a point straight ahead at ny = 0.2, which is y = 0.6. Points
    // outside the view fall outside 0..1 and are not clamped.
    const float nx = dot(d, q * Vec3::right()) / z / tx, ny = dot(d, q * Vec3::up()) / z / ty + 2 * lensShift;
    return {(nx + 1) / 2, (ny + 1) / 2, z};
}

// [SECTION] particles

void ParticleEffect::emit() {
    // A SplitMix64 step. The top 24 bits over 2^24 give a value from 0 up to but not including 1;
    // a float holds 24 bits exactly, so no rounding can reach 1.
    auto next = [this] {
        uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return float((z ^ (z >> 31)) >> 40) / float(1ull << 24);
    };
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    // The angle is measured from the up axis to the cone's edge: 45 degrees let cosT run from 1
    // down to about 0.707. A cap's area grows with 1 - cos, so drawing the cosine evenly spreads
    // directions evenly; drawing the angle would crowd them at the axis.
    const float spread = spreadDegrees * kDegToRad;
    // Each particle draws its cosine, its turn and then, if there are colours, its colour.
    // Changing that order changes the bursts a given name produces.
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +y.
        const float cosT = 1 - next() * (1 - std::cos(spread));
        const float sinT = std::sqrt(std::fmax(0.0f, 1 - cosT * cosT));
        const float ph = 2 * kPi * next();
        const Vec3 dir = rot * Vec3{sinT * std::cos(ph), cosT, sinT * std::sin(ph)};
        Color c = colors.empty() ? Color::white() : colors[size_t(next() * float(colors.size())) % colors.size()];
        particles_.push_back({origin, dir * speed, c, 0});
    }
    // Restarts the clock that update() compares with lifetime for looping. Particles still alive
    // stay, so a second play() adds to them.
    sinceEmit_ = 0;
}

void ParticleEffect::play() {
    playing_ = true;
    emit();
}

void ParticleEffect::awake() {
    // Seeded from the object's name, so runs repeat exactly.
    for (unsigned char ch : gameObject().name) rng_ = (rng_ ^ ch) * 0x100000001B3ull;
    // After the seeding, since play() emits at once and draws from rng_.
    if (playOnAwake) play();
}

void ParticleEffect::update() {
    const float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step uses the new speed: rising at 3 with
        // gravity 4 and dt 0.1, it drops to 2.6 and the particle climbs 0.26.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    sinceEmit_ += dt;
    // Comes after the removal, so with an unchanged lifetime the old burst is gone when the next
    // starts, and new particles first move in the next update. Time past lifetime is dropped: at
    // 1.5 with steps of 0.4 a burst comes every 1.6 seconds.
    if (playing_ && loop && sinceEmit_ >= lifetime) emit();
}

// [SECTION] render settings

namespace {
// Returns a reference into the current engine's state, looked up anew at each call, so the setters
// write straight into it and no reference to an earlier engine is kept.
RenderState& sky() { return Engine::current().state().render; }
}  // namespace

float RenderSettings::skyExposure() { return sky().skyExposure; }
void RenderSettings::setSkyExposure(float e) { sky().skyExposure = e; }
Color RenderSettings::ambientColor() { return sky().ambient; }
void RenderSettings::setAmbientColor(Color c) { sky().ambient = c; }
float RenderSettings::ambientIntensity() { return sky().ambientIntensity; }
void RenderSettings::setAmbientIntensity(float k) { sky().ambientIntensity = k; }
Color RenderSettings::skyTopColor() { return sky().skyTop; }
Color RenderSettings::skyHorizonColor() { return sky().skyHorizon; }
void RenderSettings::setSkyColors(Color top, Color horizon) {
    sky().skyTop = top;
    sky().skyHorizon = horizon;
}

}  // namespace fh
