// The interface drawn offscreen and laid out like a phone's canvas.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/windowed/Font.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

GameObject& canvasRoot(SceneBuilder& b, int sortOrder = 0) {
    GameObject& o = b.create("Canvas");
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& widget(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = createObject(name, &parent);
    auto& r = o.addComponent<UiRect>();
    r.anchor = anchor;
    r.position = pos;
    r.size = size;
    return o;
}

Image& image(GameObject& parent, const char* name, Color c, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& img = widget(parent, name, anchor, pos, size).addComponent<Image>();
    img.color = c;
    return img;
}

// Reference pixels (1920 x 1080, y up from the bottom-left) to test-window pixels.
Vec2 screen(float x, float y) { return {x * kW / 1920.0f, kH - y * kH / 1080.0f}; }
Color at(const FrameImage& f, Vec2 p) { return f.at(int(p.x), int(p.y)); }

// Pixels of a box that differ from `background`.
int inked(const FrameImage& f, ScreenRect r, Color background) {
    int n = 0;
    for (int y = int(r.y0); y < int(r.y1); ++y)
        for (int x = int(r.x0); x < int(r.x1); ++x)
            if (diff(f.at(x, y), background) > 0.25f) ++n;
    return n;
}

// The camera of camera(), a sun, and a box in the middle of its view.
void litBox(SceneBuilder& b) {
    GameObject& cam = b.create("Camera");
    cam.transform().setLocalPosition({0, 1, -5});
    cam.addComponent<Camera>();
    b.create("Sun").addComponent<Light>();
    GameObject& box = b.create("Box");
    box.transform().setLocalPosition({0, 1, 0});
    box.addComponent<MeshRenderer>().mesh = Mesh::box({3, 2, 2});
}

}  // namespace

using Ui = WindowedTest;

TEST(UiScale, FollowsTheWidthOrHeightBlend) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1},  {1280, 720, 0.5f, 2.0f / 3},  {1280, 720, 0, 2.0f / 3},
        // A very tall phone: following the width keeps the layout's width on screen.
        {1080, 2400, 0, 0.5625f}, {1080, 2400, 1, 2400.0f / 1080}, {1080, 2400, 0.5f, 1.1180f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(UiLayout::canvasScale(canvas, c.w, c.h), c.scale, 1e-3f) << c.w << "x" << c.h << " " << c.match;
    }
}

TEST_F(Ui, ImagesStandAtTheirAnchorsWithTheirFill) {
    scene([](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        image(c, "TopLeft", {1, 0, 0, 1}, {0, 1}, {150, -150}, {200, 200});
        Image& bar = image(c, "Clock", {0, 1, 0, 1}, {0.5f, 0}, {0, 200}, {800, 100});
        bar.fillMethod = Image::FillMethod::Horizontal;
        bar.setFillAmount(0.25f);
        Image& dial = image(c, "Dial", {0, 0, 1, 1}, {1, 0.5f}, {-300, 0}, {300, 300});
        dial.fillMethod = Image::FillMethod::Radial;
        dial.setFillAmount(0.5f);
    });
    const FrameImage& f = frame();
    EXPECT_LT(diff(at(f, screen(150, 930)), {1, 0, 0}), 0.02f);
    // A quarter of the clock bar, from its left end.
    EXPECT_LT(diff(at(f, screen(960 - 400 + 50, 200)), {0, 1, 0}), 0.02f);
    EXPECT_LT(diff(at(f, screen(960 - 400 + 250, 200)), {0, 0, 0}), 0.02f);
    // Half a dial from the bottom, clockwise: the left half.
    EXPECT_LT(diff(at(f, screen(1620 - 75, 540)), {0, 0, 1}), 0.02f);
    EXPECT_LT(diff(at(f, screen(1620 + 75, 540)), {0, 0, 0}), 0.02f);
}

// A radial fill is drawn a triangle per side it runs along, not a sliver a
// step: at each quarter it must cover the very pixels of the rects it fills,
// blended or not.
TEST_F(Ui, RadialFillCoversThePixelsOfTheRectsItFills) {
    struct Part {
        Vec2 pos, size;
    };
    constexpr float S = 300;
    const Part all{{0, 0}, {S, S}}, leftHalf{{-S / 4, 0}, {S / 2, S}};
    const Part bottomLeft{{-S / 4, -S / 4}, {S / 2, S / 2}}, topRight{{S / 4, S / 4}, {S / 2, S / 2}};
    const struct {
        float fill;
        std::vector<Part> parts;  // the same pixels, in plain rects (the fill starts at the bottom, clockwise)
    } cases[] = {
        {0.25f, {bottomLeft}}, {0.5f, {leftHalf}}, {0.75f, {leftHalf, topRight}}, {1, {all}},
    };
    for (float alpha : {1.0f, 0.35f})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "fill " << c.fill << ", alpha " << alpha);
            const Color colour{0.9f, 0.4f, 0.2f, alpha};
            auto draw = [&](bool radial) {
                engine = std::make_unique<Engine>();
                scene([&](SceneBuilder& b) {
                    GameObject& canvas = canvasRoot(b);
                    image(canvas, "Backdrop", {0.1f, 0.2f, 0.6f, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
                    GameObject& holder = widget(canvas, "Holder", {0.5f, 0.5f}, {130, -70}, {S, S});
                    if (radial) {
                        Image& dial = image(holder, "Dial", colour, {0.5f, 0.5f}, {}, {S, S});
                        dial.fillMethod = Image::FillMethod::Radial;
                        dial.setFillAmount(c.fill);
                    } else {
                        for (const Part& p : c.parts) image(holder, "Part", colour, {0.5f, 0.5f}, p.pos, p.size);
                    }
                });
                return frame();
            };
            const FrameImage plain = draw(false), filled = draw(true);
            ASSERT_EQ(plain.rgba.size(), filled.rgba.size());
            int differing = 0;
            for (size_t i = 0; i < plain.rgba.size(); i += 4)
                differing += std::memcmp(&plain.rgba[i], &filled.rgba[i], 4) != 0;
            EXPECT_EQ(differing, 0);
        }
}

// An ellipse is its 32-sided polygon, however it is cut into triangles: the
// pixels whose centres lie inside it take its colour once (blended once where
// it is see-through), every other pixel keeps the backdrop's.
TEST_F(Ui, EllipsesCoverThePixelsInsideTheirPolygonOnce) {
    const struct {
        Vec2 pos, size;
        float alpha;
    } cases[] = {
        {{0, 0}, {900, 900}, 1},      {{0, 0}, {900, 900}, 0.035f}, {{-300, 100}, {500, 260}, 0.5f},
        {{400, -200}, {37, 37}, 1},   {{123, 57}, {641, 641}, 0.35f}, {{-700, -300}, {6, 6}, 1},
    };
    const Color backdrop{0.1f, 0.3f, 0.5f, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.pos.x << ", " << c.pos.y
                                        << ", alpha " << c.alpha);
        engine = std::make_unique<Engine>();
        GameObject* shape = nullptr;
        const Color colour{0.95f, 0.85f, 0.1f, c.alpha};
        scene([&](SceneBuilder& b) {
            GameObject& canvas = canvasRoot(b);
            image(canvas, "Backdrop", backdrop, {0.5f, 0.5f}, {}, {1920, 1080});
            Image& e = image(canvas, "Ellipse", colour, {0.5f, 0.5f}, c.pos, c.size);
            e.shape = Image::Shape::Ellipse;
            shape = &e.gameObject();
        });
        const FrameImage f = frame();
        const ScreenRect r = backend().layout().rectOf(shape);
        const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, rx = r.width() / 2, ry = r.height() / 2;
        constexpr int kSides = 32;
        Vec2 p[kSides];
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * 3.14159265358979f * float(i) / kSides;
            p[i] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
        }
        const FrameImage& ref = f;
        const uint8_t* inside = nullptr;
        const uint8_t* outside = nullptr;
        int wrong = 0, in = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Signed distances to each side (positive inside); pixels right on a side may go either way.
                float nearest = 1e9f;
                for (int i = 0; i < kSides; ++i) {
                    const Vec2 a = p[i], b = p[(i + 1) % kSides];
                    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
                    nearest = std::min(nearest, (ex * (y + 0.5f - a.y) - ey * (x + 0.5f - a.x)) / len);
                }
                if (std::fabs(nearest) < 0.01f) continue;
                const uint8_t* px = &ref.rgba[(size_t(y) * kW + size_t(x)) * 4];
                const uint8_t*& want = nearest > 0 ? inside : outside;
                in += nearest > 0;
                if (!want) want = px;
                wrong += std::memcmp(px, want, 4) != 0;
            }
        ASSERT_TRUE(outside);
        EXPECT_GT(in, 0);
        EXPECT_EQ(wrong, 0) << "of the pixels inside and outside, one colour each";
        if (inside) {
            EXPECT_LT(diff(f.at(int(cx), int(cy)), Color{backdrop.r + (colour.r - backdrop.r) * c.alpha,
                                                          backdrop.g + (colour.g - backdrop.g) * c.alpha,
                                                          backdrop.b + (colour.b - backdrop.b) * c.alpha, 1}),
                      0.02f);
        }
    }
}

TEST_F(Ui, ButtonsLookPressedAndNotInteractable) {
    Button* button = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        GameObject& o = widget(c, "Play", {0.5f, 0.5f}, {}, {400, 200});
        o.addComponent<Image>().color = {1, 1, 1, 1};
        button = &o.addComponent<Button>();
    });
    const Vec2 centre = screen(960, 540);
    const float normal = at(frame(), centre).r;
    button->pointerDown();
    const float pressed = at(frame(), centre).r;
    button->pointerUp();
    button->interactable = false;
    const float off = at(frame(), centre).r;
    EXPECT_NEAR(normal, 1.0f, 0.01f);
    EXPECT_NEAR(pressed, 0.78f, 0.02f);
    EXPECT_NEAR(off, 0.39f, 0.02f);  // tinted and half see-through over black
}

// The button kit: a rounded face over a darker edge; pressed, the face and
// its caption sink onto the edge; not interactable, the face turns the grey of
// its own lightness, opaque, and the caption keeps its place and ink.
TEST_F(Ui, RaisedButtonsSinkWhenPressedAndGreyWhenOff) {
    Button* button = nullptr;
    Image* face = nullptr;
    Text* caption = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        GameObject& o = widget(c, "Play", {0.5f, 0.5f}, {}, {600, 300});
        face = &o.addComponent<Image>();
        face->color = {0.11f, 0.52f, 0.24f, 1};
        face->shape = Image::Shape::Raised;
        button = &o.addComponent<Button>();
        GameObject& t = widget(o, "Caption", {0.5f, 0.5f}, {}, {600, 300});
        caption = &t.addComponent<Text>();
        caption->text = "\xE2\x96\x88";  // a full block: ink at the centre
        caption->fontSize = 120;
        caption->color = {1, 1, 1, 1};
    });
    const Color backdrop{0, 0, 0, 1};
    // The column through the middle of the button, a little left of the caption.
    auto column = [&](const FrameImage& f) {
        std::vector<Color> out;
        const Vec2 top = screen(960 - 240, 540 + 150), bottom = screen(960 - 240, 540 - 150);
        for (int y = int(top.y) - 2; y <= int(bottom.y) + 2; ++y) out.push_back(f.at(int(top.x), y));
        return out;
    };
    // The caption's lowest row of ink.
    auto inkBottom = [&](const FrameImage& f) {
        const Vec2 c = screen(960, 540);
        int y = int(c.y);
        while (f.at(int(c.x), y + 1).r > 0.9f) ++y;
        return y;
    };
    const FrameImage up = frame();
    const std::vector<Color> upColumn = column(up);
    const int upInk = inkBottom(up);
    // Rim, face, edge from top to bottom: lighter, the colour, darker.
    const Color rim = upColumn[3], middle = upColumn[upColumn.size() / 2], edge = upColumn[upColumn.size() - 5];
    EXPECT_LT(diff(middle, face->color), 0.03f);
    EXPECT_GT(rim.g, middle.g + 0.05f);
    EXPECT_LT(edge.g, middle.g - 0.1f);
    EXPECT_GT(edge.g, 0.1f);
    // The corner of the rect is outside the rounded face.
    EXPECT_LT(diff(at(up, screen(960 - 298, 540 + 148)), backdrop), 0.02f);

    button->pointerDown();
    const FrameImage down = frame();
    const std::vector<Color> downColumn = column(down);
    // The edge is covered and the face (with its caption) moved down.
    EXPECT_LT(diff(downColumn[downColumn.size() - 5], face->color), 0.03f);
    EXPECT_LT(diff(downColumn[3], backdrop), 0.02f);
    EXPECT_GT(inkBottom(down), upInk + 2);
    button->pointerUp();

    button->interactable = false;
    const FrameImage off = frame();
    const Color grey = at(off, screen(960 - 240, 540));
    EXPECT_NEAR(grey.r, grey.g, 0.01f);
    EXPECT_NEAR(grey.g, grey.b, 0.01f);
    EXPECT_NEAR(grey.g, 0.2126f * 0.11f + 0.7152f * 0.52f + 0.0722f * 0.24f, 0.02f);
    EXPECT_EQ(inkBottom(off), upInk);
    EXPECT_GT(at(off, screen(960, 540)).r, 0.95f);
}

// A hinged leaf turned by a scale of its width: its hinge edge stands full
// height where it was, its far edge is nearer the hinge and shorter (seen in
// perspective), and the text on it keeps its height instead of being squashed.
TEST_F(Ui, AHingedLeafTurnsInPerspectiveAndItsTextKeepsItsHeight) {
    GameObject* leaf = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        Image& l = image(c, "Leaf", {1, 1, 1, 1}, {0.5f, 0.5f}, {0, 0}, {800, 800});
        leaf = &l.gameObject();
        leaf->getComponent<UiRect>()->hinged = true;
        Text& t = widget(*leaf, "Block", {0.5f, 0.5f}, {-250, 0}, {200, 200}).addComponent<Text>();
        t.text = "\xE2\x96\x88";
        t.fontSize = 160;
        t.color = {1, 0, 0, 1};
    });
    // The white leaf's top and bottom rows in a column, and the red block's height.
    auto extent = [](const FrameImage& f, int x, auto is) {
        int top = -1, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            if (is(f.at(x, y))) {
                if (top < 0) top = y;
                bottom = y;
            }
        return bottom >= top && top >= 0 ? bottom - top + 1 : 0;
    };
    auto white = [](Color c) { return c.g > 0.5f; };
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.3f; };
    const Vec2 hinge = screen(960 - 400 + 6, 540), block = screen(960 - 250, 540);
    const FrameImage flat = frame();
    const int hingeFlat = extent(flat, int(hinge.x), white), blockFlat = extent(flat, int(block.x), red);
    ASSERT_GT(blockFlat, 20);
    leaf->transform().setLocalScale({0.5f, 1, 1});
    const FrameImage& turned = frame();
    keep(turned, "hinged_leaf");
    EXPECT_NEAR(extent(turned, int(hinge.x), white) + extent(turned, int(hinge.x), red), hingeFlat, 2);
    // Past half the width nothing of the leaf is left; just inside its far edge it is shorter.
    EXPECT_EQ(extent(turned, int(screen(960 + 5, 540).x), white), 0);
    int far = int(hinge.x);
    while (turned.at(far + 1, int(hinge.y)).g > 0.5f || turned.at(far + 1, int(hinge.y)).r > 0.5f) ++far;
    EXPECT_LT(extent(turned, far - 2, white), hingeFlat * 0.95f);
    EXPECT_GT(extent(turned, far - 2, white), hingeFlat * 0.6f);
    // The block near the hinge keeps most of its height.
    EXPECT_GT(extent(turned, int(hinge.x + (block.x - hinge.x) * 0.5f), red), blockFlat * 0.85f);
}

TEST_F(Ui, TextIsDrawnInItsRectAndUtf8NamesKeepTheirLetters) {
    Text* label = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        label = &widget(c, "Name", {0.5f, 0.5f}, {}, {1600, 300}).addComponent<Text>();
        label->fontSize = 120;
    });
    label->text = "";
    frame();
    const ScreenRect laid = backend().layout().rectOf(&label->gameObject());
    EXPECT_EQ(inked(backend().lastFrame(), laid, {0, 0, 0}), 0);
    label->text = "Zoe";
    const int plain = inked(frame(), laid, {0, 0, 0});
    label->text = "Zoë";
    const int accented = inked(frame(), laid, {0, 0, 0});
    label->text = "Zo\xEB";  // a Latin-1 byte, not UTF-8: drawn as one replacement mark
    const int broken = inked(frame(), laid, {0, 0, 0});
    EXPECT_GT(plain, 100);
    EXPECT_GT(accented, plain);  // the diaeresis adds ink
    EXPECT_NE(broken, accented);
    label->text = "Ωμέγα Чайка 東京";
    EXPECT_GT(inked(frame(), laid, {0, 0, 0}), plain);
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::vector<uint32_t> points;
    };
    const Case cases[] = {
        {"Zoë", {'Z', 'o', 0xEB}},
        {"Ñandú", {0xD1, 'a', 'n', 'd', 0xFA}},
        {"東京", {0x6771, 0x4EAC}},
        {"\xF0\x9F\x8E\xAF", {0x1F3AF}},
        {"a\xC3", {'a', 0xFFFD}},                  // cut off
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},            // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\x80z", {0xFFFD, 'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.points) << c.text;
}

// The atlas copies to its texture only the rows glyphs have reached, and when
// it fills up it starts again blank on exactly those rows.
TEST(FontAtlas, StartsAfreshBlankOnTheRowsItHadWrittenAndSaysSo) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions().fontPath));
    constexpr int kSize = Font::kAtlasSize;
    auto rowBlank = [&](int y, int from) {
        const uint8_t* row = font.atlas() + size_t(y) * kSize;
        for (int x = from; x < kSize; ++x)
            if (row[x] != 0) return false;
        return true;
    };
    int r0 = 0, r1 = 0;
    ASSERT_TRUE(font.takeDirty(r0, r1));
    EXPECT_EQ(r0, 0);
    EXPECT_LT(r1, 16) << "a fresh atlas sends its solid block, not its whole height";
    EXPECT_EQ(font.atlas()[0], 255);

    const Font::Glyph first = font.glyph('W', 160);
    ASSERT_TRUE(first.drawn);
    ASSERT_TRUE(font.takeDirty(r0, r1));
    const int glyphBottom = int(std::lround(first.v1 * kSize));
    EXPECT_EQ(r1, glyphBottom + 1) << "the glyph's rows and the blank row under its edge";
    const std::vector<uint8_t> firstRows(font.atlas(), font.atlas() + size_t(r1) * kSize);

    // Large glyphs until one no longer fits.
    int used = r1;
    bool filled = false;
    for (int size : {160, 128, 112, 96}) {
        for (uint32_t c = 33; c < 127 && !filled; ++c) {
            filled = !font.glyph(c, size).drawn;
            if (font.takeDirty(r0, r1)) used = std::max(used, r1);
        }
        if (filled) break;
    }
    ASSERT_TRUE(filled);
    ASSERT_GT(used, kSize / 2);
    for (int y = used; y < kSize; ++y) ASSERT_TRUE(rowBlank(y, 0)) << "row " << y << " was never written";

    font.beginFrame();
    ASSERT_TRUE(font.takeDirty(r0, r1));
    EXPECT_EQ(r0, 0);
    EXPECT_EQ(r1, used) << "every row that held glyphs goes to the texture blank";
    for (int y = 0; y < used; ++y) ASSERT_TRUE(rowBlank(y, y < 4 ? 4 : 0)) << "row " << y;

    const Font::Glyph again = font.glyph('W', 160);
    ASSERT_TRUE(again.drawn);
    EXPECT_EQ(again.v1, first.v1);
    EXPECT_TRUE(std::equal(firstRows.begin(), firstRows.end(), font.atlas())) << "the same glyph, baked afresh";
}

// The atlas texture is as tall as the rows glyphs have reached and grows when
// large text goes past it; text drawn before draws the same after.
TEST_F(Ui, TextDrawsTheSameAfterTheAtlasTextureGrows) {
    Text* small = nullptr;
    Text* large = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        small = &widget(c, "Small", {0.5f, 0.5f}, {0, 400}, {1600, 200}).addComponent<Text>();
        small->fontSize = 120;
        large = &widget(c, "Large", {0.5f, 0.5f}, {0, -100}, {1900, 700}).addComponent<Text>();
        large->fontSize = 480;
    });
    const char* kLarge = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&%@#";
    {  // The same glyphs reach well past the texture's first 256 rows.
        Font font;
        ASSERT_TRUE(font.load(WindowedOptions().fontPath));
        for (const char* p = kLarge; *p; ++p) font.glyph(uint8_t(*p), Font::bakedSize(480.0f * kH / 1080));
        ASSERT_GT(font.rows(), 300);
    }
    small->text = "Zoë 0123";
    large->text = "";
    const FrameImage before = frame();
    const ScreenRect laid = backend().layout().rectOf(&small->gameObject());
    ASSERT_GT(inked(before, laid, {0, 0, 0}), 100);
    auto same = [&](const FrameImage& f) {
        int differ = 0;
        for (int y = int(laid.y0); y < int(laid.y1); ++y)
            for (int x = int(laid.x0); x < int(laid.x1); ++x)
                if (diff(f.at(x, y), before.at(x, y)) > 0) ++differ;
        return differ;
    };
    large->text = kLarge;
    const FrameImage grown = frame();
    EXPECT_EQ(same(grown), 0) << "drawn in the frame the texture grew";
    EXPECT_GT(inked(grown, backend().layout().rectOf(&large->gameObject()), {0, 0, 0}), 1000);
    large->text = "";
    EXPECT_EQ(same(frame()), 0);
}

TEST_F(Ui, SlidersShowTheirValueAndEntryBoxesTheirText) {
    Slider* slider = nullptr;
    InputField* field = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        slider = &widget(c, "Volume", {0.5f, 0.5f}, {0, 300}, {1200, 120}).addComponent<Slider>();
        field = &widget(c, "NameBox", {0.5f, 0.5f}, {0, -200}, {1200, 180}).addComponent<InputField>();
    });
    slider->setValue(0.75f);
    const FrameImage& f = frame();
    // Filled up to three quarters (orange), the track beyond is empty.
    EXPECT_GT(at(f, screen(960 - 600 + 300, 840)).r, 0.8f);
    EXPECT_LT(diff(at(f, screen(960 + 500, 840)), {0, 0, 0}), 0.02f);
    // The box is white with dark ink once there is text.
    const ScreenRect box = backend().layout().rectOf(&field->gameObject());
    EXPECT_EQ(inked(f, box, {1, 1, 1}), inked(f, {box.x0, box.y0, box.x0 + 3, box.y1}, {1, 1, 1}) +
                                            inked(f, {box.x1 - 3, box.y0, box.x1, box.y1}, {1, 1, 1}) +
                                            inked(f, {box.x0 + 3, box.y0, box.x1 - 3, box.y0 + 3}, {1, 1, 1}) +
                                            inked(f, {box.x0 + 3, box.y1 - 3, box.x1 - 3, box.y1}, {1, 1, 1}));
    field->setText("Łukasz");
    EXPECT_GT(inked(frame(), {box.x0 + 4, box.y0 + 4, box.x1 - 4, box.y1 - 4}, {1, 1, 1}), 50);
}

TEST_F(Ui, CanvasesDrawInSortOrderAndHiddenOnesNot) {
    GameObject* top = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& high = canvasRoot(b, 5);
        image(high, "Red", {1, 0, 0, 1}, {0.5f, 0.5f}, {}, {400, 400});
        GameObject& low = canvasRoot(b, 0);
        image(low, "Blue", {0, 0, 1, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        top = &high;
    });
    EXPECT_LT(diff(at(frame(), screen(960, 540)), {1, 0, 0}), 0.02f);
    top->setActive(false);
    EXPECT_LT(diff(at(frame(), screen(960, 540)), {0, 0, 1}), 0.02f);
}

TEST_F(Ui, TheTestAdCoversTheScreenAndTheBannerSitsAtItsPosition) {
    scene([](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {1, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
    });
    LocalAdService& ads = engine->ads();
    ads.initialize("game", true, {});
    for (int i = 0; i < 60 && !ads.isInitialized(); ++i) engine->frame();
    ads.setBannerPosition(BannerPosition::BottomCenter);
    ads.loadBanner("Banner_Android", {});
    ads.showBanner("Banner_Android", {});
    ads.load("Interstitial_Android", {});
    for (int i = 0; i < 120; ++i) engine->frame();
    ASSERT_TRUE(ads.bannerVisible());
    const FrameImage& f = frame();
    const ScreenRect banner = UiLayout::bannerRect(BannerPosition::BottomCenter, kW, kH);
    EXPECT_GT(f.at(int(banner.x0) + 4, int(banner.y1) - 6).g, 0.9f);  // light, not the red backdrop
    EXPECT_LT(diff(f.at(5, 5), {1, 0, 0}), 0.02f);

    ads.show("Interstitial_Android", {});
    ASSERT_EQ(ads.showing(), "Interstitial_Android");
    const FrameImage& ad = frame();
    EXPECT_LT(ad.at(5, 5).r, 0.15f);
    const ScreenRect skip = UiLayout::adSkipRect(kW, kH);
    EXPECT_GT(ad.at(int(skip.x0) + 3, int(skip.y0) + 3).r, 0.8f);
}

// A vignette darkens the rect outside a centred circle as wide as its shorter
// side (softly towards the circle) and leaves the circle; an ellipse fills the
// ellipse inscribed in its rect and nothing of its corners. Neither takes a
// press when it is not a pointer target.
TEST_F(Ui, VignettesAndEllipsesKeepToTheirShapes) {
    Button* under = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& c = canvasRoot(b);
        image(c, "Backdrop", {1, 1, 1, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        GameObject& btn = widget(c, "Under", {0.5f, 0.5f}, {0, 0}, {200, 200});
        btn.addComponent<Image>().color = {1, 1, 1, 1};
        under = &btn.addComponent<Button>();
        Image& scope = image(c, "Scope", {0, 0, 0, 1}, {0.5f, 0.5f}, {}, {1920, 1080});
        scope.shape = Image::Shape::Vignette;
        scope.raycastTarget = false;
        Image& dot = image(c, "Dot", {1, 0, 0, 1}, {0, 1}, {200, -200}, {300, 300});
        dot.shape = Image::Shape::Ellipse;
        dot.raycastTarget = false;
    });
    const FrameImage& f = frame();
    keep(f, "ui_vignette");
    // The circle's radius is half the height: 540 reference pixels.
    EXPECT_LT(diff(at(f, screen(960, 540)), Color::white()), 0.05f);
    EXPECT_LT(diff(at(f, screen(960 + 300, 540)), Color::white()), 0.05f);
    EXPECT_LT(diff(at(f, screen(960, 540 + 400)), Color::white()), 0.05f);
    for (Vec2 p : {screen(960 + 700, 540), screen(960 - 700, 540), screen(1910, 10), screen(10, 1070), screen(1910, 1070)})
        EXPECT_LT(diff(at(f, p), Color::black()), 0.05f) << p.x << " " << p.y;
    // The soft edge: between, just inside the circle.
    const Color soft = at(f, screen(960 + 520, 540));
    EXPECT_GT(soft.r, 0.1f);
    EXPECT_LT(soft.r, 0.9f);
    // The ellipse: red at its middle, its rect's corner left as it was (black, under the vignette).
    EXPECT_LT(diff(at(f, screen(200, 880)), Color{1, 0, 0, 1}), 0.05f);
    EXPECT_LT(diff(at(f, screen(60, 1020)), Color::black()), 0.05f);
    // Presses pass the two to the button below.
    const Vec2 mid = screen(960, 540);
    EXPECT_EQ(backend().layout().hitTest(mid.x, mid.y).button, under);
}

// The point a camera shows a world point at, as the drawn frame has it.
TEST_F(Ui, AWorldPointLandsWhereTheCameraDrawsIt) {
    Camera* cam = nullptr;
    scene([&](SceneBuilder& b) { cam = &camera(b); });
    frame();
    for (Vec3 p : {Vec3{0, 1, 5}, Vec3{2, 0.5f, 4}, Vec3{-3, 2.5f, 10}}) {
        const Vec3 v = cam->worldToViewportPoint(p);
        const Vec2 want = project(p);
        EXPECT_NEAR(v.x * kW, want.x, 0.5f);
        EXPECT_NEAR((1 - v.y) * kH, want.y, 0.5f);
        EXPECT_NEAR(v.z, p.z + 5, 1e-4f);
    }
    EXPECT_LT(cam->worldToViewportPoint({0, 1, -6}).z, 0) << "behind the camera";
}

// A shifted lens lifts the whole view: a box is drawn higher by the shift's
// share of the screen, where worldToViewportPoint and toScreen put it, and
// the horizon with it.
TEST_F(Ui, AShiftedLensLiftsTheViewWhereTheCameraSaysItIs) {
    for (float shift : {0.0f, 0.1f, -0.05f}) {
        SCOPED_TRACE(shift);
        engine = std::make_unique<Engine>();
        Camera* cam = nullptr;
        GameObject* box = nullptr;
        scene([&](SceneBuilder& b) {
            cam = &camera(b);
            cam->lensShift = shift;
            b.create("Sun").addComponent<Light>();
            box = &b.create("Box");
            box->transform().setLocalPosition({1, 1.5f, 3});
            box->addComponent<MeshRenderer>().mesh = Mesh::box({0.6f, 0.6f, 0.6f});
        });
        const FrameImage with = frame();
        box->setActive(false);
        const FrameImage without = frame();
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (diff(with.at(x, y), without.at(x, y)) > 0.1f) sx += x + 0.5, sy += y + 0.5, ++n;
        ASSERT_GT(n, 50);
        const Vec2 plain = project({1, 1.5f, 3});
        const Vec3 v = cam->worldToViewportPoint({1, 1.5f, 3});
        Vec2 drawnAt;
        ASSERT_TRUE(backend().toScreen({1, 1.5f, 3}, drawnAt));
        // The box's middle: within a pixel or two of its drawn pixels' centroid (perspective).
        EXPECT_NEAR(sx / n, plain.x, 2);
        EXPECT_NEAR(sy / n, plain.y - shift * kH, 2);
        EXPECT_NEAR(v.x * kW, plain.x, 0.5f);
        EXPECT_NEAR((1 - v.y) * kH, plain.y - shift * kH, 0.5f);
        EXPECT_NEAR(drawnAt.x, plain.x, 0.5f);
        EXPECT_NEAR(drawnAt.y, plain.y - shift * kH, 0.5f);
        // The level camera's horizon, lifted as much: under it the sky's
        // ground colour, over it the lighter sky.
        const int horizon = int(kH / 2.0f - shift * kH);
        EXPECT_LT(diff(without.at(10, horizon + 6), without.at(10, kH - 4)), 0.02f);
        EXPECT_GT(diff(without.at(10, horizon - 6), without.at(10, horizon + 6)), 0.04f);
    }
}

// The 3D view is drawn only where opaque panels leave it open, and the
// picture does not change for it: beside the panels every pixel is the one
// drawn with no panel at all. A see-through panel, or one that does not
// reach across the view, cuts nothing.
TEST_F(Ui, OpaquePanelsLeaveTheViewBesideThemAsItWas) {
    struct Panel {
        Vec2 anchor, pos, size;
        float alpha = 1;
    };
    const struct {
        const char* name;
        std::vector<Panel> panels;
    } cases[] = {
        {"no panel", {}},
        {"a bar down the left", {{{0, 0.5f}, {300, 0}, {600, 1200}}}},
        {"bars down both sides", {{{0, 0.5f}, {300, 0}, {600, 1200}}, {{1, 0.5f}, {-250, 0}, {500, 1200}}}},
        {"bands over and under", {{{0.5f, 1}, {0, -150}, {2000, 300}}, {{0.5f, 0}, {0, 100}, {2000, 200}}}},
        {"a bar, then a band across what it leaves",
         {{{0, 0.5f}, {300, 0}, {600, 1200}}, {{1, 1}, {-700, -100}, {1400, 200}}}},
        {"a see-through bar", {{{0, 0.5f}, {300, 0}, {600, 1200}, 0.5f}}},
        {"a bar short of the top", {{{0, 0}, {300, 400}, {600, 800}}}},
        {"a panel over everything", {{{0.5f, 0.5f}, {}, {2400, 1400}}}},
    };
    const Color panelColour{0.2f, 0.3f, 0.9f, 1};
    FrameImage plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<Engine>();
        std::vector<GameObject*> shown;
        scene([&](SceneBuilder& b) {
            litBox(b);
            GameObject& ball = b.create("Ball");
            ball.transform().setLocalPosition({-3, 1.5f, 2});
            ball.addComponent<MeshRenderer>().mesh = Mesh::sphere(1);
            GameObject& canvas = canvasRoot(b);
            for (const Panel& p : c.panels)
                shown.push_back(&image(canvas, "Panel", {panelColour.r, panelColour.g, panelColour.b, p.alpha},
                                       p.anchor, p.pos, p.size)
                                     .gameObject());
        });
        const FrameImage f = frame();
        if (c.panels.empty()) {
            plain = f;
            continue;
        }
        std::vector<ScreenRect> rects;
        for (GameObject* o : shown) rects.push_back(backend().layout().rectOf(o));
        int beside = 0, differing = 0, wrongPanel = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool under = false;
                for (const ScreenRect& r : rects) under = under || r.contains(x + 0.5f, y + 0.5f);
                const size_t i = (size_t(y) * kW + size_t(x)) * 4;
                if (!under) {
                    ++beside;
                    differing += std::memcmp(&f.rgba[i], &plain.rgba[i], 4) != 0;
                } else if (c.panels[0].alpha >= 1) {
                    wrongPanel += diff(f.at(x, y), panelColour) > 0.01f;
                }
            }
        EXPECT_EQ(differing, 0) << "of " << beside << " pixels beside the panels";
        EXPECT_EQ(wrongPanel, 0);
        EXPECT_EQ(backend().meshesDrawn() == 0, std::string(c.name) == "a panel over everything");
    }
}

// A see-through screen backdrop (hidesBelow) shows the 3D view through it and
// hides what the interface laid out before it, in its own canvas and in the
// canvases under it: the frame is the one drawn without them, and a press
// there lands on the backdrop. Hidden, it gives them back.
TEST_F(Ui, AScreenBackdropShowsTheViewAndHidesTheInterfaceUnderIt) {
    GameObject *under = nullptr, *undercard = nullptr, *veil = nullptr, *over = nullptr;
    scene([&](SceneBuilder& b) {
        litBox(b);
        GameObject& low = canvasRoot(b, 0);
        under = &image(low, "Under", Color{0.9f, 0.2f, 0.2f, 1}, {0.5f, 0.5f}, {-500, 0}, {300, 200}).gameObject();
        under->addComponent<Button>();
        GameObject& high = canvasRoot(b, 1);
        undercard = &image(high, "Card", Color{0.2f, 0.9f, 0.2f, 1}, {0.5f, 0.5f}, {500, 0}, {300, 200}).gameObject();
        Image& v = image(high, "Veil", Color{0, 0, 0.1f, 0.6f}, {0.5f, 0.5f}, {}, {1920, 1080});
        v.hidesBelow = true;
        veil = &v.gameObject();
        over = &image(*veil, "Over", Color{0.2f, 0.2f, 0.9f, 1}, {0.5f, 0.5f}, {0, -300}, {300, 200}).gameObject();
        over->addComponent<Button>();
    });
    const FrameImage veiled = frame();
    EXPECT_GT(backend().meshesDrawn(), 0) << "the view is drawn under the see-through backdrop";
    const Vec2 u = screen(960 - 500, 540), c = screen(960 + 500, 540), o = screen(960, 240);
    const UiLayout& layout = backend().layout();
    EXPECT_TRUE(layout.rectOf(under).width() == 0 && layout.rectOf(undercard).width() == 0);
    EXPECT_TRUE(layout.hitTest(u.x, u.y).blocked);
    ASSERT_NE(layout.hitTest(o.x, o.y).button, nullptr);
    EXPECT_EQ(&layout.hitTest(o.x, o.y).button->gameObject(), over);

    under->setActive(false);
    undercard->setActive(false);
    const FrameImage without = frame();
    EXPECT_EQ(std::memcmp(veiled.rgba.data(), without.rgba.data(), veiled.rgba.size()), 0)
        << "what lies under the backdrop draws nothing";

    under->setActive(true);
    undercard->setActive(true);
    veil->setActive(false);
    const FrameImage open = frame();
    EXPECT_LT(diff(at(open, u), Color{0.9f, 0.2f, 0.2f, 1}), 0.02f);
    EXPECT_LT(diff(at(open, c), Color{0.2f, 0.9f, 0.2f, 1}), 0.02f);
    ASSERT_NE(backend().layout().hitTest(u.x, u.y).button, nullptr);
    EXPECT_EQ(&backend().layout().hitTest(u.x, u.y).button->gameObject(), under);

    // The view through it: the box, dimmed by the backdrop's colour.
    under->setActive(false);
    undercard->setActive(false);
    const FrameImage plain = frame();
    const Vec2 mid = screen(960, 540);
    const Color seen = at(plain, mid), veil60{0, 0, 0.1f, 1};
    const Color want{seen.r * 0.4f + veil60.r * 0.6f, seen.g * 0.4f + veil60.g * 0.6f, seen.b * 0.4f + veil60.b * 0.6f, 1};
    EXPECT_LT(diff(at(veiled, mid), want), 0.03f);
    EXPECT_GT(diff(seen, veil60), 0.1f) << "the box is there to be seen";
}
