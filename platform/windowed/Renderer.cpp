// [SECTION] shaders
// [SECTION] matrices
// [SECTION] set-up
// [SECTION] collecting what is shown
// [SECTION] baking the meshes
// [SECTION] drawing
#include "platform/windowed/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/Cutaway.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Still.h"
#include "platform/World.h"

namespace fh {

// [SECTION] shaders

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Faceted: one colour a triangle (the low-poly look, and no colour to
// interpolate per pixel).
const char* kFlatFs = R"(
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kColorFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A grid over the screen, its colour worked out per vertex from the view ray.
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

// The full look. Each vertex carries its light in linear space, stored as
// the square root of half of it (dark tones keep their precision in eight
// bits): what reaches it from the sky, the ground and the lamps (base), and
// what the sun adds where it is not in shadow (sun).
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aBase;
layout(location = 2) in vec4 aSun;
layout(location = 3) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform vec3 uEye;
uniform float uNormalOffset;
flat out vec4 vBase;
flat out vec3 vSun;
out vec3 vShadow;
out vec3 vView;
void main() {
    vBase = vec4(aBase.rgb * aBase.rgb * 2.0, aBase.a);
    vSun = aSun.rgb * aSun.rgb * 2.0;
    // Looked up a little off the surface, along its normal, against acne.
    vShadow = (uShadow * vec4(aPos + aNormal * uNormalOffset, 1.0)).xyz;
    vView = aPos - uEye;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Two filtered taps of the shadow map (each weighs four texels), then the
// fog towards the horizon's colour, then sRGB.
const char* kLitFs = R"(
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFog;
flat in vec4 vBase;
flat in vec3 vSun;
in vec3 vShadow;
in vec3 vView;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = vBase.rgb;
    if (vSun.r + vSun.g + vSun.b > 0.0) {
        float lit = 1.0;
        if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0)))) {
            vec2 o = uShadowTexel * 0.5;
            lit = 0.5 * (texture(uShadowMap, vec3(vShadow.xy - o, vShadow.z)) +
                         texture(uShadowMap, vec3(vShadow.xy + o, vShadow.z)));
        }
        c += vSun * lit;
    }
    float fog = 1.0 - exp(-max(length(vView) - uFog.x, 0.0) * uFog.y);
    c = mix(c, uFogColor, fog);
    fragColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), vBase.a);
}
)";

// The full look's sky, per pixel from the view ray: the gradient, the sun's
// disc and glow, and clouds (a few octaves of value noise on a plane over
// the range, thinning towards the horizon).
const char* kSkyFullVs = R"(
layout(location = 0) in vec2 aNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
    vDir = uForward + uRight * aNdc.x + uUp * aNdc.y;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFullFs = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uExposure;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}
void main() {
    vec3 d = normalize(vDir);
    float h = max(d.y, 0.0);
    vec3 c = mix(uHorizon, uTop, sqrt(h));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 24.0) * 0.35 + pow(s, 4.0) * 0.08);
    vec2 p = d.xz / (h + 0.12) * 0.8;
    float n = noise(p) * 0.55 + noise(p * 2.03 + 7.1) * 0.3 + noise(p * 4.1 + 3.7) * 0.15;
    float cover = smoothstep(0.5, 0.7, n) * smoothstep(0.02, 0.2, h);
    vec3 cloud = mix(mix(uHorizon, vec3(1.0), 0.45) * 0.92, vec3(1.0), smoothstep(0.55, 0.85, n));
    c = mix(c, cloud + uSunColor * pow(s, 8.0) * 0.2, cover * 0.9);
    c = mix(c, vec3(1.0, 0.98, 0.92), smoothstep(0.9993, 0.9996, s));
    fragColor = vec4(c * uExposure, 1.0);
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

// The inverse transpose of the upper 3x3 (normals under non-uniform scale),
// column-major.
void normalMatrix(const float* m, float* out) {
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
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

// `shift`: how far up the view's centre moves, in the screen's -1..1.
Mat4 perspective(float fovYDeg, float aspect, float n, float f, float shift) {
    const float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    Mat4 p{};
    p.m[0] = t / aspect;
    p.m[5] = t;
    p.m[9] = -shift;
    p.m[10] = (f + n) / (n - f);
    p.m[11] = -1;
    p.m[14] = 2 * f * n / (n - f);
    return p;
}

// Contact darkening: how far up from its foot a thing standing on the
// ground darkens, and by how much at the foot.
constexpr float kContactHeight = 0.45f;
constexpr float kContactDarkening = 0.5f;
// The full look's fog: clear air up to kFogStart metres, then thickening
// exponentially, towards the horizon's colour.
constexpr float kFogStart = 20;
constexpr float kFogDensity = 0.008f;
// The sun's shadows cover the view this far out.
constexpr float kShadowReach = 40;

// sRGB to linear, near enough (x^2.2 within 0.004, and cheap: every vertex
// of a frame goes through here).
float toLinear(float x) {
    x = clamp01(x);
    return x * x * (0.75f + 0.25f * x);
}

// Rounded to the nearest, halves up (as lround, without its call: the
// colours of every vertex of a frame go through here).
uint8_t unorm(float v) {
    const float x = clamp01(v) * 255;
    const int i = int(x);
    return uint8_t(x - float(i) >= 0.5f ? i + 1 : i);
}

// Whether the mesh's box, placed by `model`, lies wholly outside the view of
// `viewProj`: all eight corners beyond one side of the frustum (the sides are
// linear in clip space, so this holds behind the camera too). Meshes off the
// screen cost the rasteriser's front end as much as those on it.
// The eight corners of the mesh's box, placed by `model`, in the clip space of
// `viewProj`; false for a mesh without positions.
bool boxCorners(const Mesh& mesh, const float* model, const Mat4& viewProj, float (&clip)[8][4]) {
    if (mesh.positions.empty()) return false;
    Vec3 lo = mesh.positions[0], hi = lo;
    for (const Vec3& p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Mat4 m;
    std::copy(model, model + 16, m.m);
    const Mat4 mvp = mul(viewProj, m);
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        for (int r = 0; r < 4; ++r)
            clip[i][r] = mvp.m[r] * c.x + mvp.m[4 + r] * c.y + mvp.m[8 + r] * c.z + mvp.m[12 + r];
    }
    return true;
}

// Whether the mesh, placed by `model`, is flat and level: the ground, a lane,
// a mat. It casts no shadow worth drawing (only onto what lies under it).
bool flatAndLevel(const Mesh& mesh, const float* model) {
    if (mesh.positions.empty()) return true;
    float lo = 1e30f, hi = -1e30f;
    for (const Vec3& p : mesh.positions) {
        const float y = model[1] * p.x + model[5] * p.y + model[9] * p.z + model[13];
        lo = std::min(lo, y), hi = std::max(hi, y);
    }
    return hi - lo < 0.05f;
}

bool outsideView(const Mesh& mesh, const float* model, const Mat4& viewProj) {
    float corners[8][4];
    if (!boxCorners(mesh, model, viewProj, corners)) return true;
    uint32_t outsideAll = 0x3f;  // a bit a side of the frustum: every corner so far beyond it
    for (const float* clip : corners) {
        const float w = clip[3];
        const uint32_t beyond = (clip[0] < -w ? 1u : 0u) | (clip[0] > w ? 2u : 0u) | (clip[1] < -w ? 4u : 0u) |
                                (clip[1] > w ? 8u : 0u) | (clip[2] < -w ? 16u : 0u) | (clip[2] > w ? 32u : 0u);
        outsideAll &= beyond;
        if (!outsideAll) return false;
    }
    return true;
}

// The convex hull of n points (n <= 8), counter-clockwise in place; its size.
int convexHull(float* x, float* y, int n) {
    int order[8];
    for (int i = 0; i < n; ++i) order[i] = i;
    std::sort(order, order + n, [&](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
    auto cross = [&](int o, int a, int b) { return (x[a] - x[o]) * (y[b] - y[o]) - (y[a] - y[o]) * (x[b] - x[o]); };
    int hull[16], k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], order[i]) <= 0) --k;
        hull[k++] = order[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], order[i]) <= 0) --k;
        hull[k++] = order[i];
    }
    const int m = std::max(0, k - 1);
    float hx[8], hy[8];
    for (int i = 0; i < m; ++i) hx[i] = x[hull[i]], hy[i] = y[hull[i]];
    std::copy(hx, hx + m, x);
    std::copy(hy, hy + m, y);
    return m;
}

// The rows [top, bottom] a convex polygon spans at column x; false when it
// does not reach x.
bool spanAt(const float* px, const float* py, int n, float x, float& top, float& bottom) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const float x0 = px[i], x1 = px[j];
        if (x < std::min(x0, x1) || x > std::max(x0, x1)) continue;
        float ya = py[i], yb = py[j];
        if (x1 != x0) ya = yb = py[i] + (py[j] - py[i]) * (x - x0) / (x1 - x0);
        if (!any) top = std::min(ya, yb), bottom = std::max(ya, yb);
        top = std::min({top, ya, yb});
        bottom = std::max({bottom, ya, yb});
        any = true;
    }
    return any;
}

}  // namespace

// [SECTION] set-up

Renderer::~Renderer() { release(); }

bool Renderer::init(bool es) {
    meshProgram_ = gl::program(kMeshVs, kFlatFs, es);
    skyProgram_ = gl::program(kSkyVs, kColorFs, es);
    particleProgram_ = gl::program(kParticleVs, kColorFs, es);
    litProgram_ = gl::program(kLitVs, kLitFs, es);
    skyFullProgram_ = gl::program(kSkyFullVs, kSkyFullFs, es);
    if (!meshProgram_ || !skyProgram_ || !particleProgram_ || !litProgram_ || !skyFullProgram_) return false;
    if (!shadow_.init(es) || !target_.init(es)) return false;
    auto u = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
    meshViewProj_ = u(meshProgram_, "uViewProj");
    su_ = {u(skyProgram_, "uForward"), u(skyProgram_, "uRight"),   u(skyProgram_, "uUp"),
           u(skyProgram_, "uTop"),     u(skyProgram_, "uHorizon"), u(skyProgram_, "uExposure")};
    pu_ = {u(particleProgram_, "uViewProj"), u(particleProgram_, "uRight"), u(particleProgram_, "uUp")};
    lu_ = {u(litProgram_, "uViewProj"),     u(litProgram_, "uShadow"),     u(litProgram_, "uEye"),
           u(litProgram_, "uNormalOffset"), u(litProgram_, "uShadowMap"),  u(litProgram_, "uShadowTexel"),
           u(litProgram_, "uFogColor"),     u(litProgram_, "uFog")};
    sfu_ = {u(skyFullProgram_, "uForward"), u(skyFullProgram_, "uRight"),   u(skyFullProgram_, "uUp"),
            u(skyFullProgram_, "uTop"),     u(skyFullProgram_, "uHorizon"), u(skyFullProgram_, "uExposure"),
            u(skyFullProgram_, "uSunDir"),  u(skyFullProgram_, "uSunColor")};

    // The sky grid: the gradient bends with the view, so a few rows and columns.
    std::vector<float> grid;
    for (int y = 0; y <= kSkyCells; ++y)
        for (int x = 0; x <= kSkyCells; ++x)
            grid.insert(grid.end(), {2.0f * x / kSkyCells - 1, 2.0f * y / kSkyCells - 1});
    gl::GenVertexArrays(1, &skyVao_);
    gl::BindVertexArray(skyVao_);
    gl::GenBuffers(1, &skyVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::GenBuffers(1, &skyIbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kSkyCells * kSkyCells * 6 * sizeof(uint16_t)), nullptr,
                   GL_STREAM_DRAW);
    skyCells_.reserve(kSkyCells * kSkyCells * 6);

    gl::GenVertexArrays(1, &batchVao_);
    gl::BindVertexArray(batchVao_);
    gl::GenBuffers(1, &batchVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    gl::GenBuffers(1, &batchIbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    // The full look's vertices go into the same buffers.
    gl::GenVertexArrays(1, &litVao_);
    gl::BindVertexArray(litVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex),
                            reinterpret_cast<void*>(offsetof(LitVertex, base)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex),
                            reinterpret_cast<void*>(offsetof(LitVertex, sun)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 3, GL_BYTE, GL_TRUE, sizeof(LitVertex),
                            reinterpret_cast<void*>(offsetof(LitVertex, normal)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);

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

    solid_.reserve(512);
    occluders_.reserve(256);
    seeThrough_.reserve(64);
    vertices_.reserve(1 << 15);
    litVertices_.reserve(1 << 15);
    indices_.reserve(1 << 16);
    return true;
}

void Renderer::release() {
    if (!gl::DeleteProgram) return;
    for (GLuint* p : {&meshProgram_, &skyProgram_, &particleProgram_, &litProgram_, &skyFullProgram_}) {
        if (*p) gl::DeleteProgram(*p);
        *p = 0;
    }
    for (GLuint* v : {&skyVao_, &batchVao_, &litVao_, &particleVao_}) {
        if (*v) gl::DeleteVertexArrays(1, v);
        *v = 0;
    }
    for (GLuint* b : {&skyVbo_, &skyIbo_, &batchVbo_, &batchIbo_, &particleQuad_, &particleInstances_}) {
        if (*b) gl::DeleteBuffers(1, b);
        *b = 0;
    }
}

// [SECTION] collecting what is shown

void Renderer::collect(const GameObject& obj) {
    if (!obj.activeSelf() || World::removing(obj)) return;
    for (auto& c : obj.components()) {
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            if (!mr->enabled || !mr->mesh || mr->mesh->indices.empty() || mr->color.a <= 0) continue;
            Item item;
            item.mesh = mr->mesh.get();
            obj.transform().worldMatrix(item.model);
            item.color = mr->color;
            item.unlit = mr->unlit;
            (mr->color.a < 1 ? seeThrough_ : solid_).push_back(item);
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
            if (cam->enabled && (!camera_ || cam->depth >= camera_->depth)) camera_ = cam;
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
            if (light->type == Light::Type::Directional) {
                if (!sun_) sun_ = light;
            } else if (points_.size() < 4) {
                const float k = std::max(0.0f, light->intensity);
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

// [SECTION] baking the meshes

// Appends the item's triangles in world space with their lit colours.
void Renderer::bake(const Item& item, Vec3 sunDir, Color sun, Color ambient) {
    const Mesh& mesh = *item.mesh;
    const float* m = item.model;
    float nm[9];
    normalMatrix(m, nm);
    const size_t n = mesh.positions.size();
    const bool normals = mesh.normals.size() >= n;
    const bool tinted = mesh.colors.size() >= n;
    const uint32_t base = uint32_t(vertices_.size());
    const uint8_t alpha = unorm(item.color.a);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 w{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                     m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
        Color c = item.color;
        if (tinted) {
            const Color t = mesh.colors[i];
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
        }
        if (!item.unlit) {
            const Vec3 q = normals ? mesh.normals[i] : Vec3::up();
            const Vec3 nw = normalize({nm[0] * q.x + nm[3] * q.y + nm[6] * q.z, nm[1] * q.x + nm[4] * q.y + nm[7] * q.z,
                                       nm[2] * q.x + nm[5] * q.y + nm[8] * q.z});
            const float s = std::max(0.0f, dot(nw, sunDir));
            float lr = ambient.r + sun.r * s, lg = ambient.g + sun.g * s, lb = ambient.b + sun.b * s;
            for (const PointLight& pl : points_) {
                const Vec3 d = pl.position - w;
                const float dist = std::max(length(d), 1e-4f);
                const float fall = clamp01(1 - dist / pl.range);
                const float k = fall * fall * std::max(0.0f, dot(nw, d / dist));
                lr += pl.color.r * k, lg += pl.color.g * k, lb += pl.color.b * k;
            }
            c = {c.r * lr, c.g * lg, c.b * lb, c.a};
        }
        vertices_.push_back({w.x, w.y, w.z, unorm(c.r), unorm(c.g), unorm(c.b), alpha});
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < n && b < n && c < n) indices_.insert(indices_.end(), {base + a, base + b, base + c});
    }
}

// Appends the item's triangles in world space with the full look's light,
// linear: the hemisphere's ambient (the sky's from above, the ground's
// bounce from below), darkened towards the foot of things standing on the
// ground, and the lamps; apart from it the sun's, which the shadow map lets
// through or not.
void Renderer::bakeLit(const Item& item, const Light3& light) {
    const Mesh& mesh = *item.mesh;
    const float* m = item.model;
    float nm[9];
    normalMatrix(m, nm);
    const size_t n = mesh.positions.size();
    const bool normals = mesh.normals.size() >= n;
    const bool tinted = mesh.colors.size() >= n;
    const uint32_t base = uint32_t(litVertices_.size());
    const Color c = item.color;
    const uint8_t alpha = unorm(item.color.a);
    auto store = [](float v) { return unorm(std::sqrt(std::max(0.0f, v) * 0.5f)); };
    float yLow = 1e30f, yHigh = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i];
        LitVertex v{};
        v.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        v.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        v.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        yLow = std::min(yLow, v.y);
        yHigh = std::max(yHigh, v.y);
        litVertices_.push_back(v);
    }
    // Not the ground itself (flat), nor what stands clear of it.
    const bool standing = !item.unlit && yHigh - yLow > 0.05f && std::fabs(yLow) < kContactHeight;
    for (size_t i = 0; i < n; ++i) {
        LitVertex& v = litVertices_[base + i];
        const Color t = tinted ? mesh.colors[i] : Color::white();
        const Color a{toLinear(c.r * t.r), toLinear(c.g * t.g), toLinear(c.b * t.b), 1};
        const Vec3 q = normals ? mesh.normals[i] : Vec3::up();
        const Vec3 nw = normalize({nm[0] * q.x + nm[3] * q.y + nm[6] * q.z, nm[1] * q.x + nm[4] * q.y + nm[7] * q.z,
                                   nm[2] * q.x + nm[5] * q.y + nm[8] * q.z});
        v.normal[0] = int8_t(std::lround(nw.x * 127));
        v.normal[1] = int8_t(std::lround(nw.y * 127));
        v.normal[2] = int8_t(std::lround(nw.z * 127));
        v.base[3] = alpha;
        if (item.unlit) {
            v.base[0] = store(a.r), v.base[1] = store(a.g), v.base[2] = store(a.b);
            continue;
        }
        const float up = 0.5f + 0.5f * nw.y;
        float lr = light.ground.r + (light.sky.r - light.ground.r) * up;
        float lg = light.ground.g + (light.sky.g - light.ground.g) * up;
        float lb = light.ground.b + (light.sky.b - light.ground.b) * up;
        if (standing) {
            const float t = clamp01((v.y - yLow) / kContactHeight);
            const float k = 1 - kContactDarkening * (1 - t * (2 - t));
            lr *= k, lg *= k, lb *= k;
        }
        const Vec3 w{v.x, v.y, v.z};
        for (const PointLight& pl : points_) {
            const Vec3 d = pl.position - w;
            const float dist = std::max(length(d), 1e-4f);
            const float fall = clamp01(1 - dist / pl.range);
            const float k = fall * fall * std::max(0.0f, dot(nw, d / dist));
            lr += pl.color.r * k, lg += pl.color.g * k, lb += pl.color.b * k;
        }
        v.base[0] = store(a.r * lr), v.base[1] = store(a.g * lg), v.base[2] = store(a.b * lb);
        const float s = std::max(0.0f, dot(nw, light.sunDir));
        v.sun[0] = store(a.r * light.sun.r * s);
        v.sun[1] = store(a.g * light.sun.g * s);
        v.sun[2] = store(a.b * light.sun.b * s);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 < n && i1 < n && i2 < n) indices_.insert(indices_.end(), {base + i0, base + i1, base + i2});
    }
}

void Renderer::upload() {
    const bool lit = look_ == Look::Full;
    const size_t bytes = lit ? litVertices_.size() * sizeof(LitVertex) : vertices_.size() * sizeof(Vertex);
    gl::BindVertexArray(lit ? litVao_ : batchVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    if (bytes > vertexCapacity_) {
        vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes),
                      lit ? static_cast<const void*>(litVertices_.data()) : static_cast<const void*>(vertices_.data()));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    if (indices_.size() > indexCapacity_) {
        indexCapacity_ = std::max(indices_.size(), indexCapacity_ * 2);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_ * sizeof(uint32_t)), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data());
}

// [SECTION] drawing

// The solid boxes in the view, as outlines on the screen. Only boxes wholly
// between the near and far planes count (none of them is clipped away), and
// none turned inside out by a mirroring scale (its faces would be culled).
void Renderer::findOccluders(const float* viewProj, int w, int h) {
    occluders_.clear();
    Mat4 vp;
    std::copy(viewProj, viewProj + 16, vp.m);
    for (const Item& it : solid_) {
        if (!it.mesh->fillsBox) continue;
        const float* m = it.model;
        const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                          m[8] * (m[1] * m[6] - m[5] * m[2]);
        if (!(det > 0)) continue;
        float clip[8][4];
        if (!boxCorners(*it.mesh, m, vp, clip)) continue;
        Outline o;
        bool whole = true;
        for (int i = 0; i < 8 && whole; ++i) {
            const float cw = clip[i][3];
            whole = cw > 0 && clip[i][2] > -cw && clip[i][2] < cw;
            o.x[i] = (clip[i][0] / cw * 0.5f + 0.5f) * float(w);
            o.y[i] = (0.5f - clip[i][1] / cw * 0.5f) * float(h);
        }
        if (!whole) continue;
        o.n = convexHull(o.x, o.y, 8);
        if (o.n >= 3) occluders_.push_back(o);
    }
}

// The gradient above the horizon, first, with no depth test: the solid
// meshes paint over it. Only the grid cells that reach above the horizon are
// drawn; those keep their colours exactly. In each column of cells, the rows
// that solid boxes cover across the whole column are cut out (scissored):
// those pixels would be painted over.
void Renderer::drawSky(Quat camRot, float fov, float shift, int w, int h, Color top, Color hor, float exposure,
                       bool full) {
    const float ty = std::tan(fov * kDegToRad * 0.5f), tx = ty * float(w) / float(h);
    // The ray through the screen's middle: the view's centre, less the lens's shift.
    const Vec3 r = camRot * Vec3::right() * tx, u = camRot * Vec3::up() * ty, f = camRot * Vec3::forward() - u * shift;
    // The view ray's height is linear over the screen, so a cell reaches
    // above the horizon when one of its corners does.
    auto above = [&](int x, int y) {
        return f.y + r.y * (2.0f * x / kSkyCells - 1) + u.y * (2.0f * y / kSkyCells - 1) >= -1e-4f;
    };
    // A run of columns drawn with the same rows: [row0, row1) from the top.
    struct Part {
        size_t first, count;
        int row0, row1;
    };
    constexpr int kMaxRows = 4;  // row ranges a column is drawn in; more cover is not cut out
    Part parts[kSkyCells * kMaxRows];
    int nParts = 0, lastRanges = 0;  // the parts of the column before: the last lastRanges parts
    skyCells_.clear();
    for (int x = 0; x < kSkyCells; ++x) {
        const size_t first = skyCells_.size();
        for (int y = 0; y < kSkyCells; ++y) {
            if (!above(x, y) && !above(x + 1, y) && !above(x, y + 1) && !above(x + 1, y + 1)) continue;
            const uint16_t i = uint16_t(y * (kSkyCells + 1) + x), up = uint16_t(i + kSkyCells + 1);
            skyCells_.insert(skyCells_.end(), {i, up, uint16_t(i + 1), uint16_t(i + 1), up, uint16_t(up + 1)});
        }
        const size_t count = skyCells_.size() - first;
        if (count == 0) {
            lastRanges = 0;
            continue;
        }
        // The rows each box outline covers across the column (and a pixel
        // beyond it each side), nearest the top first.
        const float x0 = float(w) * x / kSkyCells - 1, x1 = float(w) * (x + 1) / kSkyCells + 1;
        float spans[2 * 256];
        int nSpans = 0;
        for (const Outline& o : occluders_) {
            float t0, b0, t1, b1;
            if (nSpans == 256 || !spanAt(o.x, o.y, o.n, x0, t0, b0) || !spanAt(o.x, o.y, o.n, x1, t1, b1)) continue;
            const float t = std::max(t0, t1), b = std::min(b0, b1);
            if (b - t < 8) continue;
            int at = nSpans++;
            for (; at > 0 && spans[2 * (at - 1)] > t; --at) {
                spans[2 * at] = spans[2 * at - 2];
                spans[2 * at + 1] = spans[2 * at - 1];
            }
            spans[2 * at] = t;
            spans[2 * at + 1] = b;
        }
        // The rows left open. Two rows' margin is kept at each covered edge,
        // and the edges go to whole bands of 8 rows, so that columns share
        // their rows more often; narrower cover is not worth a call.
        int ranges[2 * kMaxRows], nRanges = 0, from = 0;
        for (int i = 0; i < nSpans && nRanges < kMaxRows - 1; ++i) {
            const int hideFrom = std::max(0, (int(std::ceil(spans[2 * i])) + 2 + 7) / 8 * 8);
            const int hideTo = std::min(h, (int(std::floor(spans[2 * i + 1])) - 1) / 8 * 8);
            if (hideTo - std::max(hideFrom, from) < 16) continue;
            if (hideFrom > from) ranges[2 * nRanges] = from, ranges[2 * nRanges + 1] = hideFrom, ++nRanges;
            from = hideTo;
        }
        if (from < h) ranges[2 * nRanges] = from, ranges[2 * nRanges + 1] = h, ++nRanges;
        // Columns next to each other with the same rows are drawn together.
        bool same = nRanges == lastRanges;
        for (int i = 0; same && i < nRanges; ++i) {
            const Part& p = parts[nParts - nRanges + i];
            same = p.row0 == ranges[2 * i] && p.row1 == ranges[2 * i + 1] && p.first + p.count == first;
        }
        for (int i = 0; i < nRanges; ++i) {
            if (same)
                parts[nParts - nRanges + i].count += count;
            else
                parts[nParts++] = {first, count, ranges[2 * i], ranges[2 * i + 1]};
        }
        lastRanges = nRanges;
    }
    if (nParts == 0) return;
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    if (full) {
        // The sun's disc where its light comes from, in its colour at full strength.
        Vec3 toSun{0, -1, 0};
        Color disc{0, 0, 0, 1};
        if (hasSun_) {
            toSun = -sunForward_;
            const Color c = sunColour_;
            const float k = std::max({c.r, c.g, c.b, 1e-3f});
            disc = {c.r / k, c.g / k, c.b / k, 1};
        }
        gl::UseProgram(skyFullProgram_);
        gl::Uniform3f(sfu_.forward, f.x, f.y, f.z);
        gl::Uniform3f(sfu_.right, r.x, r.y, r.z);
        gl::Uniform3f(sfu_.up, u.x, u.y, u.z);
        gl::Uniform3f(sfu_.top, top.r, top.g, top.b);
        gl::Uniform3f(sfu_.horizon, hor.r, hor.g, hor.b);
        gl::Uniform1f(sfu_.exposure, exposure);
        gl::Uniform3f(sfu_.sunDir, toSun.x, toSun.y, toSun.z);
        gl::Uniform3f(sfu_.sunColor, disc.r, disc.g, disc.b);
    } else {
        gl::UseProgram(skyProgram_);
        gl::Uniform3f(su_.forward, f.x, f.y, f.z);
        gl::Uniform3f(su_.right, r.x, r.y, r.z);
        gl::Uniform3f(su_.up, u.x, u.y, u.z);
        gl::Uniform3f(su_.top, top.r, top.g, top.b);
        gl::Uniform3f(su_.horizon, hor.r, hor.g, hor.b);
        gl::Uniform1f(su_.exposure, exposure);
    }
    gl::BindVertexArray(skyVao_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(skyCells_.size() * sizeof(uint16_t)), skyCells_.data());
    for (int i = 0; i < nParts; ++i) {
        const Part& p = parts[i];
        // Its rows, within the pixels left open (y up, as GL counts them).
        const int y0 = std::max(h - p.row1, scissor_.y), y1 = std::min(h - p.row0, scissor_.y + scissor_.h);
        if (y1 <= y0) continue;
        if (y0 > 0 || y1 < h || scissor_.w < w) {
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(scissor_.x, y0, scissor_.w, y1 - y0);
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::DrawElements(GL_TRIANGLES, GLsizei(p.count), GL_UNSIGNED_SHORT,
                         reinterpret_cast<void*>(p.first * sizeof(uint16_t)));
        ++drawCalls_;
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
}

bool Renderer::toScreen(Vec3 p, float& x, float& y) const {
    if (!hasEye_ || viewW_ <= 0) return false;
    const float* m = viewProj_;
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (cw <= 1e-6f) return false;
    x = (cx / cw * 0.5f + 0.5f) * float(viewW_);
    y = (0.5f - cy / cw * 0.5f) * float(viewH_);
    return true;
}

void Renderer::clearShown() {
    solid_.clear();
    seeThrough_.clear();
    points_.clear();
    particles_.clear();
    keep_.clear();
    camera_ = nullptr;
    sun_ = nullptr;
    hasEye_ = hasSun_ = false;
}

void Renderer::collectShown(const World& world) {
    clearShown();
    for (auto& root : world.roots()) collect(*root);
    if (camera_) {
        const Transform& ct = camera_->gameObject().transform();
        eye_ = {ct.position(), ct.rotation(), camera_->fieldOfView, camera_->nearClip, camera_->farClip,
                camera_->lensShift};
        hasEye_ = true;
    }
    if (sun_) {
        const float k = std::max(0.0f, sun_->intensity);
        sunForward_ = sun_->gameObject().transform().forward();
        sunColour_ = {sun_->color.r * k, sun_->color.g * k, sun_->color.b * k, 1};
        hasSun_ = true;
    }
}

void Renderer::collectStill(const Still& still) {
    for (const Still::Shape& s : still.shapes) {
        if (!s.mesh || s.mesh->indices.empty() || s.color.a <= 0) continue;
        Item item;
        item.mesh = s.mesh.get();
        std::copy(std::begin(s.model), std::end(s.model), item.model);
        item.color = s.color;
        item.unlit = s.unlit;
        (s.color.a < 1 ? seeThrough_ : solid_).push_back(item);
    }
    for (const Still::Lamp& l : still.lamps) {
        if (l.directional) {
            if (hasSun_) continue;
            sunForward_ = l.forward;
            sunColour_ = l.color;
            hasSun_ = true;
        } else if (points_.size() < 4) {
            points_.push_back({l.position, std::max(0.01f, l.range), l.color});
        }
    }
    for (const Still::Particle& p : still.particles)
        particles_.push_back({p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b,
                              p.color.a});
}

void Renderer::collectCutaway(const CutawayFrame& frame) {
    clearShown();
    // The frame's meshes are the reel's, and live while it plays; the
    // moving ones are built anew each frame, so they are held here.
    if (frame.backdrop) collectStill(*frame.backdrop);
    collectStill(frame.moving);
    for (const Still::Shape& s : frame.moving.shapes) keep_.push_back(s.mesh);
    const CutawayView& v = frame.view;
    eye_ = {v.position, v.rotation, v.fieldOfView, v.nearClip, v.farClip};
    hasEye_ = true;
}

void Renderer::drawShadows(size_t inViewEnd, size_t othersFrom, size_t othersEnd) {
    shadow_.begin();
    gl::BindVertexArray(litVao_);
    if (inViewEnd > 0) {
        gl::DrawElements(GL_TRIANGLES, GLsizei(inViewEnd), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    if (othersEnd > othersFrom) {
        gl::DrawElements(GL_TRIANGLES, GLsizei(othersEnd - othersFrom), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(othersFrom * sizeof(uint32_t)));
        ++drawCalls_;
    }
    shadow_.end();
}

void Renderer::draw(int w, int h, const ScreenRect& open) {
    drawCalls_ = 0;
    meshesDrawn_ = 0;
    vertices_.clear();
    litVertices_.clear();
    indices_.clear();
    gl::Viewport(0, 0, w, h);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // The pixels that stay open, whole pixels, y up as GL counts them, and
    // as many beyond them as the smoothing reads.
    const bool full = look_ == Look::Full;
    const int m = 1 + (full ? target_.margin() : 0);
    const int sx0 = std::clamp(int(std::floor(open.x0)) - m, 0, w), sx1 = std::clamp(int(std::ceil(open.x1)) + m, 0, w);
    const int sy0 = std::clamp(int(std::floor(open.y0)) - m, 0, h), sy1 = std::clamp(int(std::ceil(open.y1)) + m, 0, h);
    const bool none = open.x1 <= open.x0 || open.y1 <= open.y0;
    if (!hasEye_ || w <= 0 || h <= 0 || none || sx1 <= sx0 || sy1 <= sy0) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    scissor_ = {sx0, h - sy1, sx1 - sx0, sy1 - sy0};
    const bool whole = sx0 == 0 && sy0 == 0 && sx1 == w && sy1 == h;
    if (!whole) {
        // Only the open pixels come back from the smoothed view: the
        // window's own are cleared under what the interface paints over them.
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Vec3 camPos = eye_.position;
    const Quat camRot = eye_.rotation;
    const float fov = std::clamp(eye_.fieldOfView, 1.0f, 179.0f);
    const float nearClip = std::max(1e-3f, eye_.nearClip);
    const float farClip = std::max(nearClip * 2, eye_.farClip);
    const float aspect = float(w) / float(h);
    const float shift = 2 * std::clamp(eye_.lensShift, -0.5f, 0.5f);
    const Mat4 viewProj = mul(perspective(fov, aspect, nearClip, farClip, shift), viewMatrix(camPos, camRot));
    std::copy(std::begin(viewProj.m), std::end(viewProj.m), viewProj_);
    viewW_ = w;
    viewH_ = h;

    Vec3 sunDir{0, 1, 0};
    Color sun{0, 0, 0, 1};
    if (hasSun_) {
        sunDir = -sunForward_;
        sun = sunColour_;
    }
    const Color ka = RenderSettings::ambientColor();
    const float ki = std::max(0.0f, RenderSettings::ambientIntensity());
    const Color ambient{ka.r * ki, ka.g * ki, ka.b * ki, 1};
    const float exposure = std::max(0.0f, RenderSettings::skyExposure());
    const Color top = RenderSettings::skyTopColor(), hor = RenderSettings::skyHorizonColor();
    // The sun casts shadows while it shines from above the horizon.
    const bool shadows = full && hasSun_ && sun.r + sun.g + sun.b > 0 && sunDir.y > 0.02f;
    if (shadows)
        shadow_.fit(camPos, camRot, fov, aspect, shift, nearClip, std::min(farClip, kShadowReach), sunForward_);

    // What the camera sees; with shadows, also the solid things outside the
    // view that cast into it (drawn into the shadow map only). What is flat
    // and level, or glows, casts nothing.
    std::erase_if(seeThrough_, [&](const Item& it) { return outsideView(*it.mesh, it.model, viewProj); });
    Mat4 sunView;
    std::copy(shadow_.viewProj(), shadow_.viewProj() + 16, sunView.m);
    std::erase_if(solid_, [&](Item& it) {
        it.inView = !outsideView(*it.mesh, it.model, viewProj);
        if (!it.inView && !shadows) return true;
        it.casts = shadows && !it.unlit && !flatAndLevel(*it.mesh, it.model);
        return !it.inView && (!it.casts || outsideView(*it.mesh, it.model, sunView));
    });

    // Solid meshes in view nearest first (hidden pixels are rejected early
    // where the rasteriser can), those that cast before those that do not,
    // the shadow map's others after them, then the see-through ones farthest
    // first.
    auto distanceOf = [&](Item& it) {
        const float dx = it.model[12] - camPos.x, dy = it.model[13] - camPos.y, dz = it.model[14] - camPos.z;
        it.distance = dx * dx + dy * dy + dz * dz;
    };
    for (Item& it : solid_) distanceOf(it);
    for (Item& it : seeThrough_) distanceOf(it);
    std::sort(solid_.begin(), solid_.end(), [](const Item& a, const Item& b) {
        if (a.inView != b.inView) return a.inView;
        if (a.inView && a.casts != b.casts) return a.casts;
        return a.distance < b.distance;
    });
    std::sort(seeThrough_.begin(), seeThrough_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Index ranges: [0, castingInView) solid in view and casting, then up to
    // solidIndices solid in view, then up to casterIndices casting out of
    // view, then see-through.
    size_t castingInView = 0, solidIndices = 0, casterIndices = 0;
    int solidInView = 0;
    if (full) {
        // Light colours are linear already; the hemisphere: the sky's tint
        // from above, a warm bounce from the ground below.
        const float tk = std::max({top.r, top.g, top.b, 1e-3f});
        const Light3 light{sunDir, sun,
                           {ambient.r * (0.8f + 0.25f * top.r / tk), ambient.g * (0.8f + 0.25f * top.g / tk),
                            ambient.b * (0.8f + 0.25f * top.b / tk), 1},
                           {ambient.r * 0.62f, ambient.g * 0.56f, ambient.b * 0.46f, 1}};
        for (const Item& it : solid_) {
            bakeLit(it, light);
            if (it.inView) solidIndices = indices_.size(), ++solidInView;
            if (it.inView && it.casts) castingInView = indices_.size();
        }
        casterIndices = indices_.size();
        for (const Item& it : seeThrough_) bakeLit(it, light);
    } else {
        for (const Item& it : solid_) bake(it, sunDir, sun, ambient), ++solidInView;
        solidIndices = casterIndices = indices_.size();
        for (const Item& it : seeThrough_) bake(it, sunDir, sun, ambient);
    }
    meshesDrawn_ = solidInView + int(seeThrough_.size());
    if (!indices_.empty()) upload();
    shadowsDrawn_ = shadows && (castingInView > 0 || casterIndices > solidIndices);
    if (shadowsDrawn_) {
        if (counter_) counter_->begin(SampleCounter::Shadow);
        drawShadows(castingInView, solidIndices, casterIndices);
        if (counter_) counter_->end();
    }
    if (counter_) counter_->begin(SampleCounter::View);
    // The plain look is drawn straight into the window, unsmoothed.
    target_.begin(full ? w : 0, h);
    gl::Viewport(0, 0, w, h);

    // Below the horizon the sky is one colour: the clear paints it (a clear
    // costs a software rasteriser far less than a drawn pass). In the full
    // look it is the horizon's, the fog's colour, so that the far ground
    // fades into the sky.
    const float below = full ? exposure : 0.85f * exposure;
    gl::ClearColor(clamp01(hor.r * below), clamp01(hor.g * below), clamp01(hor.b * below), 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    findOccluders(viewProj.m, w, h);
    drawSky(camRot, fov, shift, w, h, top, hor, exposure, full);
    if (!whole) {
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(scissor_.x, scissor_.y, scissor_.w, scissor_.h);
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    if (!indices_.empty() && full) {
        gl::UseProgram(litProgram_);
        gl::BindVertexArray(litVao_);
        gl::UniformMatrix4fv(lu_.viewProj, 1, GL_FALSE, viewProj.m);
        gl::UniformMatrix4fv(lu_.shadow, 1, GL_FALSE, shadow_.lookup());
        gl::Uniform3f(lu_.eye, camPos.x, camPos.y, camPos.z);
        gl::Uniform1f(lu_.normalOffset, shadowsDrawn_ ? shadow_.texel() * 1.5f : 0.0f);
        gl::Uniform2f(lu_.shadowTexel, 1.0f / ShadowMap::kSize, 1.0f / ShadowMap::kSize);
        gl::Uniform1i(lu_.shadowMap, 1);
        gl::Uniform3f(lu_.fogColor, toLinear(hor.r * exposure), toLinear(hor.g * exposure), toLinear(hor.b * exposure));
        gl::Uniform2f(lu_.fog, kFogStart, kFogDensity);
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadow_.texture());
        gl::ActiveTexture(GL_TEXTURE0);
    } else if (!indices_.empty()) {
        gl::UseProgram(meshProgram_);
        gl::BindVertexArray(batchVao_);
        gl::UniformMatrix4fv(meshViewProj_, 1, GL_FALSE, viewProj.m);
    }
    if (solidIndices > 0) {
        gl::DrawElements(GL_TRIANGLES, GLsizei(solidIndices), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    if (indices_.size() > casterIndices) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        gl::DrawElements(GL_TRIANGLES, GLsizei(indices_.size() - casterIndices), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(casterIndices * sizeof(uint32_t)));
        ++drawCalls_;
    }
    if (!particles_.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        gl::Disable(GL_CULL_FACE);
        gl::UseProgram(particleProgram_);
        gl::UniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, viewProj.m);
        const Vec3 r = camRot * Vec3::right(), u = camRot * Vec3::up();
        gl::Uniform3f(pu_.right, r.x, r.y, r.z);
        gl::Uniform3f(pu_.up, u.x, u.y, u.z);
        gl::BindVertexArray(particleVao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        if (particles_.size() > particleCapacity_) {
            particleCapacity_ = std::max(particles_.size(), particleCapacity_ * 2);
            gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity_ * sizeof(ParticleInstance)), nullptr,
                           GL_STREAM_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(particles_.size() * sizeof(ParticleInstance)),
                          particles_.data());
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles_.size()));
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    target_.finish(scissor_.x, scissor_.y, scissor_.w, scissor_.h);
    if (counter_) counter_->end();
    // A software rasteriser starts on the 3D view while the interface is laid out.
    gl::Flush();
}

}  // namespace fh
