// Draws the interface over the 3D view in one upload: every laid-out widget
// (images with their fill, text labels, buttons with their tint, sliders,
// text entry boxes), or a playing cutaway's overlay instead, then the ad
// stand-in's banner and full-screen test ad.
// Plain shapes and text glyphs are drawn in runs, in order, each run with a
// program of its own (only glyphs sample the font atlas); opaque shapes are
// drawn without blending.
//
// Button tints (the usual colour-tint transition): normal 1, under the mouse
// 0.96, pressed 0.78, not interactable 0.78 at half alpha; they apply to the
// button's own image. A raised image (Image::Shape::Raised) is the button kit
// instead: a rounded face on a darker edge, lighter under the mouse, sunk onto
// its edge while pressed (with everything drawn on it), grey at its own
// lightness and opaque while not interactable. A named picture (Image::sprite) is drawn from its shapes
// (Pictures.h) under the image colour; a name that is none of them as a badge:
// a colour of its own (from the name) with the name's initial. Radial fill
// starts at the bottom and runs clockwise. An image's shape may be an ellipse
// or a vignette (Image::Shape).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "platform/windowed/Gl.h"
#include "platform/windowed/Pictures.h"
#include "platform/windowed/UiLayout.h"

namespace fh {

class Font;
struct CutawayOverlay;

struct AdOverlay {
    std::string showing;  // the full-screen ad's unit, "" when none
    float elapsed = 0;    // seconds it has been on screen
    float length = 5;     // seconds before Close shows
    bool banner = false;
    BannerPosition bannerPosition{};
    std::string bannerUnit;
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(bool es, Font& font);
    // While a cutaway plays, the frames built draw its overlay instead of the
    // laid-out widgets, and no banner; nullptr for none.
    void setCutaway(const CutawayOverlay* overlay, float elapsed) {
        cutaway_ = overlay;
        cutawayElapsed_ = elapsed;
    }
    // Lays out the shapes and glyphs of a frame (no GL calls)...
    void build(const UiLayout& layout, const Button* hovered, const AdOverlay& ads, double time);
    // ...and draws them into the bound framebuffer of w x h pixels.
    void draw(int w, int h);
    // The part of the screen (pixels, y down) that the built frame's opaque
    // rects do not paint over from one side in: outside it, nothing drawn
    // before the interface is seen. Empty when they cover the whole screen.
    const ScreenRect& open() const { return open_; }
    int drawCalls() const { return drawCalls_; }

private:
    void buildOnce(const UiLayout& layout, const Button* hovered, const AdOverlay& ads, double time);
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    // Consecutive shapes (or glyphs) drawn in one call; only see-through
    // ones blend (blending reads every pixel back, a software rasteriser's
    // dearest step after sampling).
    struct Run {
        bool glyphs;
        bool blend;
        size_t first;  // vertex
    };
    void begin(bool glyphs, bool blend);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c, bool glyph);
    void rect(const ScreenRect& r, Color c);
    void border(const ScreenRect& r, float t, Color c);
    void circle(float cx, float cy, float radius, Color c);
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void triangle(Vec2 p0, Vec2 p1, Vec2 p2, Color c);
    bool picture(std::string_view name, const ScreenRect& box, Color tint);
    void radial(const ScreenRect& r, float fill, Color c);
    void ellipse(const ScreenRect& r, Color c);
    void vignette(const ScreenRect& r, Color c, float softness);
    // A rect with round corners (of `radius`) at the top, the bottom or both.
    void rounded(const ScreenRect& r, float radius, Color c, bool top = true, bool bottom = true);
    void raised(const ScreenRect& r, Color c, bool pressed);
    void text(std::string_view s, const ScreenRect& box, float pixels, Color c, Text::Align align, bool wrap,
              Typeface face = Typeface::Body);
    void outlinedText(std::string_view s, const ScreenRect& box, float pixels, Color c, Text::Align align,
                      Typeface face);
    void image(const UiNode& n, const Image& img, Color c, const Button* button, bool hovered);
    void node(const UiNode& n, const Button* hovered, double time);
    void ads(const AdOverlay& ads, int w, int h);
    void cutaway(const CutawayOverlay& c, float elapsed, int w, int h);
    void flush(int w, int h);
    void findOpen(int w, int h);

    Font* font_ = nullptr;
    const CutawayOverlay* cutaway_ = nullptr;
    float cutawayElapsed_ = 0;
    GLuint program_ = 0, shapeProgram_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    GLint uScreen_ = -1, uTex_ = -1, uRows_ = -1, uShapeScreen_ = -1;
    static constexpr int kFirstRows = 256;
    int textureRows_ = 0;  // the atlas texture's height
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<ScreenRect> opaque_;  // the opaque rects of the frame built
    ScreenRect open_;
    std::vector<std::string_view> lines_;
    std::vector<PictureShape> shapes_;
    // The pressed raised buttons whose subtrees are being drawn: (one past
    // their last node, how far down they sank).
    std::vector<std::pair<int, float>> sunk_;
    int drawCalls_ = 0;
};

}  // namespace fh
