// Draws the 3D view of the world through the shown camera: the sky, every
// shown MeshRenderer and the particles of every ParticleEffect (or, while a
// cutaway plays, the stills of its frame through its view). What is shown
// is collected first (no GL calls), then drawn; only within the pixels the
// interface leaves open, when it covers the rest with opaque shapes.
//
// Meshes whose box lies wholly outside the camera's view are skipped.
// Draw calls stay few whatever the scene holds: every shown mesh is moved to
// the world and lit on the CPU into one vertex buffer each frame (no
// allocation once it has grown), then drawn in two calls: the solid ones, and
// the see-through ones (colour alpha below 1) back to front without writing
// depth. The sky is the clear colour below the horizon and its gradient
// above it, drawn first with no depth test (the solid meshes paint over it;
// the camera's background colour is never seen). Where solid boxes hide the
// sky from some height down to the horizon, the sky is scissored off in the
// columns they cover; particles one instanced call.
//
// Lighting, per vertex, and each triangle takes the colour of its last vertex
// (faceted, the low-poly look; nothing to interpolate per pixel): ambient colour + the sun (the first shown directional
// light, colour x intensity, shining along its forward) + up to four point
// lights (colour x intensity, fading to nothing at their range). Unlit meshes
// glow at their colour. Meshes are front-facing clockwise as seen by the
// camera (the layer's left-handed axes); back faces are culled. Triangles
// whose indices run past the mesh's vertices are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/windowed/Gl.h"
#include "platform/windowed/Look.h"
#include "platform/windowed/SampleCounter.h"
#include "platform/windowed/ShadowMap.h"
#include "platform/windowed/ViewTarget.h"
#include "platform/windowed/UiLayout.h"

namespace fh {

class World;
class GameObject;
class Camera;
class Light;
class Still;
struct Mesh;
struct CutawayFrame;

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current context; false when a program does not build.
    bool init(bool es);
    // Finds the shown camera, lights, meshes and particles of `world`.
    void collectShown(const World& world);
    // Or takes a cutaway's frame: its stills through its view.
    void collectCutaway(const CutawayFrame& frame);
    // Draws what collectShown() found into the bound framebuffer of w x h
    // pixels (the camera's aspect follows it), clearing all of it but drawing
    // only within `open` (pixels, y down): what lies outside is painted over.
    // Without a shown camera it clears to black.
    void draw(int w, int h, const ScreenRect& open);
    int drawCalls() const { return drawCalls_; }
    // Counts the samples of the shadow map's and the view's draws into
    // `counter` (nullptr: none) from the next draw() on.
    void countWith(SampleCounter* counter) { counter_ = counter; }
    // Full by default; Plain for a weak device and for measuring what the rest costs.
    void setLook(Look look) { look_ = look; }
    Look look() const { return look_; }
    // How the edges of the 3D view are smoothed (Automatic: 4x multisampling
    // where the GL has it, else a filter).
    void setAntialias(Antialias mode) { target_.setMode(mode); }
    // How the last view was smoothed, and the samples a pixel of it had.
    Antialias antialiasUsed() const { return target_.used(); }
    int samples() const { return target_.samples(); }
    // Meshes drawn by the last draw(): those whose box reaches into the view.
    int meshesDrawn() const { return meshesDrawn_; }
    // The camera drawn by the last draw() (nullptr when none was shown).
    const Camera* lastCamera() const { return camera_; }
    // Where a world point lay in the last drawn view, in pixels from the top
    // left; false when no camera was drawn or the point was behind it.
    bool toScreen(Vec3 world, float& x, float& y) const;

private:
    struct Item {
        const Mesh* mesh = nullptr;
        float model[16];
        Color color;
        bool unlit = false;
        bool inView = true;  // else drawn only into the shadow map
        bool casts = false;  // into the shadow map
        float distance = 0;  // squared, from the camera
    };
    // The full look's light of a frame, linear.
    struct Light3 {
        Vec3 sunDir;       // towards the sun
        Color sun;         // colour x intensity
        Color sky, ground;  // the hemisphere's ambient, from above and from below
    };
    struct PointLight {
        Vec3 position;
        float range;
        Color color;
    };
    struct Vertex {
        float x, y, z;
        uint8_t r, g, b, a;
    };
    struct LitVertex {
        float x, y, z;
        uint8_t base[4];  // sqrt(light / 2) of all but the sun, and alpha
        uint8_t sun[4];   // sqrt(light / 2) of the sun where it is not in shadow
        int8_t normal[4];
    };
    struct ParticleInstance {
        float x, y, z, size;
        float r, g, b, a;
    };

    void clearShown();
    void collect(const GameObject& obj);
    void collectStill(const Still& still);
    void bake(const Item& item, Vec3 sunDir, Color sun, Color ambient);
    void bakeLit(const Item& item, const Light3& light);
    void upload();
    // The casters' triangles: [0, inViewEnd) and [othersFrom, othersEnd).
    void drawShadows(size_t inViewEnd, size_t othersFrom, size_t othersEnd);
    void findOccluders(const float* viewProj, int w, int h);
    void drawSky(Quat camRot, float fov, float shift, int w, int h, Color top, Color horizon, float exposure, bool full);
    void release();

    ViewTarget target_;
    SampleCounter* counter_ = nullptr;
    GLuint meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    GLint meshViewProj_ = -1;
    Look look_ = Look::Full;
    ShadowMap shadow_;
    bool shadowsDrawn_ = false;  // this frame
    GLuint litProgram_ = 0, skyFullProgram_ = 0;
    struct {
        GLint viewProj, shadow, eye, normalOffset, shadowMap, shadowTexel, fogColor, fog;
    } lu_{};
    struct {
        GLint forward, right, up, top, horizon, exposure, sunDir, sunColor;
    } sfu_{};
    GLuint litVao_ = 0;
    struct {
        GLint forward, right, up, top, horizon, exposure;
    } su_{};
    struct {
        GLint viewProj, right, up;
    } pu_{};
    static constexpr int kSkyCells = 12;  // the sky grid's rows and columns
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    std::vector<uint16_t> skyCells_;  // indices of the cells drawn this frame
    // The screen outline (pixels, y down, a convex polygon) of a solid box
    // drawn this frame: the sky it hides need not be shaded.
    struct Outline {
        float x[8], y[8];
        int n = 0;
    };
    std::vector<Outline> occluders_;
    struct {
        int x, y, w, h;  // GL's scissor box: y up
    } scissor_{};
    GLuint batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
    size_t particleCapacity_ = 0;

    std::vector<Item> solid_, seeThrough_;
    std::vector<PointLight> points_;
    std::vector<Vertex> vertices_;
    std::vector<LitVertex> litVertices_;
    std::vector<uint32_t> indices_;
    std::vector<ParticleInstance> particles_;
    const Camera* camera_ = nullptr;
    // Where the view is drawn from: the shown camera's, or a cutaway's.
    struct Eye {
        Vec3 position;
        Quat rotation;
        float fieldOfView = 60, nearClip = 0.05f, farClip = 500;
        float lensShift = 0;  // Camera::lensShift
    };
    Eye eye_;
    bool hasEye_ = false;
    Vec3 sunForward_;
    Color sunColour_;  // colour x intensity
    bool hasSun_ = false;
    std::vector<std::shared_ptr<const Mesh>> keep_;
    float viewProj_[16] = {};  // of the last drawn view, with its size
    int viewW_ = 0, viewH_ = 0;
    const Light* sun_ = nullptr;
    int drawCalls_ = 0;
    int meshesDrawn_ = 0;
};

}  // namespace fh
