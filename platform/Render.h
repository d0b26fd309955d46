// What the windowed game draws, as data both backends share (the headless one
// ignores it): cameras, procedural meshes with a material colour, lights, the
// sky and ambient light, and simple effects.
//
// The camera that is shown is the one drawn: of the cameras active in
// hierarchy, the one with the highest depth (ties: the later in scene order).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fh {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;  // triangles
    // A colour per vertex, multiplied with the renderer's colour (none: white),
    // so one mesh can carry the facets of a whole tree line or a striped melon.
    std::vector<Color> colors;
    // Closed and filling its bounding box (box() makes such meshes): seen from
    // outside, its faces cover its box's whole outline.
    bool fillsBox = false;

    // Procedural low-poly shapes, centred on the origin.
    static std::shared_ptr<const Mesh> box(Vec3 size);
    static std::shared_ptr<const Mesh> sphere(float radius, int rings = 8, int segments = 12);
    static std::shared_ptr<const Mesh> cylinder(float radius, float height, int segments = 12);
    static std::shared_ptr<const Mesh> capsule(float radius, float height, int segments = 12);
    static std::shared_ptr<const Mesh> plane(float width, float depth);  // facing +y
    static std::shared_ptr<const Mesh> cone(float radius, float height, int segments = 12);
};

class MeshRenderer : public Component {
    FH_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<const Mesh> mesh;
    Color color = Color::white();
    bool unlit = false;  // glows at full colour (flashes, tracers)
    bool enabled = true;
};

class Camera : public Component {
    FH_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 500;
    int depth = 0;
    Color background{0.45f, 0.62f, 0.85f, 1};
    bool enabled = true;
    // How far above the screen's middle the view's centre stands, as a share
    // of the screen's height (a shifted lens: the view keeps its field and
    // lifts what it looks at clear of a band along the bottom).
    float lensShift = 0;

    // The camera drawn this frame, or nullptr.
    static Camera* shown();
    // Where a world point lies in this camera's view on the current screen:
    // x and y 0..1 from the bottom left, z its distance along the view (not
    // above nearClip: behind the camera).
    Vec3 worldToViewportPoint(Vec3 world) const;
};

class Light : public Component {
    FH_COMPONENT(Light)
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;  // a directional light shines along forward
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  // point lights
};

// A burst of particles (confetti, sparks, dust): emitted on play(), each with a
// random direction in a cone around the object's up axis; they fall with
// `gravity` and fade over their lifetime.
class ParticleEffect : public Component {
    FH_COMPONENT(ParticleEffect)
public:
    std::vector<Color> colors{Color::white()};
    int count = 30;
    float lifetime = 1.5f;
    float speed = 3;
    float size = 0.05f;
    float spreadDegrees = 45;
    float gravity = 4;
    bool playOnAwake = true;
    bool loop = false;

    void play();
    void awake() override;
    void update() override;

    struct Particle {
        Vec3 position, velocity;
        Color color;
        float age = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emit();
    std::vector<Particle> particles_;
    float sinceEmit_ = 0;
    bool playing_ = false;
    // Own generator: effects never shift the game's random draws.
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

// The sky material's exposure, the sky's colours and the ambient light, of the
// running Engine (a new one starts from the defaults).
class RenderSettings {
public:
    static float skyExposure();
    static void setSkyExposure(float e);
    static Color ambientColor();
    static void setAmbientColor(Color c);
    // Scales the ambient colour where it lights a surface (1 by default).
    static float ambientIntensity();
    static void setAmbientIntensity(float k);
    static Color skyTopColor();
    static Color skyHorizonColor();
    static void setSkyColors(Color top, Color horizon);
};

}  // namespace fh
