#include "platform/windowed/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace fh {

namespace {

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(
void main() {}
)";

}  // namespace

ShadowMap::~ShadowMap() {
    if (!gl::DeleteFramebuffers) return;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (texture_) gl::DeleteTextures(1, &texture_);
    if (program_) gl::DeleteProgram(program_);
}

bool ShadowMap::init(bool es) {
    program_ = gl::program(kDepthVs, kDepthFs, es);
    if (!program_) return false;
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void ShadowMap::fit(Vec3 camPos, Quat camRot, float fovY, float aspect, float shift, float nearClip, float reach,
                    Vec3 sunForward) {
    // The sun's axes: it looks along its forward; any up not along it.
    const Vec3 f = normalize(sunForward);
    const Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 r = normalize(cross(up, f)), u = cross(f, r);
    // The camera's view from its near plane out to `reach`, cut to the
    // heights things cast from (kFloor to kCeiling): its corners inside that
    // slab and where its edges cross the slab's planes, in the sun's axes.
    const Vec3 cf = camRot * Vec3::forward(), cr = camRot * Vec3::right(), cu = camRot * Vec3::up();
    const float ty = std::tan(fovY * kDegToRad * 0.5f), tx = ty * aspect;
    Vec3 corner[8];
    const float depth[2] = {nearClip, std::max(reach, nearClip * 2)};
    for (int i = 0; i < 8; ++i) {
        const float d = depth[i >> 2];
        corner[i] = camPos + cf * d + cr * (d * tx * (i & 1 ? 1.0f : -1.0f)) +
                    cu * (d * ty * ((i & 2 ? 1.0f : -1.0f) - shift));
    }
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    int n = 0;
    auto add = [&](Vec3 p) {
        const float l[3] = {dot(p, r), dot(p, u), dot(p, f)};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], l[k]), hi[k] = std::max(hi[k], l[k]);
        ++n;
    };
    for (const Vec3& c : corner)
        if (c.y >= kFloor && c.y <= kCeiling) add(c);
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) {
        const Vec3 a = corner[e[0]], b = corner[e[1]];
        for (float y : {kFloor, kCeiling})
            if ((a.y - y) * (b.y - y) < 0) add(a + (b - a) * ((y - a.y) / (b.y - a.y)));
    }
    // A view wholly above or below the slab: the whole of it.
    if (n == 0)
        for (const Vec3& c : corner) add(c);
    // A square box (the same texel either way), its corner on whole texels.
    const float side = std::max(hi[0] - lo[0], hi[1] - lo[1]) * 1.02f;
    texel_ = side / float(kSize);
    const float x0 = std::floor((lo[0] + hi[0] - side) * 0.5f / texel_) * texel_;
    const float y0 = std::floor((lo[1] + hi[1] - side) * 0.5f / texel_) * texel_;
    // Towards the sun the box reaches far enough for trees and walls behind
    // the view to cast into it.
    const float z0 = lo[2] - 40, z1 = hi[2] + 1;
    const float sx = 2 / side, sz = 2 / (z1 - z0);
    float* m = viewProj_;
    std::fill(m, m + 16, 0.0f);
    m[0] = r.x * sx, m[4] = r.y * sx, m[8] = r.z * sx, m[12] = -(x0 * sx) - 1;
    m[1] = u.x * sx, m[5] = u.y * sx, m[9] = u.z * sx, m[13] = -(y0 * sx) - 1;
    m[2] = f.x * sz, m[6] = f.y * sz, m[10] = f.z * sz, m[14] = -(z0 * sz) - 1;
    m[15] = 1;
    // Clip space [-1, 1] to the texture's [0, 1], depth too.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row) lookup_[c * 4 + row] = 0.5f * m[c * 4 + row] + 0.5f * m[c * 4 + 3];
    for (int c = 0; c < 4; ++c) lookup_[c * 4 + 3] = m[c * 4 + 3];
}

void ShadowMap::begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::Viewport(0, 0, kSize, kSize);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Both sides of every face: thin parts (fences, leaves, the ground's
    // edge) cast as well as closed ones; the slope of a face raises its
    // depth against acne on surfaces the sun grazes.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj_);
}

void ShadowMap::end() {
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace fh
