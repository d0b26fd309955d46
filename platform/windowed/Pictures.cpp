/*
 * Turns a picture's name into a list of flat coloured shapes: coins, gems, markers, flags and
 * portraits. pictureShapes() chooses a drawing function by exact name or by prefix, and that
 * function appends rectangles, ellipses and triangles through a Canvas. Coordinates run from 0 to
 * 1 across the picture with y pointing down, and the drawings count on later shapes covering
 * earlier ones, so the order of calls is part of each picture. Unknown flags and all portraits
 * take their features from a hash of the name, so the same name gives the same picture each time.
 */
#include "platform/windowed/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace fh {

namespace {

using K = PictureShape::Kind;

// Appends to the caller's vector, which has to outlive it. What the numbers of a shape mean
// depends on its kind: two opposite corners for a rectangle, centre and radii for an ellipse,
// three corners for a triangle.
struct Canvas {
    std::vector<PictureShape>& out;
    void rect(float x0, float y0, float x1, float y1, Color c) { out.push_back({K::Rect, {x0, y0, x1, y1}, c}); }
    void ellipse(float cx, float cy, float rx, float ry, Color c) {
        out.push_back({K::Ellipse, {cx, cy, rx, ry}, c});
    }
    void circle(float cx, float cy, float r, Color c) { ellipse(cx, cy, r, r, c); }
    void tri(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
        out.push_back({K::Triangle, {ax, ay, bx, by, cx, cy}, c});
    }
};

// FNV-1a over the bytes, then a few shifts and a multiply to spread the bits. Unsigned arithmetic
// wraps by definition, and reading bytes as unsigned char keeps non-ASCII names the same whether
// or not char is signed. Changing a constant here changes every portrait and every made-up flag.
uint32_t hashOf(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    // Mix the low bits, which pick the features.
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// Darkens for k below 1 and brightens above it, leaving alpha alone. Nothing is clamped: the
// palest skin at 1.05 has a red of 1.029.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Discs laid on one another, so only the rim of each stays visible: 0.50 under 0.43 leaves a dark
// edge 0.07 wide. The small ellipse at the upper left is a glint.
void coin(Canvas& p) {
    p.circle(0.5f, 0.5f, 0.5f, {0.72f, 0.48f, 0.08f, 1});
    p.circle(0.5f, 0.5f, 0.43f, {1.0f, 0.80f, 0.22f, 1});
    p.circle(0.5f, 0.5f, 0.31f, {0.93f, 0.66f, 0.14f, 1});
    p.rect(0.44f, 0.30f, 0.56f, 0.70f, {1.0f, 0.88f, 0.42f, 1});
    p.ellipse(0.33f, 0.28f, 0.08f, 0.05f, {1, 0.96f, 0.75f, 1});
}

// The first two triangles split the sloping top along its diagonal, and the third is the whole
// lower point.
void gem(Canvas& p) {
    const Color light{0.62f, 0.92f, 1, 1}, mid{0.28f, 0.66f, 0.98f, 1}, deep{0.14f, 0.42f, 0.86f, 1};
    p.tri(0.26f, 0.18f, 0.74f, 0.18f, 0.96f, 0.40f, light);
    p.tri(0.26f, 0.18f, 0.96f, 0.40f, 0.04f, 0.40f, light);
    p.tri(0.04f, 0.40f, 0.96f, 0.40f, 0.5f, 0.94f, mid);
    // Covers the right half of the lower point, so that side looks turned from the light.
    p.tri(0.5f, 0.40f, 0.96f, 0.40f, 0.5f, 0.94f, deep);
    p.tri(0.36f, 0.18f, 0.64f, 0.18f, 0.5f, 0.40f, {0.85f, 0.97f, 1, 1});
}

void knob(Canvas& p) {
    p.circle(0.5f, 0.5f, 0.5f, {0.55f, 0.40f, 0.10f, 1});
    p.circle(0.5f, 0.5f, 0.38f, {0.95f, 0.78f, 0.30f, 1});
    p.circle(0.40f, 0.38f, 0.12f, {1, 0.95f, 0.7f, 1});
}

// Each disc is 0.10 smaller than the one before, which leaves rings of equal width.
void target(Canvas& p) {
    const Color red{0.85f, 0.16f, 0.14f, 1}, white{0.97f, 0.95f, 0.9f, 1};
    p.circle(0.5f, 0.5f, 0.5f, red);
    p.circle(0.5f, 0.5f, 0.40f, white);
    p.circle(0.5f, 0.5f, 0.30f, red);
    p.circle(0.5f, 0.5f, 0.20f, white);
    p.circle(0.5f, 0.5f, 0.10f, red);
}

// The tick is a fan of four triangles that share the corner (0.48, 0.70), each one taking the next
// edge of its outline. Moving that corner means changing all four.
void marker(Canvas& p, bool on) {
    if (on) {
        p.circle(0.5f, 0.5f, 0.5f, {0.75f, 0.55f, 0.05f, 1});
        p.circle(0.5f, 0.5f, 0.42f, {1, 0.82f, 0.2f, 1});
        // A tick.
        p.tri(0.26f, 0.52f, 0.36f, 0.42f, 0.48f, 0.70f, {1, 1, 1, 1});
        p.tri(0.36f, 0.42f, 0.48f, 0.56f, 0.48f, 0.70f, {1, 1, 1, 1});
        p.tri(0.48f, 0.56f, 0.74f, 0.28f, 0.48f, 0.70f, {1, 1, 1, 1});
        p.tri(0.74f, 0.28f, 0.80f, 0.36f, 0.48f, 0.70f, {1, 1, 1, 1});
    } else {
        p.circle(0.5f, 0.5f, 0.5f, {0.35f, 0.37f, 0.42f, 1});
        p.circle(0.5f, 0.5f, 0.40f, {0.20f, 0.22f, 0.27f, 1});
    }
}

// ------------------------------------------------------------------ flags

void stripes(Canvas& p, bool vertical, std::initializer_list<Color> colours) {
    const float n = float(colours.size());
    float i = 0;
    for (Color c : colours) {
        if (vertical)
            p.rect(i / n, 0, (i + 1) / n, 1, c);
        else
            p.rect(0, i / n, 1, (i + 1) / n, c);
        ++i;
    }
}

// A straight band from (x0, y0) to (x1, y1), `half` thick each side (in the
// box's units, measured across y).
void band(Canvas& p, float x0, float y0, float x1, float y1, float half, Color c) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // Two equal ends have no direction, and the division below would be by zero.
    if (len <= 0) return;
    // The line's direction turned a quarter and scaled to `half`; both ends move by it to each
    // side, giving four corners and two triangles. From (0, 0) to (1, 1) with half 0.1, nx is
    // about -0.071 and ny about 0.071.
    const float nx = -dy / len * half, ny = dx / len * half;
    p.tri(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, c);
    p.tri(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, c);
}

// Returns true on every path, since a country not listed still gets stripes made from its name.
// Names have to match exactly, capitals and spaces included.
bool flag(Canvas& p, std::string_view country) {
    const Color red{0.82f, 0.12f, 0.16f, 1}, white{0.97f, 0.97f, 0.97f, 1}, blue{0.0f, 0.20f, 0.55f, 1};
    const Color green{0.0f, 0.55f, 0.30f, 1}, yellow{1.0f, 0.80f, 0.0f, 1}, black{0.05f, 0.05f, 0.05f, 1};
    if (country == "France") stripes(p, true, {blue, white, red});
    else if (country == "Italy") stripes(p, true, {green, white, red});
    else if (country == "Germany") stripes(p, false, {black, red, yellow});
    else if (country == "Nigeria") stripes(p, true, {green, white, green});
    else if (country == "India") {
        stripes(p, false, {{1.0f, 0.6f, 0.2f, 1}, white, {0.07f, 0.53f, 0.03f, 1}});
        p.circle(0.5f, 0.5f, 0.11f, {0.0f, 0.0f, 0.5f, 1});
        p.circle(0.5f, 0.5f, 0.08f, white);
    } else if (country == "Mexico") {
        stripes(p, true, {green, white, red});
        p.circle(0.5f, 0.5f, 0.1f, {0.55f, 0.35f, 0.15f, 1});
    } else if (country == "Japan") {
        p.rect(0, 0, 1, 1, white);
        // The radii differ because the units are those of the box: 0.17 by 0.25 comes out round on
        // a box about one and a half times as wide as it is high.
        p.ellipse(0.5f, 0.5f, 0.17f, 0.25f, {0.74f, 0.0f, 0.18f, 1});
    } else if (country == "Spain") {
        p.rect(0, 0, 1, 1, red);
        p.rect(0, 0.25f, 1, 0.75f, yellow);
    } else if (country == "Canada") {
        stripes(p, true, {red, white, white, red});
        // The maple leaf: a point at the top, two lobes each side, a stem.
        p.tri(0.5f, 0.20f, 0.43f, 0.46f, 0.57f, 0.46f, red);
        // The leaf's pieces overlap on purpose, so they join into one outline without seams.
        p.tri(0.31f, 0.35f, 0.45f, 0.47f, 0.40f, 0.62f, red);
        p.tri(0.69f, 0.35f, 0.55f, 0.47f, 0.60f, 0.62f, red);
        p.rect(0.42f, 0.44f, 0.58f, 0.64f, red);
        p.tri(0.34f, 0.58f, 0.46f, 0.56f, 0.46f, 0.68f, red);
        p.tri(0.66f, 0.58f, 0.54f, 0.56f, 0.54f, 0.68f, red);
        p.rect(0.485f, 0.64f, 0.515f, 0.80f, red);
    } else if (country == "Kenya") {
        stripes(p, false, {black, white, red, red, white, green});
        p.ellipse(0.5f, 0.5f, 0.08f, 0.3f, red);
    } else if (country == "Pakistan") {
        p.rect(0, 0, 1, 1, {0.0f, 0.40f, 0.2f, 1});
        p.rect(0, 0, 0.25f, 1, white);
        p.circle(0.62f, 0.5f, 0.22f, white);
        // Cuts the white disc into a crescent by covering it with a smaller one, shifted up and to
        // the right. Its green has to equal the field's, or the cut would show.
        p.circle(0.67f, 0.45f, 0.19f, {0.0f, 0.40f, 0.2f, 1});
        p.circle(0.74f, 0.36f, 0.05f, white);  // the star
    } else if (country == "Brazil") {
        p.rect(0, 0, 1, 1, {0.0f, 0.6f, 0.29f, 1});
        // Two triangles that meet along y = 0.5 make the diamond.
        p.tri(0.5f, 0.1f, 0.92f, 0.5f, 0.08f, 0.5f, yellow);
        p.tri(0.08f, 0.5f, 0.92f, 0.5f, 0.5f, 0.9f, yellow);
        p.circle(0.5f, 0.5f, 0.18f, blue);
    } else if (country == "United States") {
        p.rect(0, 0, 1, 1, white);
        // Thirteen stripes: the white is already there, and the seven red ones take the even
        // places, the last from 12/13 to 1.
        for (int i = 0; i < 7; ++i) p.rect(0, float(2 * i) / 13, 1, float(2 * i + 1) / 13, red);
        // 0.54 is just over 7/13, so the blue corner covers the height of the top seven stripes.
        p.rect(0, 0, 0.45f, 0.54f, {0.24f, 0.23f, 0.43f, 1});
    } else if (country == "United Kingdom" || country == "Australia") {
        p.rect(0, 0, 1, 1, {0.0f, 0.14f, 0.49f, 1});
        // The right and bottom edges of the crosses: the full box, or its upper left quarter for
        // Australia. Everything below is scaled by them, so the white diagonals' half width of
        // 0.10 becomes 0.05 there.
        const float x1 = country == "Australia" ? 0.5f : 1.0f, y1 = country == "Australia" ? 0.5f : 1.0f;
        // The saltires under the cross: white, a narrower red on them.
        band(p, 0, 0, x1, y1, y1 * 0.10f, white);
        band(p, 0, y1, x1, 0, y1 * 0.10f, white);
        band(p, 0, 0, x1, y1, y1 * 0.035f, red);
        band(p, 0, y1, x1, 0, y1 * 0.035f, red);
        p.rect(0, y1 * 0.36f, x1, y1 * 0.64f, white);
        p.rect(x1 * 0.40f, 0, x1 * 0.60f, y1, white);
        p.rect(0, y1 * 0.42f, x1, y1 * 0.58f, red);
        p.rect(x1 * 0.45f, 0, x1 * 0.55f, y1, red);
        if (country == "Australia") {
            p.circle(0.25f, 0.77f, 0.07f, white);
            p.circle(0.75f, 0.3f, 0.04f, white);
            p.circle(0.68f, 0.62f, 0.04f, white);
            p.circle(0.85f, 0.55f, 0.04f, white);
            p.circle(0.76f, 0.85f, 0.04f, white);
        }
    } else {
        // A country of no known flag: two stripes of its own.
        const uint32_t h = hashOf(country);
        // Nine bits make a colour, three for each channel, in steps of 0.1 from 0.2 to 0.9. The
        // two stripes read bits 0 to 8 and 9 to 17, and bit 20 picks the direction, so the three
        // choices share no bits.
        auto colour = [](uint32_t v) {
            return Color{0.2f + float(v & 7) / 10, 0.2f + float((v >> 3) & 7) / 10, 0.2f + float((v >> 6) & 7) / 10, 1};
        };
        stripes(p, (h >> 20) & 1, {colour(h), colour(h >> 9)});
    }
    return true;
}

// ------------------------------------------------------------------ portraits

// The part of the portrait's round frame below the line y = y0: a fan over
// its arc, so that what fills it keeps inside the frame.
void below(Canvas& p, float y0, Color c) {
    constexpr int kSteps = 12;
    // The angle at which the line meets the circle on the right. For y0 = 0.93 the sine is 0.86
    // and the angle about 1.035, so the fan starts near x = 0.755 and ends near 0.245. The clamp
    // keeps asin defined for a line outside the frame.
    const float a = std::asin(std::clamp((y0 - 0.5f) / 0.5f, -1.0f, 1.0f));
    float px = 0.5f + 0.5f * std::cos(a), py = y0;
    for (int i = 1; i <= kSteps; ++i) {
        // Runs from a to pi - a; as y points down, that passes through the bottom of the circle.
        const float t = a + (3.14159265f - 2 * a) * float(i) / kSteps;
        const float x = 0.5f + 0.5f * std::cos(t), y = 0.5f + 0.5f * std::sin(t);
        p.tri(0.5f, y0, px, py, x, y, c);
        px = x, py = y;
    }
}

// A face of its own for every name: the shape of the head, the hair, the
// eyes, brows, nose and mouth, glasses, a beard, earrings, a cap, each
// picked from the name; everything stays inside the round frame.
void portrait(Canvas& p, std::string_view name) {
    static const Color skins[] = {{0.98f, 0.84f, 0.71f, 1}, {0.92f, 0.72f, 0.56f, 1}, {0.78f, 0.56f, 0.40f, 1},
                                  {0.58f, 0.39f, 0.26f, 1}, {0.42f, 0.28f, 0.19f, 1}, {0.86f, 0.66f, 0.50f, 1}};
    static const Color hairs[] = {{0.08f, 0.07f, 0.07f, 1}, {0.30f, 0.18f, 0.10f, 1}, {0.55f, 0.35f, 0.17f, 1},
                                  {0.93f, 0.78f, 0.42f, 1}, {0.70f, 0.26f, 0.10f, 1}, {0.78f, 0.78f, 0.80f, 1},
                                  {0.20f, 0.22f, 0.45f, 1}};
    static const Color shirts[] = {{0.85f, 0.25f, 0.22f, 1}, {0.20f, 0.45f, 0.85f, 1}, {0.22f, 0.62f, 0.35f, 1},
                                   {0.55f, 0.30f, 0.70f, 1}, {0.95f, 0.60f, 0.15f, 1}, {0.15f, 0.60f, 0.65f, 1},
                                   {0.25f, 0.25f, 0.30f, 1}};
    static const Color backs[] = {{0.35f, 0.55f, 0.78f, 1}, {0.88f, 0.66f, 0.36f, 1}, {0.45f, 0.70f, 0.50f, 1},
                                  {0.72f, 0.45f, 0.60f, 1}, {0.55f, 0.52f, 0.78f, 1}, {0.80f, 0.50f, 0.40f, 1}};
    // A second hash, of the name with a mark added, gives more bits to pick from, as the features
    // are too many for one.
    const uint32_t h = hashOf(name), g = hashOf(std::string(name) + "#");
    // The remainder keeps an index inside its table, so n must equal the table's length: h >> 3 =
    // 20 with 7 hairs picks index 6, the last. Adding a colour means changing n too, and that
    // gives many names another face.
    auto pick = [](uint32_t bits, uint32_t n) { return bits % n; };
    const Color skin = skins[pick(h, 6)], hair = hairs[pick(h >> 3, 7)], shirt = shirts[pick(h >> 6, 7)];
    const Color back = backs[pick(h >> 9, 6)];
    const int hairStyle = int(pick(h >> 12, 7));  // short, long, spiky, bun, fringe, cap, shaved
    const int head = int(pick(h >> 15, 3));       // oval, round, long jaw
    const int eyes = int(pick(h >> 17, 3));       // dots, whites, sleepy
    const int mouth = int(pick(h >> 19, 3));      // smile, flat, open
    // Long hair rules out a beard, and a beard rules out a moustache.
    const bool beard = hairStyle != 1 && pick(h >> 21, 4) == 0;
    const bool moustache = !beard && pick(h >> 23, 5) == 0;
    const bool glasses = pick(g, 4) == 0;
    const bool earrings = pick(g >> 3, 4) == 0;
    const bool freckles = pick(g >> 5, 5) == 0;
    // From 0.17 to 0.206 in four steps. Ears, hair and beard are placed from this half width, so
    // they follow the face.
    const float faceW = 0.17f + float(pick(g >> 8, 4)) * 0.012f;
    const float faceH = head == 1 ? 0.21f : head == 2 ? 0.24f : 0.23f;
    // One of -0.012, 0 and 0.012. A positive tilt raises the inner ends of the brows, a negative
    // one lowers them.
    const float browTilt = (float(pick(g >> 10, 3)) - 1) * 0.012f;
    const Color dark{0.12f, 0.10f, 0.10f, 1}, lips{0.62f, 0.25f, 0.25f, 1};

    p.circle(0.5f, 0.5f, 0.5f, back);
    p.circle(0.5f, 0.42f, 0.36f, shade(back, 1.12f));
    // Painted before the shoulders and the face, which then cover most of it; the hair on top is
    // added after the face.
    if (hairStyle == 1) {  // long hair falls behind the shoulders
        p.ellipse(0.5f, 0.45f, faceW + 0.09f, 0.30f, hair);
        p.rect(0.5f - faceW - 0.09f, 0.45f, 0.5f + faceW + 0.09f, 0.80f, hair);
    }
    // Shoulders and neck, within the frame.
    p.ellipse(0.5f, 0.88f, 0.31f, 0.13f, shirt);
    // Fills the bottom of the frame under the shoulders along the arc, where a rectangle would
    // stick out at the corners.
    below(p, 0.93f, shirt);
    p.rect(0.44f, 0.60f, 0.56f, 0.80f, shade(skin, 0.85f));
    p.tri(0.41f, 0.76f, 0.59f, 0.76f, 0.5f, 0.87f, shade(skin, 0.85f));
    // Ears, then the face.
    p.ellipse(0.5f - faceW, 0.47f, 0.04f, 0.06f, shade(skin, 0.92f));
    p.ellipse(0.5f + faceW, 0.47f, 0.04f, 0.06f, shade(skin, 0.92f));
    if (earrings) {
        p.circle(0.5f - faceW, 0.54f, 0.016f, {1, 0.82f, 0.25f, 1});
        p.circle(0.5f + faceW, 0.54f, 0.016f, {1, 0.82f, 0.25f, 1});
    }
    // Painted over the ears, which are centred on the face's edge, so only their outer parts show.
    // A round head is wider by 0.02 and lower.
    p.ellipse(0.5f, 0.46f, faceW + (head == 1 ? 0.02f : 0), faceH, skin);
    // Broadens the lower face into a heavier jaw.
    if (head == 2) p.ellipse(0.5f, 0.58f, faceW * 0.78f, 0.11f, skin);
    // The hair comes after the face so that it can overlap the forehead.
    switch (hairStyle) {
        case 0:  // short
            p.ellipse(0.5f, 0.30f, faceW + 0.03f, 0.12f, hair);
            p.rect(0.5f - faceW - 0.02f, 0.30f, 0.5f - faceW + 0.03f, 0.44f, hair);
            break;
        case 1:  // long
            p.ellipse(0.5f, 0.29f, faceW + 0.04f, 0.12f, hair);
            p.tri(0.5f - faceW, 0.30f, 0.58f, 0.30f, 0.5f - faceW, 0.42f, hair);
            break;
        case 2:  // spiky
            p.ellipse(0.5f, 0.31f, faceW + 0.02f, 0.09f, hair);
            for (int i = 0; i < 5; ++i) {
                // Five spikes, spaced evenly from one edge of the face to the other: for a half
                // width of 0.17 they stand at 0.33, 0.415, 0.5, 0.585 and 0.67.
                const float x = 0.5f - faceW + float(i) * faceW / 2;
                p.tri(x - 0.05f, 0.30f, x + 0.05f, 0.30f, x + 0.02f, 0.14f, hair);
            }
            break;
        case 3:  // a bun on top
            p.ellipse(0.5f, 0.30f, faceW + 0.02f, 0.11f, hair);
            p.circle(0.5f, 0.14f, 0.08f, hair);
            break;
        case 4:  // a fringe swept across the forehead
            p.ellipse(0.5f, 0.29f, faceW + 0.04f, 0.12f, hair);
            p.tri(0.5f - faceW - 0.02f, 0.28f, 0.5f + faceW + 0.03f, 0.28f, 0.5f + faceW, 0.40f, hair);
            break;
        case 5: {  // a cap with its peak
            // Taken from the shirt's colour, so that cap and shirt match.
            const Color cap = shade(shirt, 0.8f);
            p.ellipse(0.5f, 0.30f, faceW + 0.04f, 0.12f, cap);
            p.rect(0.5f - faceW - 0.04f, 0.30f, 0.5f + faceW + 0.04f, 0.34f, cap);
            p.ellipse(0.5f + faceW * 0.55f, 0.345f, faceW * 0.75f, 0.03f, shade(cap, 0.8f));
            break;
        }
        default:  // shaved: a shadow of hair at the temples
            p.rect(0.5f - faceW, 0.36f, 0.5f - faceW + 0.035f, 0.46f, shade(hair, 0.9f));
            p.rect(0.5f + faceW - 0.035f, 0.36f, 0.5f + faceW, 0.46f, shade(hair, 0.9f));
            break;
    }
    // Brows, eyes, glasses.
    const Color brow = shade(hair, 0.8f);
    // Each brow is a thin four-sided shape made of two triangles; the right one mirrors the left
    // about x = 0.5.
    p.tri(0.39f, 0.40f + browTilt, 0.46f, 0.395f - browTilt, 0.46f, 0.41f - browTilt, brow);
    p.tri(0.39f, 0.40f + browTilt, 0.39f, 0.415f + browTilt, 0.46f, 0.41f - browTilt, brow);
    p.tri(0.61f, 0.40f + browTilt, 0.54f, 0.395f - browTilt, 0.54f, 0.41f - browTilt, brow);
    p.tri(0.61f, 0.40f + browTilt, 0.61f, 0.415f + browTilt, 0.54f, 0.41f - browTilt, brow);
    for (float x : {0.425f, 0.575f}) {
        // A dark disc with a slightly lighter skin disc on it leaves a rim 0.01 wide. It has to
        // come before the eye, which it would otherwise hide.
        if (glasses) {
            p.circle(x, 0.45f, 0.05f, dark);
            p.circle(x, 0.45f, 0.04f, shade(skin, 1.05f));
        }
        switch (eyes) {
            case 0: p.ellipse(x, 0.45f, 0.022f, 0.028f, dark); break;
            case 1:
                p.ellipse(x, 0.45f, 0.032f, 0.022f, {0.97f, 0.97f, 0.95f, 1});
                p.circle(x + 0.005f, 0.45f, 0.016f, {0.25f, 0.35f, 0.55f, 1});
                p.circle(x + 0.005f, 0.45f, 0.008f, dark);
                break;
            default:
                p.ellipse(x, 0.455f, 0.026f, 0.016f, dark);
                // The lid: a strip of skin over the upper part of the eye, down to y = 0.45.
                p.rect(x - 0.03f, 0.43f, x + 0.03f, 0.45f, skin);
                break;
        }
    }
    // The bridge spans the gap between the rims: 0.425 + 0.05 to 0.575 - 0.05.
    if (glasses) p.rect(0.475f, 0.445f, 0.525f, 0.452f, dark);
    // Nose, freckles, beard, mouth.
    p.tri(0.5f, 0.47f, 0.48f, 0.54f, 0.52f, 0.54f, shade(skin, 0.8f));
    if (freckles)
        for (float x : {0.40f, 0.43f, 0.57f, 0.60f}) p.circle(x, 0.52f, 0.006f, shade(skin, 0.75f));
    // Beard and moustache come before the mouth, so the lips stay visible.
    if (beard) p.ellipse(0.5f, 0.61f, faceW * 0.85f, 0.09f, hair);
    if (moustache) p.rect(0.45f, 0.555f, 0.55f, 0.57f, hair);
    switch (mouth) {
        case 0:
            p.ellipse(0.5f, 0.595f, 0.06f, 0.03f, lips);
            // Hides the upper half of the ellipse and leaves a smile. It has to take the colour of
            // what lies beneath, which is hair when there is a beard.
            p.rect(0.44f, 0.565f, 0.56f, 0.595f, beard ? hair : skin);
            break;
        case 1: p.rect(0.455f, 0.59f, 0.545f, 0.603f, lips); break;
        default:
            p.ellipse(0.5f, 0.595f, 0.035f, 0.022f, {0.35f, 0.10f, 0.10f, 1});
            // A light strip across the dark opening, for the teeth.
            p.rect(0.475f, 0.578f, 0.525f, 0.586f, {0.97f, 0.97f, 0.95f, 1});
            break;
    }
}

}  // namespace

// Appends the shapes for `name` to `out` without clearing it, and returns false with `out`
// untouched when the name is not known. A prefix is tested with rfind at position 0, which looks
// only at the start. A flag gets the name without its prefix, but a portrait is hashed from the
// whole name, "avatar" included.
bool pictureShapes(std::string_view name, std::vector<PictureShape>& out) {
    Canvas p{out};
    if (name == "coin") coin(p);
    else if (name == "gem") gem(p);
    else if (name == "knob") knob(p);
    else if (name == "target") target(p);
    else if (name == "marker_highlight") marker(p, true);
    else if (name == "marker_plain") marker(p, false);
    else if (name.rfind("flag_", 0) == 0) flag(p, name.substr(5));
    else if (name.rfind("avatar", 0) == 0) portrait(p, name);
    else return false;
    return true;
}

}  // namespace fh
