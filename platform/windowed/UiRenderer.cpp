// [SECTION] batch
// [SECTION] shapes and text
// [SECTION] widgets
// [SECTION] ad stand-in
// [SECTION] cutaway overlay
#include "platform/windowed/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Cutaway.h"
#include "platform/GameObject.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/Pictures.h"
#include "platform/windowed/TextWrap.h"

namespace fh {

namespace {

// Pixels to clip space, turning y over, since the screen's y grows down: on 800 x 600 the point
// (200, 150) becomes (-0.5, 0.5). uRows stretches v for a texture shorter than the atlas: at a
// quarter of its height a v of 0.1 becomes 0.4. The colour is flat because the corners of a
// triangle share one.
const char* kGlyphVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uRows;  // the atlas's height over the texture's, a power of two
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, aUv.y * uRows);
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kGlyphFs = R"(
uniform sampler2D uTex;
in vec2 vUv;
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); }
)";

// Plain shapes need no texture: sampling is most of a software rasteriser's
// cost for a pixel, and the shapes are most of the interface's pixels. Their
// colour is blended across a triangle (one colour at its three corners for
// all but a vignette's soft edge, which fades along its radius).
const char* kShapeVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kShapeFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr float kPi = 3.14159265358979f;

// Clamping first keeps the cast from wrapping; 0.5 becomes 128. Callers test the rounded alpha, so
// one below half a step of 255 counts as invisible.
uint8_t byte(float v) { return uint8_t(std::lround(clamp01(v) * 255)); }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A stable colour for a picture name.
Color badgeColour(std::string_view name) {
    // FNV-1a over the bytes: it depends on the name alone, so a name keeps its colour from run to
    // run.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Hue in sixths of the circle: h % 360 = 90 gives 1.5, so x is 0.5 and case 1 picks {0.5, 1,
    // 0}, which the last line turns into {0.525, 0.8, 0.25}.
    const float hue = float(h % 360) / 60.0f;
    const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    Color c;
    switch (int(hue)) {
        case 0: c = {1, x, 0}; break;
        case 1: c = {x, 1, 0}; break;
        case 2: c = {0, 1, x}; break;
        case 3: c = {0, x, 1}; break;
        case 4: c = {x, 0, 1}; break;
        default: c = {1, 0, x}; break;
    }
    return {0.25f + c.r * 0.55f, 0.25f + c.g * 0.55f, 0.25f + c.b * 0.55f, 1};
}

// The button kit's depth: how far the face stands above its edge.
float raisedDepth(float height) { return std::max(2.0f, std::round(height * 0.08f)); }

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// The colour's grey at the same lightness: a control that cannot be pressed
// keeps the contrast of its caption and loses its hue.
Color greyOf(Color c) {
    const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return {y, y, y, 1};
}

}  // namespace

UiRenderer::~UiRenderer() {
    // The GL entry points are pointers: while they are not loaded there is nothing that could be
    // freed. Otherwise the context must still be current.
    if (!gl::DeleteProgram) return;
    if (program_) gl::DeleteProgram(program_);
    if (shapeProgram_) gl::DeleteProgram(shapeProgram_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (texture_) gl::DeleteTextures(1, &texture_);
}

bool UiRenderer::init(bool es, Font& font) {
    // Only the address is kept, so the font must outlive the renderer.
    font_ = &font;
    program_ = gl::program(kGlyphVs, kGlyphFs, es);
    shapeProgram_ = gl::program(kShapeVs, kShapeFs, es);
    if (!program_ || !shapeProgram_) return false;
    uScreen_ = gl::GetUniformLocation(program_, "uScreen");
    uTex_ = gl::GetUniformLocation(program_, "uTex");
    uRows_ = gl::GetUniformLocation(program_, "uRows");
    uShapeScreen_ = gl::GetUniformLocation(shapeProgram_, "uScreen");
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records these pointers along with the buffer bound now, so both programs
    // share one layout: position at byte 0, UV at 8, colour at 16, with the colour bytes
    // normalised to 0..1.
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    gl::BindVertexArray(0);
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    textureRows_ = 0;
    // There are no mipmaps, and the default minifying filter would need them for the texture to be
    // complete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vertices_.reserve(4096);
    runs_.reserve(64);
    opaque_.reserve(256);
    return true;
}

// [SECTION] batch

// Shapes and glyphs go to runs of their own kind, drawn in order, so what
// lies over what stays as laid out.
void UiRenderer::begin(bool glyphs, bool blend) {
    // A run stores just its first vertex and ends where the next begins, so this has to come
    // before the vertices are added. A rect, a word and a rect make three runs; two opaque rects
    // in a row share one.
    if (runs_.empty() || runs_.back().glyphs != glyphs || runs_.back().blend != blend)
        runs_.push_back({glyphs, blend, vertices_.size()});
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                      bool glyph) {
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    if (a == 0) return;
    // Glyph edges are partly covered, so glyphs blend even at full alpha.
    begin(glyph, glyph || a < 255);
    // Kept for findOpen(), which compares edges and so needs them in order.
    if (!glyph && a == 255) opaque_.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    const Vertex p00{x0, y0, u0, v0, r, g, b, a}, p10{x1, y0, u1, v0, r, g, b, a};
    const Vertex p01{x0, y1, u0, v1, r, g, b, a}, p11{x1, y1, u1, v1, r, g, b, a};
    vertices_.insert(vertices_.end(), {p00, p10, p11, p00, p11, p01});
}

void UiRenderer::flush(int w, int h) {
    if (vertices_.empty()) return;
    int r0, r1;
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture is only as tall as the rows glyphs have reached (the driver
    // clears all of its storage): a whole duel's glyphs take a quarter of the
    // atlas. Glyphs keep their atlas UVs; the shader scales v by a power of
    // two, which is exact.
    if (font_->rows() > textureRows_) {
        while (textureRows_ < font_->rows()) textureRows_ = textureRows_ ? textureRows_ * 2 : kFirstRows;
        textureRows_ = std::min(textureRows_, Font::kAtlasSize);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, textureRows_, 0, GL_RED, GL_UNSIGNED_BYTE,
                       nullptr);
        // Called to clear the pending range; the values are replaced at once, because fresh
        // storage holds none of the rows sent before and needs them from row 0.
        font_->takeDirty(r0, r1);
        r0 = 0;
        r1 = font_->rows();
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, r0, Font::kAtlasSize, r1 - r0, GL_RED, GL_UNSIGNED_BYTE,
                          font_->atlas());
    } else if (font_->takeDirty(r0, r1)) {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, r0, Font::kAtlasSize, r1 - r0, GL_RED, GL_UNSIGNED_BYTE,
                          font_->atlas() + size_t(r0) * Font::kAtlasSize);
    }
    gl::UseProgram(shapeProgram_);
    gl::Uniform2f(uShapeScreen_, float(w), float(h));
    gl::UseProgram(program_);
    gl::Uniform2f(uScreen_, float(w), float(h));
    gl::Uniform1i(uTex_, 0);
    gl::Uniform1f(uRows_, float(Font::kAtlasSize / textureRows_));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // At least doubles, so a growing interface reallocates seldom: from 1000 bytes, a need of
        // 1200 gives 2000 and a need of 5000 gives 5000.
        capacity_ = std::max(bytes, capacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < runs_.size(); ++i) {
        const size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : vertices_.size();
        if (end <= runs_[i].first) continue;
        if (runs_[i].blend)
            gl::Enable(GL_BLEND);
        else
            gl::Disable(GL_BLEND);
        gl::UseProgram(runs_[i].glyphs ? program_ : shapeProgram_);
        gl::DrawArrays(GL_TRIANGLES, GLint(runs_[i].first), GLsizei(end - runs_[i].first));
        ++drawCalls_;
    }
    // The batch is used up: a second draw() without a build() finds nothing.
    vertices_.clear();
    runs_.clear();
}

// [SECTION] shapes and text

void UiRenderer::rect(const ScreenRect& r, Color c) {
    const float u = font_->solidU(), v = font_->solidV();
    // A hairline (a crosshair, a tick) keeps a pixel on a small screen rather than vanishing.
    auto atLeastAPixel = [](float a, float b) {
        // Widened about its middle: 10.2 to 10.6 becomes 9.9 to 10.9. An empty or reversed span
        // also comes out one pixel wide.
        const float mid = (a + b) / 2;
        return b - a >= 1 ? std::pair{a, b} : std::pair{mid - 0.5f, mid + 0.5f};
    };
    const auto [x0, x1] = atLeastAPixel(r.x0, r.x1);
    const auto [y0, y1] = atLeastAPixel(r.y0, r.y1);
    quad(x0, y0, x1, y1, u, v, u, v, c, false);
}

// Drawn inside the rect. The sides stop short of the top and bottom strips, so a translucent
// colour is not blended twice at the corners: on a rect 50 high with t = 3 they run from 3 to 47.
void UiRenderer::border(const ScreenRect& r, float t, Color c) {
    rect({r.x0, r.y0, r.x1, r.y0 + t}, c);
    rect({r.x0, r.y1 - t, r.x1, r.y1}, c);
    rect({r.x0, r.y0 + t, r.x0 + t, r.y1 - t}, c);
    rect({r.x1 - t, r.y0 + t, r.x1, r.y1 - t}, c);
}

void UiRenderer::circle(float cx, float cy, float radius, Color c) { ellipse(cx, cy, radius, radius, c); }

void UiRenderer::ellipse(float cx, float cy, float rx, float ry, Color c) {
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    const float u = font_->solidU(), v = font_->solidV();
    if (a == 0) return;
    // Round shapes are not added to opaque_, even at full alpha, as they do not fill their rect.
    begin(false, a < 255);
    // The 32-sided polygon in halves, each halved again down to its sides: a
    // few big triangles in the middle and short ones at the edge (the same
    // pixels as a fan from the centre, with less edge inside it to rasterise
    // twice).
    constexpr int kSegments = 32;
    Vec2 p[kSegments + 1];
    for (int i = 0; i < kSegments; ++i) {
        const float angle = 2 * kPi * float(i) / kSegments;
        p[i] = {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
    }
    p[kSegments] = p[0];
    // Steps of 8, 4, 2 and 1 give 2 + 4 + 8 + 16 = 30 triangles, just what a 32-sided polygon
    // takes. The first pass makes (0, 8, 16) and (16, 24, 32); each later one fills the gaps left
    // outside those sides. The halving needs kSegments to be a power of two.
    for (int step = kSegments / 4; step >= 1; step /= 2)
        for (int i = 0; i + 2 * step <= kSegments; i += 2 * step)
            for (int k : {i, i + step, i + 2 * step}) vertices_.push_back({p[k].x, p[k].y, u, v, r, g, b, a});
}

void UiRenderer::ellipse(const ScreenRect& rc, Color c) {
    ellipse((rc.x0 + rc.x1) / 2, (rc.y0 + rc.y1) / 2, rc.width() / 2, rc.height() / 2, c);
}

// Bands between circles (and the rect's edge for the last), each a ring of
// quads along rays from the centre; the rect's corners are rays of their own,
// so the last band reaches them.
void UiRenderer::vignette(const ScreenRect& rc, Color c, float softness) {
    if (byte(c.a) == 0) return;
    const float u = font_->solidU(), v = font_->solidV();
    const float cx = (rc.x0 + rc.x1) / 2, cy = (rc.y0 + rc.y1) / 2;
    const float hw = rc.width() / 2, hh = rc.height() / 2, radius = std::min(hw, hh);
    auto toEdge = [&](float dx, float dy) {
        return std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                        std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    };
    // The soft edge fades in evenly from `softness` of the radius inside the
    // circle out to it: rings whose alpha is blended from their inner edge to
    // their outer one (no bands to see).
    constexpr int kSegments = 64;
    constexpr int kRings = 8;
    const float kSoftFrom = 1 - std::clamp(softness, 0.0f, 1.0f);
    float angles[kSegments + 5];
    for (int i = 0; i <= kSegments; ++i) angles[i] = 2 * kPi * float(i) / kSegments;
    const float corner = std::atan2(hh, hw);
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    std::copy(corners, corners + 4, angles + kSegments + 1);
    std::sort(angles, angles + kSegments + 5);
    float dx[kSegments + 5], dy[kSegments + 5], edge[kSegments + 5];
    for (int i = 0; i < kSegments + 5; ++i) {
        dx[i] = std::cos(angles[i]), dy[i] = std::sin(angles[i]);
        edge[i] = toEdge(dx[i], dy[i]);
    }
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b);
    for (int ring = 0; ring <= kRings; ++ring) {
        const bool outer = ring == kRings;
        const uint8_t ai = byte(c.a * (outer ? 1.0f : float(ring) / float(kRings)));
        const uint8_t ao = byte(c.a * (outer ? 1.0f : float(ring + 1) / float(kRings)));
        begin(false, ai < 255);
        const float r0 = radius * (kSoftFrom + (1 - kSoftFrom) * float(ring) / float(kRings));
        const float r1 = radius * (kSoftFrom + (1 - kSoftFrom) * float(ring + 1) / float(kRings));
        for (int i = 0; i + 1 < kSegments + 5; ++i) {
            const float d0x = dx[i], d0y = dy[i], d1x = dx[i + 1], d1y = dy[i + 1];
            const float e0 = edge[i], e1 = edge[i + 1];
            const float o0 = outer ? e0 : std::min(r1, e0), o1 = outer ? e1 : std::min(r1, e1);
            const float i0 = std::min(r0, o0), i1 = std::min(r0, o1);
            if (o0 <= i0 && o1 <= i1) continue;
            const Vertex p0{cx + d0x * i0, cy + d0y * i0, u, v, r, g, b, ai};
            const Vertex p1{cx + d1x * i1, cy + d1y * i1, u, v, r, g, b, ai};
            const Vertex q0{cx + d0x * o0, cy + d0y * o0, u, v, r, g, b, ao};
            const Vertex q1{cx + d1x * o1, cy + d1y * o1, u, v, r, g, b, ao};
            vertices_.insert(vertices_.end(), {p0, q0, q1, p0, q1, p1});
        }
    }
}

// A fan from the centre over the outline: four quarter circles of a few
// steps each, joined by the straight sides.
void UiRenderer::rounded(const ScreenRect& rc, float radius, Color c, bool top, bool bottom) {
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    if (a == 0 || rc.width() <= 0 || rc.height() <= 0) return;
    radius = std::min({radius, rc.width() / 2, rc.height() / 2});
    if (radius < 1) return rect(rc, c);
    begin(false, a < 255);
    if (a == 255) {
        const float inset = radius * 0.3f;  // what the corners leave surely covered
        opaque_.push_back({rc.x0 + (top && bottom ? inset : 0), rc.y0 + (top ? inset : 0),
                           rc.x1 - (top && bottom ? inset : 0), rc.y1 - (bottom ? inset : 0)});
    }
    const float u = font_->solidU(), v = font_->solidV();
    constexpr int kSteps = 6;
    Vec2 outline[4 * (kSteps + 1)];
    int n = 0;
    // Corners clockwise on the screen from the top left; a square one is a single point.
    const struct {
        float cx, cy, start;
        bool round;
    } corners[4] = {{rc.x0 + radius, rc.y0 + radius, kPi, top},
                    {rc.x1 - radius, rc.y0 + radius, 1.5f * kPi, top},
                    {rc.x1 - radius, rc.y1 - radius, 0, bottom},
                    {rc.x0 + radius, rc.y1 - radius, 0.5f * kPi, bottom}};
    const Vec2 square[4] = {{rc.x0, rc.y0}, {rc.x1, rc.y0}, {rc.x1, rc.y1}, {rc.x0, rc.y1}};
    for (int k = 0; k < 4; ++k) {
        if (!corners[k].round) {
            outline[n++] = square[k];
            continue;
        }
        for (int i = 0; i <= kSteps; ++i) {
            const float angle = corners[k].start + 0.5f * kPi * float(i) / kSteps;
            outline[n++] = {corners[k].cx + radius * std::cos(angle), corners[k].cy + radius * std::sin(angle)};
        }
    }
    const Vec2 m{(rc.x0 + rc.x1) / 2, (rc.y0 + rc.y1) / 2};
    for (int i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % n];
        vertices_.push_back({m.x, m.y, u, v, r, g, b, a});
        vertices_.push_back({p.x, p.y, u, v, r, g, b, a});
        vertices_.push_back({q.x, q.y, u, v, r, g, b, a});
    }
}

// The kit's button: the darker edge shows below the face; pressed, the face
// covers it. A rim of lighter colour along the top catches the light.
void UiRenderer::raised(const ScreenRect& rc, Color c, bool pressed) {
    const float d = raisedDepth(rc.height());
    const float radius = std::min(rc.height() * 0.24f, rc.width() * 0.24f);
    const Color edge{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
    if (!pressed) rounded({rc.x0, rc.y0 + d, rc.x1, rc.y1}, radius, edge);
    const ScreenRect face = pressed ? ScreenRect{rc.x0, rc.y0 + d, rc.x1, rc.y1} : ScreenRect{rc.x0, rc.y0, rc.x1, rc.y1 - d};
    rounded(face, radius, mix(c, Color::white(), 0.25f));
    const float rim = std::max(1.0f, std::round(face.height() * 0.07f));
    rounded({face.x0, face.y0 + rim, face.x1, face.y1}, radius, c);
}

void UiRenderer::triangle(Vec2 p0, Vec2 p1, Vec2 p2, Color c) {
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    const float u = font_->solidU(), v = font_->solidV();
    if (a == 0) return;
    begin(false, a < 255);
    vertices_.push_back({p0.x, p0.y, u, v, r, g, b, a});
    vertices_.push_back({p1.x, p1.y, u, v, r, g, b, a});
    vertices_.push_back({p2.x, p2.y, u, v, r, g, b, a});
}

// A drawn picture's shapes, mapped from its unit box onto `box`.
bool UiRenderer::picture(std::string_view name, const ScreenRect& box, Color tint) {
    // shapes_ is kept between calls only to reuse its memory. A false return leaves the batch
    // untouched, and image() then falls back to a badge.
    shapes_.clear();
    if (!pictureShapes(name, shapes_)) return false;
    const float w = box.width(), h = box.height();
    // With a box from x 100 to 300, a unit x of 0.25 lands at 150.
    auto at = [&](float x, float y) { return Vec2{box.x0 + x * w, box.y0 + y * h}; };
    for (const PictureShape& s : shapes_) {
        const Color c = times(s.color, tint);
        switch (s.kind) {
            case PictureShape::Kind::Rect: {
                const Vec2 a = at(s.v[0], s.v[1]), b = at(s.v[2], s.v[3]);
                rect({a.x, a.y, b.x, b.y}, c);
                break;
            }
            case PictureShape::Kind::Ellipse: {
                const Vec2 m = at(s.v[0], s.v[1]);
                ellipse(m.x, m.y, s.v[2] * w, s.v[3] * h, c);
                break;
            }
            case PictureShape::Kind::Triangle:
                triangle(at(s.v[0], s.v[1]), at(s.v[2], s.v[3]), at(s.v[4], s.v[5]), c);
                break;
        }
    }
    return true;
}

void UiRenderer::radial(const ScreenRect& rc, float fill, Color c) {
    if (fill <= 0) return;
    const uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    const float u = font_->solidU(), v = font_->solidV();
    if (a == 0) return;
    begin(false, a < 255);
    const float cx = (rc.x0 + rc.x1) / 2, cy = (rc.y0 + rc.y1) / 2;
    const float hw = rc.width() / 2, hh = rc.height() / 2;
    // From the bottom, clockwise as seen on the screen (y grows down).
    // Where the ray at `angle` leaves the rect, and through which side.
    auto edge = [&](float angle, int& side) {
        // Angle 0 points down, pi / 2 left and pi up.
        const float dx = -std::sin(angle), dy = std::cos(angle);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
        // Sides: 0 left, 1 right, 2 top, 3 bottom; -1 is an exact corner, which belongs to none
        // and so is kept as a triangle's corner below.
        side = tx < ty ? (dx < 0 ? 0 : 1) : tx > ty ? (dy < 0 ? 2 : 3) : -1;
        const float t = std::min(tx, ty);
        return Vec2{cx + dx * t, cy + dy * t};
    };
    // Steps along the same side of the rect make one triangle: the same
    // pixels as a sliver a step, without the slivers' edges to rasterise.
    constexpr int kSegments = 64;
    const float end = 2 * kPi * clamp01(fill);
    const int steps = std::max(1, int(std::ceil(kSegments * clamp01(fill))));
    int fromSide = -1, side = -1;
    Vec2 from = edge(0, fromSide), p1 = edge(end / float(steps), side);
    for (int i = 0; i < steps; ++i) {
        int nextSide = -1;
        const bool last = i + 1 == steps;
        const Vec2 next = last ? p1 : edge(end * float(i + 2) / float(steps), nextSide);
        // `from` to p1 is the triangle not yet emitted. It grows while `from`, p1 and the point
        // after lie on one side, and is emitted once that ends, so a step round a corner gets a
        // triangle of its own. The last step has no next ray and always emits.
        if (last || side < 0 || side != fromSide || side != nextSide) {
            vertices_.push_back({cx, cy, u, v, r, g, b, a});
            vertices_.push_back({from.x, from.y, u, v, r, g, b, a});
            vertices_.push_back({p1.x, p1.y, u, v, r, g, b, a});
            from = p1;
            fromSide = side;
        }
        p1 = next;
        side = nextSide;
    }
}

void UiRenderer::text(std::string_view s, const ScreenRect& box, float pixels, Color c, Text::Align align,
                      bool wrap, Typeface face) {
    if (s.empty() || pixels < 1 || !font_->loaded()) return;
    lines_.clear();
    // A label's text wraps and fits its box; the ad's own texts are laid out as given.
    if (wrap) pixels = fitText(*font_, s, pixels, box.width(), box.height(), lines_, face);
    else wrapText(*font_, s, pixels, box.width(), false, lines_, face);
    const int size = Font::bakedSize(pixels);
    const float k = pixels / float(size);
    const float lineH = font_->lineHeight(size, face) * k;
    const float ascent = font_->ascent(size, face) * k;
    float baseline = (box.y0 + box.y1) / 2 - lineH * float(lines_.size()) / 2 + ascent;
    for (std::string_view line : lines_) {
        const float width = font_->measure(line, pixels, face);
        float pen = align == Text::Align::Left    ? box.x0
                    : align == Text::Align::Right ? box.x1 - width
                                                  : (box.x0 + box.x1 - width) / 2;
        pen = std::round(pen);
        const float by = std::round(baseline);
        uint32_t prev = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = nextCodePoint(line, i);
            if (prev) pen += font_->kerning(prev, cp, size, face) * k;
            const Font::Glyph& g = font_->glyph(cp, size, face);
            if (g.drawn)
                quad(pen + g.x0 * k, by + g.y0 * k, pen + g.x1 * k, by + g.y1 * k, g.u0, g.v0, g.u1, g.v1, c, true);
            pen += g.advance * k;
            prev = cp;
        }
        baseline += lineH;
    }
}

// A shadow down and to the right, a dark ring of copies around the glyphs,
// then the ink: readable over the brightest sky and the darkest shade.
void UiRenderer::outlinedText(std::string_view s, const ScreenRect& box, float pixels, Color c, Text::Align align,
                              Typeface face) {
    const float o = std::max(1.0f, std::round(pixels * 0.06f));
    const Color dark{0.02f, 0.03f, 0.05f, c.a * 0.9f};
    auto at = [&](float dx, float dy, Color ink) {
        text(s, {box.x0 + dx, box.y0 + dy, box.x1 + dx, box.y1 + dy}, pixels, ink, align, true, face);
    };
    at(o * 1.8f, o * 1.8f, Color{0, 0, 0, c.a * 0.45f});
    for (float dx : {-o, 0.0f, o})
        for (float dy : {-o, 0.0f, o})
            if (dx != 0 || dy != 0) at(dx, dy, dark);
    at(0, 0, c);
}

// [SECTION] widgets

void UiRenderer::image(const UiNode& n, const Image& img, Color c, const Button* button, bool hovered) {
    ScreenRect r = n.rect;
    const float f = img.fillAmount();
    if (img.shape == Image::Shape::Raised && img.sprite.empty()) {
        const bool on = !button || button->interactable;
        if (!on) c = Color{greyOf(c).r, greyOf(c).g, greyOf(c).b, c.a};
        if (on && hovered) c = mix(c, Color::white(), 0.08f);
        return raised(r, c, on && button && button->pressed());
    }
    if (!img.sprite.empty() && img.fillMethod == Image::FillMethod::None && picture(img.sprite, r, c)) return;
    if (!img.sprite.empty()) c = times(c, badgeColour(img.sprite));
    if (img.shape == Image::Shape::Vignette) return vignette(r, c, img.softness);
    if (img.shape == Image::Shape::Ellipse) return ellipse(r, c);
    switch (img.fillMethod) {
        case Image::FillMethod::None: rect(r, c); break;
        case Image::FillMethod::Horizontal:
            r.x1 = r.x0 + r.width() * f;
            rect(r, c);
            break;
        case Image::FillMethod::Vertical:
            r.y0 = r.y1 - r.height() * f;
            rect(r, c);
            break;
        case Image::FillMethod::Radial: radial(r, f, c); break;
    }
    if (!img.sprite.empty()) {
        size_t initial = 0;
        nextCodePoint(img.sprite, initial);
        text(std::string_view(img.sprite).substr(0, initial), n.rect, n.rect.height() * 0.6f, Color{1, 1, 1, c.a},
             Text::Align::Center, false);
    }
}

void UiRenderer::node(const UiNode& n, const Button* hovered, double time) {
    const GameObject& obj = *n.object;
    if (n.after) {
        if (auto* s = obj.getComponent<Slider>()) {
            const float range = s->maxValue - s->minValue;
            const float f = range > 0 ? clamp01((s->value() - s->minValue) / range) : 0;
            const float a = s->interactable ? 1.0f : 0.5f;
            const float cy = (n.rect.y0 + n.rect.y1) / 2, h = n.rect.height();
            const float x = n.rect.x0 + n.rect.width() * f;
            // A thumb-tall slider: the fill and the knob stay a line and a dot.
            const float bar = std::min(h * 0.175f, 8 * n.scale), knob = std::min(h * 0.5f, 30 * n.scale);
            rect({n.rect.x0, cy - bar, x, cy + bar}, Color{0.93f, 0.62f, 0.13f, a});
            circle(x, cy, knob + std::max(1.0f, 3 * n.scale), Color{0.10f, 0.12f, 0.16f, a});
            circle(x, cy, knob, Color{1, 1, 1, a});
        }
        return;
    }
    if (auto* img = obj.getComponent<Image>(); img && img->enabled) {
        Color c = img->color;
        const auto* b = obj.getComponent<Button>();
        if (b && img->shape != Image::Shape::Raised) {
            const float t = !b->interactable ? 0.78f : b->pressed() ? 0.78f : b == hovered ? 0.96f : 1.0f;
            c = {c.r * t, c.g * t, c.b * t, b->interactable ? c.a : c.a * 0.5f};
        }
        image(n, *img, c, b, b && b == hovered);
    }
    if (auto* t = obj.getComponent<Text>()) {
        if (t->outlined)
            outlinedText(t->text, n.rect, t->fontSize * n.scale, t->color, t->align, t->face);
        else
            text(t->text, n.rect, t->fontSize * n.scale, t->color, t->align, true, t->face);
    }
    if (auto* f = obj.getComponent<InputField>()) {
        const auto* img = obj.getComponent<Image>();
        Color box = img && img->enabled ? img->color : Color::white();
        if (!img || !img->enabled) {
            rect(n.rect, box);
            border(n.rect, std::max(1.0f, 3 * n.scale), Color{0.2f, 0.2f, 0.25f, 1});
        }
        const bool light = box.r * 0.3f + box.g * 0.59f + box.b * 0.11f > 0.5f;
        const Color ink = light ? Color{0.08f, 0.08f, 0.1f, 1} : Color::white();
        const float pad = 16 * n.scale, px = n.rect.height() * 0.5f;
        const ScreenRect inner{n.rect.x0 + pad, n.rect.y0, n.rect.x1 - pad, n.rect.y1};
        if (f->text.empty())
            text(f->placeholder, inner, px, Color{ink.r, ink.g, ink.b, 0.45f}, Text::Align::Left, false);
        else
            text(f->text, inner, px, ink, Text::Align::Left, false);
        if (f->focused && std::fmod(time, 1.0) < 0.5) {
            const float x = inner.x0 + font_->measure(f->text, px) + 2;
            const float cy = (n.rect.y0 + n.rect.y1) / 2;
            rect({x, cy - px * 0.6f, x + std::max(2.0f, 3 * n.scale), cy + px * 0.6f}, ink);
        }
    }
}

// [SECTION] ad stand-in

void UiRenderer::ads(const AdOverlay& a, int w, int h) {
    const float s = UiLayout::adScale(w, h);
    if (a.banner) {
        const ScreenRect b = UiLayout::bannerRect(a.bannerPosition, w, h);
        rect(b, Color{0.96f, 0.96f, 0.96f, 1});
        border(b, std::max(1.0f, 3 * s), Color{0.2f, 0.45f, 0.85f, 1});
        text("Test banner", {b.x0, b.y0, b.x1, b.y0 + b.height() * 0.62f}, 40 * s, Color{0.1f, 0.1f, 0.1f, 1},
             Text::Align::Center, false);
        text(a.bannerUnit, {b.x0, b.y0 + b.height() * 0.5f, b.x1, b.y1}, 26 * s, Color{0.35f, 0.35f, 0.4f, 1},
             Text::Align::Center, false);
    }
    if (a.showing.empty()) return;
    const ScreenRect all{0, 0, float(w), float(h)};
    // Opaque over the whole screen: it hides the widgets and the banner, and leaves findOpen()
    // with an empty open rect.
    rect(all, Color{0.06f, 0.07f, 0.1f, 1});
    text("Test Ad", {0, float(h) * 0.25f, float(w), float(h) * 0.5f}, 140 * s, Color::white(), Text::Align::Center,
         false);
    text(a.showing, {0, float(h) * 0.5f, float(w), float(h) * 0.62f}, 52 * s, Color{0.7f, 0.75f, 0.85f, 1},
         Text::Align::Center, false);
    const float progress = a.length > 0 ? clamp01(a.elapsed / a.length) : 1;
    const ScreenRect bar{float(w) * 0.2f, float(h) * 0.72f, float(w) * 0.8f, float(h) * 0.72f + 16 * s};
    rect(bar, Color{0.25f, 0.27f, 0.32f, 1});
    rect({bar.x0, bar.y0, bar.x0 + bar.width() * progress, bar.y1}, Color{0.2f, 0.75f, 0.35f, 1});
    const ScreenRect skip = UiLayout::adSkipRect(w, h);
    rect(skip, Color{0.85f, 0.85f, 0.88f, 1});
    text("Skip", skip, 56 * s, Color{0.1f, 0.1f, 0.12f, 1}, Text::Align::Center, false);
    // Close appears once the time is up, whereas Skip is drawn from the start.
    if (a.elapsed >= a.length) {
        const ScreenRect close = UiLayout::adCloseRect(w, h);
        circle((close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2, close.width() / 2, Color{0.85f, 0.85f, 0.88f, 1});
        text("\xC3\x97", close, 90 * s, Color{0.1f, 0.1f, 0.12f, 1}, Text::Align::Center, false);
    }
}

// [SECTION] cutaway overlay

// Bars that slide in over the first fifth of a second, the tag on its
// plate at the top left inside the bar's line, the hint at the bottom right;
// both fade in with the bars.
void UiRenderer::cutaway(const CutawayOverlay& c, float elapsed, int w, int h) {
    const float s = float(h) / 1080.0f;
    const float in = clamp01(elapsed / 0.2f);
    const float ease = in * (2 - in);
    const float bar = std::round(float(h) * std::clamp(c.letterbox, 0.0f, 0.25f) * ease);
    if (bar >= 1) {
        rect({0, 0, float(w), bar}, c.bars);
        rect({0, float(h) - bar, float(w), float(h)}, c.bars);
    }
    auto faded = [ease](Color k) { return Color{k.r, k.g, k.b, k.a * ease}; };
    const float margin = 40 * s;
    if (!c.tag.empty()) {
        const float px = c.tagSize * s;
        const float padX = px * 0.45f, plateH = px * 1.25f;
        const float textW = font_->measure(c.tag, px, Typeface::Display);
        const ScreenRect plate{margin, bar + margin * 0.5f, margin + textW + 2 * padX, bar + margin * 0.5f + plateH};
        rounded(plate, plateH * 0.22f, faded(c.tagPlate));
        text(c.tag, plate, px, faded(c.tagInk), Text::Align::Center, false, Typeface::Display);
    }
    if (!c.hint.empty()) {
        const float px = c.hintSize * s;
        const float lineH = px * 1.4f;
        const ScreenRect box{float(w) * 0.5f, float(h) - bar - margin * 0.5f - lineH, float(w) - margin,
                             float(h) - bar - margin * 0.5f};
        outlinedText(c.hint, box, px, faded(c.hintInk), Text::Align::Right, Typeface::Body);
    }
}

void UiRenderer::build(const UiLayout& layout, const Button* hovered, const AdOverlay& overlay, double time) {
    // A frame whose glyphs filled the atlas is built again on a fresh one, so
    // no text of it is drawn without its letters.
    for (int pass = 0; pass < 2; ++pass) {
        buildOnce(layout, hovered, overlay, time);
        if (!font_->filled()) break;
    }
}

void UiRenderer::buildOnce(const UiLayout& layout, const Button* hovered, const AdOverlay& overlay, double time) {
    drawCalls_ = 0;
    font_->beginFrame();
    vertices_.clear();
    runs_.clear();
    opaque_.clear();
    const auto& nodes = layout.nodes();
    sunk_.clear();
    float dy = 0;
    if (cutaway_) cutaway(*cutaway_, cutawayElapsed_, layout.width(), layout.height());
    for (size_t i = 0; i < (cutaway_ ? 0 : nodes.size()); ++i) {
        while (!sunk_.empty() && sunk_.back().first <= int(i)) {
            dy -= sunk_.back().second;
            sunk_.pop_back();
        }
        // A control standing on a raised face is a control of its own: it
        // stays where it takes presses.
        if (dy != 0 && !nodes[i].after && nodes[i].object->getComponent<Button>()) {
            sunk_.push_back({nodes[i].end, -dy});
            dy = 0;
        }
        UiNode n = nodes[i];
        n.rect.y0 += dy;
        n.rect.y1 += dy;
        const size_t first = vertices_.size(), opaque = opaque_.size();
        node(n, hovered, time);
        // On a turned leaf: every corner drawn goes through the turn, and
        // nothing of it counts as covering the view.
        if (n.swing >= 0 && size_t(n.swing) < layout.swings().size()) {
            const UiSwing& s = layout.swings()[size_t(n.swing)];
            for (size_t v = first; v < vertices_.size(); ++v) {
                const Vec2 p = s.turn({vertices_[v].x, vertices_[v].y});
                vertices_[v].x = p.x;
                vertices_[v].y = p.y;
            }
            opaque_.resize(opaque);
        }
        // What stands on a raised face rides on it: centred on the face, and
        // down with it while it is pressed.
        const auto* img = n.after ? nullptr : n.object->getComponent<Image>();
        if (img && img->enabled && img->shape == Image::Shape::Raised && img->sprite.empty()) {
            const auto* b = n.object->getComponent<Button>();
            const float half = raisedDepth(n.rect.height()) / 2;
            const float shift = b && b->interactable && b->pressed() ? half : -half;
            sunk_.push_back({n.end, shift});
            dy += shift;
        }
    }
    // A cutaway is the whole screen's: the banner waits until it is over.
    if (cutaway_) {
        AdOverlay fullScreenOnly = overlay;
        fullScreenOnly.banner = false;
        ads(fullScreenOnly, layout.width(), layout.height());
    } else {
        ads(overlay, layout.width(), layout.height());
    }
    findOpen(layout.width(), layout.height());
}

// Opaque rects that cover a whole side of what is still open move that side
// in, until none does: what lies beyond the open rect is painted over by them.
void UiRenderer::findOpen(int w, int h) {
    ScreenRect o{0, 0, float(w), float(h)};
    // Repeated because one rect can open the way for another. On 1920 x 1080, a left panel from
    // (0, 100) to (300, 1080) does not span the height at first; once a top bar moves y0 to 100 it
    // does, and the next pass moves x0 to 300. A side moves only inwards, so the loop ends.
    for (bool moved = true; moved && o.x0 < o.x1 && o.y0 < o.y1;) {
        moved = false;
        for (const ScreenRect& q : opaque_) {
            const bool rows = q.y0 <= o.y0 && q.y1 >= o.y1, columns = q.x0 <= o.x0 && q.x1 >= o.x1;
            auto in = [&](float& side, float to, bool ok) {
                if (ok) side = to, moved = true;
            };
            in(o.x0, q.x1, rows && q.x0 <= o.x0 && q.x1 > o.x0);
            in(o.x1, q.x0, rows && q.x1 >= o.x1 && q.x0 < o.x1);
            in(o.y0, q.y1, columns && q.y0 <= o.y0 && q.y1 > o.y0);
            in(o.y1, q.y0, columns && q.y1 >= o.y1 && q.y0 < o.y1);
        }
    }
    open_ = o.x0 < o.x1 && o.y0 < o.y1 ? o : ScreenRect{};
}

void UiRenderer::draw(int w, int h) {
    gl::Viewport(0, 0, w, h);
    // Depth test and face culling stay off on return, so later drawing that needs them has to turn
    // them on itself.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    flush(w, h);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

}  // namespace fh
