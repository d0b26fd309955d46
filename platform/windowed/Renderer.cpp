// [SECTION] shaders
// [SECTION] matrices
// [SECTION] collecting what is shown
// [SECTION] drawing
#include "platform/windowed/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace fh {

// [SECTION] shaders

namespace {

// Lighting is worked out per vertex: on a software rasteriser the pixel work
// is the frame's cost, and the low-poly shapes look the same.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform float uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform int uPointCount;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormal * aNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, uSunDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - w.xyz;
        float dist = max(length(d), 1e-4);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * fall * fall * max(dot(n, d / dist), 0.0);
    }
    vColor = vec4(mix(uColor.rgb * light, uColor.rgb, uUnlit), uColor.a);
    gl_Position = uViewProj * w;
}
)";

const char* kColorFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A grid over the screen at the far plane, its colour worked out per vertex
// from the view ray: only pixels nothing else covered get the sky.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uExposure;
out vec4 vColor;
void main() {
    vec3 dir = normalize(uForward + uRight * aNdc.x + uUp * aNdc.y);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : uHorizon * 0.85;
    vColor = vec4(c * uExposure, 1.0);
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
void main() {
    vec3 p = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentre.w;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";


// [SECTION] matrices

struct Mat4 {
    float m[16];  // column-major
};

Mat4 mul(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// The inverse transpose of the upper 3x3 (normals under non-uniform scale).
void normalMatrix(const float* m, float* out) {
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    // Column-major inverse transpose = cofactor matrix / det.
    const float k = 1 / det;
    out[0] = A * k; out[1] = B * k; out[2] = C * k;
    out[3] = D * k; out[4] = E * k; out[5] = F * k;
    out[6] = G * k; out[7] = H * k; out[8] = I * k;
}

// The camera's view in GL's eye space (looking down -z): our axes are
// left-handed with +z forward, so forward maps to -z.
Mat4 viewMatrix(Vec3 p, Quat q) {
    const Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    Mat4 v{};
    v.m[0] = r.x; v.m[4] = r.y; v.m[8] = r.z; v.m[12] = -dot(r, p);
    v.m[1] = u.x; v.m[5] = u.y; v.m[9] = u.z; v.m[13] = -dot(u, p);
    v.m[2] = -f.x; v.m[6] = -f.y; v.m[10] = -f.z; v.m[14] = dot(f, p);
    v.m[15] = 1;
    return v;
}

Mat4 perspective(float fovYDeg, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    Mat4 p{};
    p.m[0] = t / aspect;
    p.m[5] = t;
    p.m[10] = (f + n) / (n - f);
    p.m[11] = -1;
    p.m[14] = 2 * f * n / (n - f);
    return p;
}

}  // namespace

Renderer::~Renderer() { release(); }

bool Renderer::init(bool es) {
    meshProgram_ = gl::program(kMeshVs, kColorFs, es);
    skyProgram_ = gl::program(kSkyVs, kColorFs, es);
    particleProgram_ = gl::program(kParticleVs, kColorFs, es);
    if (!meshProgram_ || !skyProgram_ || !particleProgram_) return false;
    auto u = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
    mu_ = {u(meshProgram_, "uViewProj"), u(meshProgram_, "uModel"),     u(meshProgram_, "uNormal"),
           u(meshProgram_, "uColor"),    u(meshProgram_, "uUnlit"),     u(meshProgram_, "uSunDir"),
           u(meshProgram_, "uSunColor"), u(meshProgram_, "uAmbient"),   u(meshProgram_, "uPointPos"),
           u(meshProgram_, "uPointColor"), u(meshProgram_, "uPointCount")};
    su_ = {u(skyProgram_, "uForward"), u(skyProgram_, "uRight"),   u(skyProgram_, "uUp"),
           u(skyProgram_, "uTop"),     u(skyProgram_, "uHorizon"), u(skyProgram_, "uExposure")};
    pu_ = {u(particleProgram_, "uViewProj"), u(particleProgram_, "uRight"), u(particleProgram_, "uUp")};

    // The sky grid: the gradient bends with the view, so a few rows and columns.
    constexpr int kCells = 12;
    std::vector<float> grid;
    std::vector<uint16_t> cells;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) grid.insert(grid.end(), {2.0f * x / kCells - 1, 2.0f * y / kCells - 1});
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            const uint16_t i = uint16_t(y * (kCells + 1) + x), up = uint16_t(i + kCells + 1);
            cells.insert(cells.end(), {i, up, uint16_t(i + 1), uint16_t(i + 1), up, uint16_t(up + 1)});
        }
    skyIndexCount_ = GLsizei(cells.size());
    gl::GenVertexArrays(1, &skyVao_);
    gl::BindVertexArray(skyVao_);
    gl::GenBuffers(1, &skyVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::GenBuffers(1, &skyIbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cells.size() * sizeof(uint16_t)), cells.data(), GL_STATIC_DRAW);

    static const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl::GenVertexArrays(1, &particleVao_);
    gl::BindVertexArray(particleVao_);
    gl::GenBuffers(1, &particleQuad_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::GenBuffers(1, &particleInstances_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(4 * sizeof(float)));
    gl::VertexAttribDivisor(2, 1);
    gl::BindVertexArray(0);
    return true;
}

void Renderer::release() {
    if (!gl::DeleteProgram) return;
    for (auto& [key, m] : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    if (meshProgram_) gl::DeleteProgram(meshProgram_);
    if (skyProgram_) gl::DeleteProgram(skyProgram_);
    if (particleProgram_) gl::DeleteProgram(particleProgram_);
    meshProgram_ = skyProgram_ = particleProgram_ = 0;
    if (skyVao_) gl::DeleteVertexArrays(1, &skyVao_);
    if (skyVbo_) gl::DeleteBuffers(1, &skyVbo_);
    if (skyIbo_) gl::DeleteBuffers(1, &skyIbo_);
    skyVbo_ = skyIbo_ = 0;
    if (particleVao_) gl::DeleteVertexArrays(1, &particleVao_);
    if (particleQuad_) gl::DeleteBuffers(1, &particleQuad_);
    if (particleInstances_) gl::DeleteBuffers(1, &particleInstances_);
    skyVao_ = particleVao_ = particleQuad_ = particleInstances_ = 0;
}

// [SECTION] collecting what is shown

const Renderer::GpuMesh* Renderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() == mesh) {
        it->second.used = true;
        return &it->second;
    }
    if (it != meshes_.end()) {
        // The address was reused by a new mesh: build it afresh.
        gl::DeleteVertexArrays(1, &it->second.vao);
        gl::DeleteBuffers(1, &it->second.vbo);
        gl::DeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    const size_t n = std::min(mesh->positions.size(), mesh->normals.size());
    if (n == 0 || mesh->indices.empty()) return nullptr;
    std::vector<float> interleaved(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh->positions[i], q = mesh->normals[i];
        float* v = &interleaved[i * 6];
        v[0] = p.x; v[1] = p.y; v[2] = p.z; v[3] = q.x; v[4] = q.y; v[5] = q.z;
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    if (indices.empty()) return nullptr;

    GpuMesh g;
    g.source = mesh;
    g.indexCount = GLsizei(indices.size());
    g.used = true;
    gl::GenVertexArrays(1, &g.vao);
    gl::BindVertexArray(g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                   GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    gl::GenBuffers(1, &g.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

void Renderer::dropUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used && it->second.source.expired()) {
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vbo);
            gl::DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void Renderer::collect(const GameObject& obj) {
    if (!obj.activeSelf() || World::removing(obj)) return;
    for (auto& c : obj.components()) {
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            if (!mr->enabled || !mr->mesh || mr->color.a <= 0) continue;
            const GpuMesh* g = gpuMesh(mr->mesh);
            if (!g) continue;
            Item item;
            item.mesh = g;
            obj.transform().worldMatrix(item.model);
            normalMatrix(item.model, item.normal);
            item.color = mr->color;
            item.unlit = mr->unlit;
            (mr->color.a < 1 ? seeThrough_ : solid_).push_back(item);
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
            if (cam->enabled && (!camera_ || cam->depth >= camera_->depth)) camera_ = cam;
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
            if (light->type == Light::Type::Directional) {
                if (!sun_) sun_ = light;
            } else if (points_.size() < 4) {
                const float k = light->intensity;
                points_.push_back({obj.transform().position(), std::max(0.01f, light->range),
                                   Color{light->color.r * k, light->color.g * k, light->color.b * k, 1}});
            }
        } else if (auto* fx = dynamic_cast<ParticleEffect*>(comp)) {
            for (auto& p : fx->particles()) {
                const float fade = fx->lifetime > 0 ? clamp01(1 - p.age / fx->lifetime) : 1;
                particles_.push_back({p.position.x, p.position.y, p.position.z, fx->size * 0.5f, p.color.r,
                                      p.color.g, p.color.b, p.color.a * fade});
            }
        }
    }
    for (auto& child : obj.children()) collect(*child);
}

// [SECTION] drawing

void Renderer::drawItems(const std::vector<Item>& items) {
    for (const Item& it : items) {
        gl::UniformMatrix4fv(mu_.model, 1, GL_FALSE, it.model);
        gl::UniformMatrix3fv(mu_.normal, 1, GL_FALSE, it.normal);
        gl::Uniform4f(mu_.color, it.color.r, it.color.g, it.color.b, std::min(1.0f, it.color.a));
        gl::Uniform1f(mu_.unlit, it.unlit ? 1.0f : 0.0f);
        gl::BindVertexArray(it.mesh->vao);
        gl::DrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
}

void Renderer::draw(const World& world, int w, int h) {
    drawCalls_ = 0;
    solid_.clear();
    seeThrough_.clear();
    points_.clear();
    particles_.clear();
    camera_ = nullptr;
    sun_ = nullptr;
    for (auto& root : world.roots()) collect(*root);
    if (++frame_ % 120 == 0) dropUnusedMeshes();

    gl::Viewport(0, 0, w, h);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    if (!camera_ || w <= 0 || h <= 0) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The sky paints every pixel nothing else covers: only depth needs clearing.
    gl::Clear(GL_DEPTH_BUFFER_BIT);

    const Transform& ct = camera_->gameObject().transform();
    const Vec3 camPos = ct.position();
    const Quat camRot = ct.rotation();
    const float nearClip = std::max(1e-3f, camera_->nearClip);
    const float farClip = std::max(nearClip * 2, camera_->farClip);
    const Mat4 view = viewMatrix(camPos, camRot);
    const Mat4 viewProj =
        mul(perspective(std::clamp(camera_->fieldOfView, 1.0f, 179.0f), float(w) / float(h), nearClip, farClip), view);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);

    gl::UseProgram(meshProgram_);
    gl::UniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.m);
    Vec3 sunDir{0, 1, 0};
    Color sun{0, 0, 0, 1};
    if (sun_) {
        sunDir = -(sun_->gameObject().transform().forward());
        const float k = std::max(0.0f, sun_->intensity);
        sun = {sun_->color.r * k, sun_->color.g * k, sun_->color.b * k, 1};
    }
    gl::Uniform3f(mu_.sunDir, sunDir.x, sunDir.y, sunDir.z);
    gl::Uniform3f(mu_.sunColor, sun.r, sun.g, sun.b);
    const Color amb = RenderSettings::ambientColor();
    gl::Uniform3f(mu_.ambient, amb.r, amb.g, amb.b);
    float pos[16] = {}, col[16] = {};
    for (size_t i = 0; i < points_.size(); ++i) {
        pos[i * 4] = points_[i].position.x;
        pos[i * 4 + 1] = points_[i].position.y;
        pos[i * 4 + 2] = points_[i].position.z;
        pos[i * 4 + 3] = points_[i].range;
        col[i * 4] = points_[i].color.r;
        col[i * 4 + 1] = points_[i].color.g;
        col[i * 4 + 2] = points_[i].color.b;
    }
    gl::Uniform4fv(mu_.pointPos, 4, pos);
    gl::Uniform4fv(mu_.pointColor, 4, col);
    gl::Uniform1i(mu_.pointCount, int(points_.size()));

    // Nearest first, so hidden pixels are rejected before they are shaded.
    auto distanceOf = [&](Item& it) {
        const float dx = it.model[12] - camPos.x, dy = it.model[13] - camPos.y, dz = it.model[14] - camPos.z;
        it.distance = dx * dx + dy * dy + dz * dz;
    };
    for (Item& it : solid_) distanceOf(it);
    std::sort(solid_.begin(), solid_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    drawItems(solid_);

    {
        // The view ray through each corner of the screen, for the sky's gradient.
        const float ty = std::tan(std::clamp(camera_->fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
        const float tx = ty * float(w) / float(h);
        const Vec3 f = camRot * Vec3::forward(), r = camRot * Vec3::right() * tx, u = camRot * Vec3::up() * ty;
        gl::Disable(GL_CULL_FACE);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(skyProgram_);
        gl::Uniform3f(su_.forward, f.x, f.y, f.z);
        gl::Uniform3f(su_.right, r.x, r.y, r.z);
        gl::Uniform3f(su_.up, u.x, u.y, u.z);
        const Color top = RenderSettings::skyTopColor(), hor = RenderSettings::skyHorizonColor();
        gl::Uniform3f(su_.top, top.r, top.g, top.b);
        gl::Uniform3f(su_.horizon, hor.r, hor.g, hor.b);
        gl::Uniform1f(su_.exposure, std::max(0.0f, RenderSettings::skyExposure()));
        gl::BindVertexArray(skyVao_);
        gl::DrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }

    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    if (!seeThrough_.empty()) {
        for (Item& it : seeThrough_) distanceOf(it);
        std::sort(seeThrough_.begin(), seeThrough_.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });
        gl::UseProgram(meshProgram_);
        drawItems(seeThrough_);
    }
    if (!particles_.empty()) {
        gl::Disable(GL_CULL_FACE);
        gl::UseProgram(particleProgram_);
        gl::UniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, viewProj.m);
        const Vec3 r = camRot * Vec3::right(), u = camRot * Vec3::up();
        gl::Uniform3f(pu_.right, r.x, r.y, r.z);
        gl::Uniform3f(pu_.up, u.x, u.y, u.z);
        gl::BindVertexArray(particleVao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        const size_t bytes = particles_.size() * sizeof(ParticleInstance);
        if (particles_.size() > particleCapacity_) {
            particleCapacity_ = std::max(particles_.size(), particleCapacity_ * 2);
            gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity_ * sizeof(ParticleInstance)), nullptr,
                           GL_DYNAMIC_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), particles_.data());
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles_.size()));
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
}

}  // namespace fh
