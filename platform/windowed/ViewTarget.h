// Where the 3D view is drawn, smoothed at its edges, before the interface is
// drawn over it in the window's framebuffer (which has no samples, so the
// interface keeps the exact edges of its own smoothing):
//  - multisampled: a 4x colour and depth pair of renderbuffers of the view's
//    size, resolved into the window's framebuffer by a blit (a GPU resolves
//    4x on chip at little cost);
//  - edge filtered: a texture of the view's size, drawn into the window's
//    framebuffer through a filter that blends along the edges it finds, where
//    the driver has no multisampling;
//  - straight: into the window's framebuffer, unsmoothed, where the driver
//    offers neither (or refuses them).
// Automatic picks multisampling where the driver has it, else the filter.
#pragma once

#include "platform/windowed/Gl.h"
#include "platform/windowed/Look.h"

namespace fh {

class ViewTarget {
public:
    ViewTarget() = default;
    ~ViewTarget();
    ViewTarget(const ViewTarget&) = delete;
    ViewTarget& operator=(const ViewTarget&) = delete;

    // Looks at the window's framebuffer and what the driver offers; needs a
    // current context. False when the filter's program does not build.
    bool init(bool es);
    void setMode(Antialias mode);
    // Binds where the next w x h view is drawn (a width of 0: the window's
    // framebuffer, unsmoothed).
    void begin(int w, int h);
    // Brings [x, x + w) x [y, y + h) (GL's y up) of the view into the
    // window's framebuffer, and binds that for what is drawn over it.
    void finish(int x, int y, int w, int h);
    // How the last view was smoothed (None when straight).
    Antialias used() const { return used_; }
    // Pixels around the part of the view brought in that must be drawn too:
    // the filter reads that far.
    int margin() const { return want_ == Antialias::EdgeFilter ? 5 : 0; }
    // Samples a pixel of the view has: 4 multisampled, else 1.
    int samples() const { return used_ == Antialias::Multisample ? samples_ : 1; }

private:
    void release();
    bool make(Antialias kind, int w, int h);
    void refuse(const char* why);

    Antialias mode_ = Antialias::Automatic;
    Antialias want_ = Antialias::None;  // what the mode comes to on this driver
    Antialias made_ = Antialias::None;  // what the GL objects are
    Antialias used_ = Antialias::None;
    int samples_ = 0;
    GLenum format_ = GL_RGBA8;  // the window's: a multisampled resolve keeps its format
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
    int w_ = 0, h_ = 0;
    bool checked_ = false;  // the first bring-in went through without an error
    GLuint filter_ = 0, vao_ = 0;
    GLint uTexel_ = -1, uView_ = -1;
};

}  // namespace fh
