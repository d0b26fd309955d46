// The sun's shadow map: the depth of what the sun sees over the part of the
// camera's view within `reach` of it and near the ground, drawn from the sun's side into a depth
// texture that the 3D view compares against (filtered: each lookup weighs
// the four nearest texels). Its box follows the camera's view, in steps of
// whole texels, so still shadows do not crawl as the view turns.
#pragma once

#include "platform/Math.h"
#include "platform/windowed/Gl.h"

namespace fh {

class ShadowMap {
public:
    static constexpr int kSize = 1024;  // texels a side
    // Shadows are cast by what stands between these heights.
    static constexpr float kFloor = -1;
    static constexpr float kCeiling = 9;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Needs a current context; false when the depth target cannot be made.
    bool init(bool es);
    // Fits the sun's box around the camera's view up to `reach` along it,
    // for a sun shining along `sunForward`; `shift` moves the view's centre
    // up the screen (in its -1..1), as a shifted lens does.
    void fit(Vec3 camPos, Quat camRot, float fovY, float aspect, float shift, float nearClip, float reach,
             Vec3 sunForward);
    // The world to clip space of the sun's view (column-major).
    const float* viewProj() const { return viewProj_; }
    // The world to the map's texture space, its depth in z (column-major).
    const float* lookup() const { return lookup_; }
    // The size of a texel in the world.
    float texel() const { return texel_; }
    // Binds the map for drawing depth into, cleared; end() binds the window's
    // framebuffer again. Depth of what is drawn between goes into the map.
    void begin();
    void end();
    GLuint texture() const { return texture_; }
    GLuint program() const { return program_; }
    GLint viewProjUniform() const { return uViewProj_; }

private:
    GLuint fbo_ = 0, texture_ = 0, program_ = 0;
    GLint uViewProj_ = -1;
    float viewProj_[16] = {};
    float lookup_[16] = {};
    float texel_ = 0;
};

}  // namespace fh
