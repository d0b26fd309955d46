/*
 * Draws the 3D view into an offscreen target and brings it into the window's framebuffer, by a
 * multisample resolve or through a fragment shader. init() must run first, with a context current;
 * then each frame calls begin(), draws the view, and calls finish(). setMode() only decides what
 * is wanted, and begin() builds or rebuilds the GL objects when they differ from that or from the
 * view's size. A target that fails to build, or a first bring-in that raises a GL error, ends in
 * refuse(), after which views go straight to the window until setMode() is called again.
 */
#include "platform/windowed/ViewTarget.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace fh {

namespace {

// One triangle over the whole screen, from the vertex index alone.
const char* kFilterVs = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Where the light changes sharply across a pixel's neighbours, the pixel is
// blended along the edge (across the gradient's perpendicular), within the
// range of its neighbours' light; flat pixels pass unchanged.
const char* kFilterFs = R"(
uniform sampler2D uView;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uView, uv).rgb;
    float lM = luma(m);
    float lA = luma(textureOffset(uView, uv, ivec2(-1, -1)).rgb);
    float lB = luma(textureOffset(uView, uv, ivec2(1, -1)).rgb);
    float lC = luma(textureOffset(uView, uv, ivec2(-1, 1)).rgb);
    float lD = luma(textureOffset(uView, uv, ivec2(1, 1)).rgb);
    float lo = min(lM, min(min(lA, lB), min(lC, lD)));
    float hi = max(lM, max(max(lA, lB), max(lC, lD)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2((lC + lD) - (lA + lB), (lA + lC) - (lB + lD));
    float reduce = max((lA + lB + lC + lD) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uView, uv - dir * (1.0 / 6.0)).rgb + texture(uView, uv + dir * (1.0 / 6.0)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uView, uv - dir * 0.5).rgb + texture(uView, uv + dir * 0.5).rgb);
    float lF = luma(far);
    fragColor = vec4(lF < lo || lF > hi ? near : far, 1.0);
}
)";

}  // namespace

// The filter program and the vertex array come from init() and outlive every change of size, so
// release() leaves them alone and they are deleted here.
ViewTarget::~ViewTarget() {
    release();
    if (gl::DeleteProgram && filter_) gl::DeleteProgram(filter_);
    if (gl::DeleteVertexArrays && vao_) gl::DeleteVertexArrays(1, &vao_);
}

// Drops the objects that depend on the view's size. Zeroed names make a second call harmless, and
// made_ at None tells begin() that nothing is built.
void ViewTarget::release() {
    if (!gl::DeleteFramebuffers) return;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (color_) gl::DeleteRenderbuffers(1, &color_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (texture_) gl::DeleteTextures(1, &texture_);
    fbo_ = color_ = depth_ = texture_ = 0;
    w_ = h_ = 0;
    made_ = Antialias::None;
}

bool ViewTarget::init(bool es) {
    filter_ = gl::program(kFilterVs, kFilterFs, es);
    if (!filter_) return false;
    uTexel_ = gl::GetUniformLocation(filter_, "uTexel");
    uView_ = gl::GetUniformLocation(filter_, "uView");
    // Stays without attributes: the filter's triangle comes from gl_VertexID, but a core profile
    // still needs a vertex array bound to draw.
    gl::GenVertexArrays(1, &vao_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint most = 0, alpha = 8;
    gl::GetIntegerv(GL_MAX_SAMPLES, &most);
    // A driver reporting 8 gives 4, one reporting 0 gives 0, which setMode() turns into the edge
    // filter.
    samples_ = std::min(4, int(most));
    // The window's back buffer: GL_BACK in ES, GL_BACK_LEFT on the desktop.
    constexpr GLenum kBackLeft = 0x0402;
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, es ? GL_BACK : kBackLeft,
                                            GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    while (gl::GetError() != GL_NO_ERROR) {
    }
    // If the query fails, alpha keeps its initial 8 and the format is GL_RGBA8. ES 3.0 resolves a
    // multisampled buffer only into a matching format.
    format_ = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    // A mode set before init() was judged with samples_ at 0, so it is worked out again now that
    // the count is known.
    setMode(mode_);
    return true;
}

void ViewTarget::setMode(Antialias mode) {
    mode_ = mode;
    want_ = mode == Antialias::Automatic ? Antialias::Multisample : mode;
    if (want_ == Antialias::Multisample && samples_ < 2) want_ = Antialias::EdgeFilter;
    // The new mode may take the other path in finish(), so its first bring-in is checked afresh.
    checked_ = false;
}

// With want_ and made_ both None, begin() stops trying to build. mode_ keeps what was asked for.
void ViewTarget::refuse(const char* why) {
    Log::warning(std::string("renderer: ") + why + "; the 3D view is drawn unsmoothed");
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    release();
    want_ = Antialias::None;
}

bool ViewTarget::make(Antialias kind, int w, int h) {
    release();
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (kind == Antialias::Multisample) {
        gl::GenRenderbuffers(1, &color_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
        gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format_, w, h);
    } else {
        // Zero samples makes this ordinary single-sampled storage, matching the texture it is
        // paired with.
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, w, h);
        gl::GenTextures(1, &texture_);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // release() zeroed color_ above, so it is set only on the multisampled path.
    if (color_)
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    else
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        refuse("no target for the smoothed view");
        return false;
    }
    made_ = kind;
    w_ = w;
    h_ = h;
    return true;
}

void ViewTarget::begin(int w, int h) {
    used_ = Antialias::None;
    // Going from 1280 x 720 to 1600 x 900 rebuilds the target once; later frames of that size
    // reuse it.
    const bool stale = made_ != want_ || w != w_ || h != h_;
    if (want_ == Antialias::None || w <= 0 || h <= 0 || (stale && !make(want_, w, h))) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    used_ = made_;
}

void ViewTarget::finish(int x, int y, int w, int h) {
    if (used_ == Antialias::None) return;
    // Clears errors left by earlier calls, so that the check at the end sees only those of the
    // bring-in.
    if (!checked_)
        while (gl::GetError() != GL_NO_ERROR) {
        }
    if (used_ == Antialias::Multisample) {
        // The scissor also clips a blit, and a leftover rectangle would cut the view. Source and
        // destination corners are the same because ES 3.0 demands it of a multisample resolve.
        gl::Disable(GL_SCISSOR_TEST);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (w > 0 && h > 0) gl::BlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Enable(GL_SCISSOR_TEST);
        // The triangle reaches past the requested rectangle, so the scissor holds the filter to
        // it.
        gl::Scissor(x, y, w, h);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_BLEND);
        gl::Disable(GL_CULL_FACE);
        gl::UseProgram(filter_);
        // The whole target's size, not the rectangle's: the shader turns window pixels into
        // texture coordinates, so with w_ at 1280 pixel centre 640.5 reads at about 0.5004.
        gl::Uniform2f(uTexel_, 1.0f / float(w_), 1.0f / float(h_));
        gl::Uniform1i(uView_, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::BindVertexArray(vao_);
        // Indices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the
        // whole viewport.
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::BindVertexArray(0);
        gl::Disable(GL_SCISSOR_TEST);
    }
    if (checked_) return;
    // The first is checked once: a driver that will not bring the view into
    // the window's framebuffer gets it drawn straight from the next frame.
    if (gl::GetError() == GL_NO_ERROR) {
        checked_ = true;
        return;
    }
    // The test above took one error flag; others may still be set, and are emptied before going
    // on.
    while (gl::GetError() != GL_NO_ERROR) {
    }
    refuse("the smoothed view does not reach the window");
}

}  // namespace fh
