// Draws the 3D view of the world through the shown camera: every shown
// MeshRenderer (one vertex array per mesh, per-object uniforms), the sky
// behind them and the particles of every ParticleEffect in one instanced draw.
//
// The sky fills every pixel nothing else covers (Camera::background is not
// seen). Lighting, worked out per vertex: ambient colour + the sun (the first shown directional light,
// colour x intensity, shining along its forward) + up to four point lights.
// Unlit meshes glow at their colour. Colours with alpha below 1 are drawn
// after the solid ones, back to front, without writing depth.
// Meshes are front-facing clockwise as seen by the camera (the layer's
// left-handed axes); back faces are culled.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/windowed/Gl.h"

namespace fh {

class World;
class GameObject;
class Camera;
class Light;
struct Mesh;

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current context; false when a program does not build.
    bool init(bool es);
    // Draws into the bound framebuffer of w x h pixels (the camera's aspect
    // follows it). Without a shown camera it clears to black.
    void draw(const World& world, int w, int h);
    int drawCalls() const { return drawCalls_; }
    size_t cachedMeshes() const { return meshes_.size(); }
    // The camera drawn by the last draw() (nullptr when none was shown).
    const Camera* lastCamera() const { return camera_; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        bool used = false;
    };
    struct Item {
        const GpuMesh* mesh = nullptr;
        float model[16];
        float normal[9];
        Color color;
        bool unlit = false;
        float distance = 0;  // from the camera, for the see-through order
    };
    struct PointLight {
        Vec3 position;
        float range;
        Color color;
    };
    struct ParticleInstance {
        float x, y, z, size;
        float r, g, b, a;
    };

    void collect(const GameObject& obj);
    const GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh);
    void dropUnusedMeshes();
    void drawItems(const std::vector<Item>& items);
    void release();

    GLuint meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    struct {
        GLint viewProj, model, normal, color, unlit, sunDir, sunColor, ambient, pointPos, pointColor, pointCount;
    } mu_{};
    struct {
        GLint forward, right, up, top, horizon, exposure;
    } su_{};
    struct {
        GLint viewProj, right, up;
    } pu_{};
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    GLsizei skyIndexCount_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
    size_t particleCapacity_ = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<Item> solid_, seeThrough_;
    std::vector<PointLight> points_;
    std::vector<ParticleInstance> particles_;
    const Camera* camera_ = nullptr;
    const Light* sun_ = nullptr;
    int frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace fh
