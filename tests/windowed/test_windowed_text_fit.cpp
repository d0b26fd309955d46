// A label's text fits its box: drawn as set when it fits, smaller (down to a
// floor) when it would leave the box, on one line or wrapped onto several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/TextWrap.h"
#include "platform/windowed/UiLayout.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

TEST(TextFit, ATextShrinksOnlyAsFarAsItsBoxNeeds) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
    struct Case {
        const char* text;
        float pixels, width, height;
        bool shrinks;
    };
    const Case cases[] = {
        {"EASY", 40, 400, 60, false},
        {"HARD (BLINKING PLATES)", 40, 400, 60, true},
        {"BREATH", 40, 120, 60, true},
        {"Drag to put the cross on a target", 46, 820, 140, false},  // wraps onto two lines, fits
        {"Drag to put the cross on a target and hold FIRE", 46, 500, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextExtent e = measureFitted(font, c.text, c.pixels, c.width, c.height);
        EXPECT_LE(e.width, c.width + 0.5f);
        EXPECT_EQ(e.pixels < c.pixels, c.shrinks) << e.pixels;
        EXPECT_GE(e.pixels, c.pixels * kFitFloor - 0.01f);
        // As large as fits: a step larger would not.
        if (c.shrinks && e.pixels < c.pixels) {
            const TextExtent larger = measureWrapped(font, c.text, e.pixels * 1.05f, c.width);
            EXPECT_TRUE(larger.width > c.width || larger.height > c.height);
        }
    }
    // Past the floor it stays at the floor, and spills (the layout checks say so).
    const TextExtent tooLong = measureFitted(font, "WWWWWWWWWWWWWWWW", 40, 100, 60);
    EXPECT_FLOAT_EQ(tooLong.pixels, 40 * kFitFloor);
    EXPECT_GT(tooLong.width, 100);
}

class TextFitDrawn : public WindowedTest {};

// Drawn: a caption too long for its button stays within it.
TEST_F(TextFitDrawn, ALongCaptionIsDrawnInsideItsBox) {
    GameObject* boxObject = nullptr;
    scene([&](SceneBuilder& b) {
        GameObject& root = b.create("Canvas");
        root.addComponent<UiRect>().size = {1920, 1080};
        root.addComponent<Canvas>().expand = true;
        GameObject& box = createObject("Box", &root);
        boxObject = &box;
        auto& r = box.addComponent<UiRect>();
        r.size = {500, 120};
        box.addComponent<Image>().color = {0, 0, 0.4f, 1};
        GameObject& label = createObject("Label", &box);
        label.addComponent<UiRect>().size = {500, 120};
        auto& t = label.addComponent<Text>();
        t.text = "HARD (BLINKING PLATES)";
        t.fontSize = 64;
    });
    const FrameImage& f = frame();
    const ScreenRect box = backend().layout().rectOf(boxObject);
    ASSERT_GT(box.width(), 10);
    int inside = 0, outside = 0;
    for (int y = int(box.y0); y < int(box.y1); ++y)
        for (int x = 0; x < kW; ++x) {
            const Color c = f.at(x, y);
            const bool ink = c.r > 0.6f && c.g > 0.6f;
            (x > int(box.x0) + 1 && x < int(box.x1) - 1 ? inside : outside) += ink;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// A frame whose letters do not all fit beside those the atlas already holds
// is built again on a fresh one: every label of it is drawn with its letters.
TEST_F(TextFitDrawn, AFrameThatFillsTheAtlasDrawsEveryLabel) {
    std::vector<GameObject*> labels;
    scene([&](SceneBuilder& b) {
        GameObject& root = b.create("Canvas");
        root.addComponent<UiRect>().size = {1920, 1080};
        root.addComponent<Canvas>().expand = true;
        // Big letters, each label its own.
        const std::string pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@#%&?!+=<>{}[]()$";
        for (int i = 0; i < 9; ++i) {
            GameObject& label = createObject("Label" + std::to_string(i), &root);
            auto& r = label.addComponent<UiRect>();
            r.anchor = {0.5f, 1};
            r.position = {0, -60 - 118.0f * float(i)};
            r.size = {1900, 118};
            auto& t = label.addComponent<Text>();
            t.text = pool.substr(size_t(i) * 9, 9);
            t.fontSize = 160;
            labels.push_back(&label);
        }
    });
    backend().resize(1920, 1080);
    frame();
    // The same letters at another size: the atlas has no room left beside the first.
    for (GameObject* label : labels) label->getComponent<Text>()->fontSize = 128;
    const FrameImage& f = frame();
    for (GameObject* label : labels) {
        SCOPED_TRACE(label->name);
        const ScreenRect r = backend().layout().rectOf(label);
        int ink = 0;
        for (int y = int(r.y0) + 2; y < int(r.y1) - 2; ++y)
            for (int x = int(r.x0); x < int(r.x1); ++x) ink += f.at(x, y).r > 0.6f;
        EXPECT_GT(ink, 500);
    }
    backend().resize(kW, kH);
}
