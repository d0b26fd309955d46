// The layout checker: every screen of every scene (tests/windowed/screens.h)
// laid out at 1280x720 (16:9), 2340x1080 (a tall phone, 19.5:9) and 1024x768
// (4:3), looking for what a player would call broken: text that spills from
// its label or its control, controls that overlap one another or the ad
// banner, controls off the screen, and panel titles over the top bar's
// coin and gem counters.
//
// Then the marks, on drawn frames of the same screens: the height of a
// capital as a share of the screen's (3% on a control, 2.5% elsewhere), the
// contrast of each label's ink against the lightest and the darkest pixel
// drawn behind it (4.5:1, 3:1 for capitals of 5% or more; text drawn with an
// outline is read against its outline), every side of a control at least
// 10.5% of the screen's height with 1% between two, and no text over another
// or off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/NameTransfer.h"
#include "economy/totalCoins.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Share.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/TextWrap.h"
#include "platform/windowed/UiLayout.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"
#include "tests/windowed/screens.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

// Walks the game's screens once per window size and gathers the layout faults found into one
// failure message for that size. At each stop of the walk the test builds a new UiLayout and hands
// it to problems(), which returns one line of text per fault. That function first picks the
// controls that can be hit, compares them with the screen, one another and the banner, then
// measures text through inked(). Nothing is drawn: text sizes come from the font, which must load
// first. The ads and coin counters are read from the current engine, so the layout must be of that
// engine's world.
struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

// Half a reference pixel of slack at 1920 wide: rounding, not spilling.
constexpr float kSlack = 1.0f;

// The shared stretch must be longer than kSlack on both axes. Spans 0 to 100 and 99 to 200 share 1
// pixel and only touch; 0 to 100 and 98 to 200 share 2 and overlap if the other axis does too.
// Rectangles that lie apart give a negative stretch.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}
bool inside(const ScreenRect& in, const ScreenRect& out) {
    return in.x0 >= out.x0 - kSlack && in.x1 <= out.x1 + kSlack && in.y0 >= out.y0 - kSlack && in.y1 <= out.y1 + kSlack;
}
std::string where(const ScreenRect& r) {
    std::ostringstream s;
    s << "[" << int(r.x0) << "," << int(r.y0) << " " << int(r.width()) << "x" << int(r.height()) << "]";
    return s.str();
}
// Joins the names upwards and stops below the Canvas, whose own name is left out. The object must
// not be null.
std::string path(const GameObject* o) {
    std::string p = o->name;
    for (const GameObject* q = o->parent(); q && !q->getComponent<Canvas>(); q = q->parent()) p = q->name + "/" + p;
    return p;
}
// Climbs from the object itself to the nearest control. The Canvas test follows the control test,
// so a control on the canvas object still counts but nothing above it does. Null means the object
// belongs to no control.
const GameObject* controlOf(const GameObject* o) {
    for (const GameObject* q = o; q; q = q->parent()) {
        if (q->getComponent<Button>() || q->getComponent<Slider>() || q->getComponent<InputField>()) return q;
        if (q->getComponent<Canvas>()) break;
    }
    return nullptr;
}
// The climb starts at b, so an object counts as its own ancestor.
bool ancestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* q = b; q; q = q->parent())
        if (q == a) return true;
    return false;
}

// Controls a player can reach: shown, and on top at their centre.
std::vector<const UiNode*> reachable(const UiLayout& layout) {
    std::vector<const UiNode*> controls;
    for (const UiNode& n : layout.nodes()) {
        if (n.after || !controlOf(n.object) || controlOf(n.object) != n.object) continue;
        const UiHit hit = layout.hitTest((n.rect.x0 + n.rect.x1) / 2, (n.rect.y0 + n.rect.y1) / 2);
        const GameObject* top = hit.button ? &hit.button->gameObject()
                                : hit.slider ? &hit.slider->gameObject()
                                : hit.field  ? &hit.field->gameObject()
                                             : nullptr;
        if (top == n.object) controls.push_back(&n);
    }
    return controls;
}

// The box the drawn lines of a label take, centred in its rect as drawn.
ScreenRect inked(Font& font, const Text& t, const UiNode& n) {
    const TextExtent e = measureFitted(font, t.text, t.fontSize * n.scale, n.rect.width(), n.rect.height(), t.face);
    const float cy = (n.rect.y0 + n.rect.y1) / 2;
    float x0 = (n.rect.x0 + n.rect.x1 - e.width) / 2;
    if (t.align == Text::Align::Left) x0 = n.rect.x0;
    if (t.align == Text::Align::Right) x0 = n.rect.x1 - e.width;
    return {x0, cy - e.height / 2, x0 + e.width, cy + e.height / 2};
}

// Everything wrong with the screen as laid out now.
std::vector<std::string> problems(Font& font, const UiLayout& layout, int w, int h) {
    std::vector<std::string> out;
    const ScreenRect screen{0, 0, float(w), float(h)};
    const std::vector<const UiNode*> controls = reachable(layout);
    for (size_t i = 0; i < controls.size(); ++i) {
        const UiNode& a = *controls[i];
        if (!inside(a.rect, screen)) out.push_back(path(a.object) + " off the screen " + where(a.rect));
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const UiNode& b = *controls[j];
            if (ancestor(a.object, b.object) || ancestor(b.object, a.object)) continue;
            if (overlap(a.rect, b.rect))
                out.push_back(path(a.object) + " " + where(a.rect) + " overlaps " + path(b.object) + " " + where(b.rect));
        }
    }
    LocalAdService& ads = Engine::current().ads();
    if (ads.bannerVisible()) {
        const ScreenRect banner = UiLayout::bannerRect(ads.bannerPosition(), w, h);
        for (const UiNode* c : controls)
            if (overlap(c->rect, banner)) out.push_back(path(c->object) + " " + where(c->rect) + " under the ad banner");
    }
    // Text: the drawn lines inside the label's rect and inside its control.
    for (const UiNode& n : layout.nodes()) {
        const auto* t = n.object->getComponent<Text>();
        if (!t || t->text.empty() || n.after) continue;
        const ScreenRect ink = inked(font, *t, n);
        if (!inside(ink, n.rect))
            out.push_back(path(n.object) + " \"" + t->text + "\" " + where(ink) + " spills from its label " + where(n.rect));
        if (const GameObject* c = controlOf(n.object))
            if (!inside(ink, layout.rectOf(c)))
                out.push_back(path(n.object) + " \"" + t->text + "\" spills from its control " + where(layout.rectOf(c)));
    }
    // Panel titles clear of the balances.
    totalCoins* coins = nullptr;
    for (auto& root : Engine::current().world().roots())
        if (auto found = root->getComponentsInChildren<totalCoins>(true); !found.empty()) coins = found.front();
    if (coins) {
        std::vector<ScreenRect> counters;
        for (Text* t : {coins->CoinCounter.get(), coins->gemsCounter.get()})
            if (t && t->gameObject().activeInHierarchy()) counters.push_back(layout.rectOf(&t->gameObject()));
        for (const UiNode& n : layout.nodes())
            if (n.object->name == "Title" && n.object->getComponent<Text>())
                for (const ScreenRect& c : counters)
                    if (overlap(inked(font, *n.object->getComponent<Text>(), n), c))
                        out.push_back(path(n.object) + " covers a balance counter " + where(c));
    }
    return out;
}

// Every screen of every scene at the three sizes, the store set up by
// `prepare` first: "SIZE: SCREEN: PROBLEM" for each problem found; `seen`
// counts the screens.
std::vector<std::string> problemsOfEveryScreen(Font& font, const std::function<void()>& prepare, size_t& seen) {
    registerGameScenes();
    std::vector<std::string> found;
    for (const Size& size : kSizes) {
        Engine engine;
        prepare();
        Screen::setSize(size.w, size.h);
        screens::walk(engine, [&](const screens::Screen& s) {
            Screen::setSize(size.w, size.h);
            UiLayout layout;
            layout.build(engine.world(), size.w, size.h, Camera::shown());
            for (const std::string& p : problems(font, layout, size.w, size.h))
                found.push_back(std::to_string(size.w) + "x" + std::to_string(size.h) + ": " + s.name + ": " + p);
            ++seen;
        });
    }
    return found;
}

// The screens as the web page shows them: SHARE on the result screens.
struct ShareOffered {
    ShareOffered() { Share::offer([] {}); }
    ~ShareOffered() { Share::offer({}); }
};

std::string listed(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    return all;
}

}  // namespace

TEST(LayoutCheck, EveryScreenReadsAtThreeWindowSizes) {
    const ShareOffered share;
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
    ASSERT_TRUE(font.loadDisplay(WindowedOptions{}.displayFontPath));
    size_t screensSeen = 0;
    const std::vector<std::string> found = problemsOfEveryScreen(font, screens::returningPlayer, screensSeen);
    EXPECT_TRUE(found.empty()) << found.size() << " problems\n" << listed(found);
    EXPECT_GT(screensSeen, 3 * 30u);
}

// The longest name a player can give, in the widest letter, stays inside
// every label that shows it (the profile card, the matching and versus
// screens, the ranks row, the top bar); a longer one is cut where it is taken in.
TEST(LayoutCheck, TheLongestNameOfTheWidestLettersFitsEveryNameLabel) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
    ASSERT_TRUE(font.loadDisplay(WindowedOptions{}.displayFontPath));
    size_t screensSeen = 0;
    const std::string widest(NameTransfer::kNameLimit, 'W');
    const std::vector<std::string> found = problemsOfEveryScreen(font, [&] {
        screens::returningPlayer();
        Prefs::setString("PlayerName", widest + "W and more");
    }, screensSeen);
    EXPECT_TRUE(found.empty()) << found.size() << " problems\n" << listed(found);
    EXPECT_GT(screensSeen, 3 * 30u);
}

namespace {

// The marks.
constexpr float kControlCap = 0.030f, kOtherCap = 0.025f, kLargeCap = 0.050f;
constexpr float kContrast = 4.5f, kLargeContrast = 3.0f;
constexpr float kTouch = 0.105f, kTouchGap = 0.010f;
// What the outline of outlined text is drawn in.
constexpr Color kOutline{0.02f, 0.03f, 0.05f, 1};

float linear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color over(Color ink, Color back) {
    return {back.r + (ink.r - back.r) * ink.a, back.g + (ink.g - back.g) * ink.a, back.b + (ink.b - back.b) * ink.a, 1};
}
std::string percent(float v) {
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << v * 100 << "%";
    return s.str();
}
std::string ratio(float v) {
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << v << ":1";
    return s.str();
}
bool shownText(const UiNode& n) {
    const auto* t = n.after ? nullptr : n.object->getComponent<Text>();
    return t && !t->text.empty() && t->color.a > 0.05f;
}

// The worst figures seen, for the log.
struct Worst {
    float cap = 1, contrast = 100, touch = 1, gap = 1;
    std::string capWhat, contrastWhat, touchWhat, gapWhat;
};

class Marks : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        const WindowedOptions o;
        ASSERT_TRUE(font.load(o.fontPath));
        ASSERT_TRUE(font.loadDisplay(o.displayFontPath));
        registerGameScenes();
        screens::returningPlayer();
    }

    // Every mark the shown screen misses, at w x h.
    std::vector<std::string> misses(int w, int h, Worst& worst) {
        std::vector<std::string> out;
        backend().draw();
        const FrameImage full = backend().lastFrame();
        const UiLayout& layout = backend().layout();
        const float H = float(h);
        std::vector<std::pair<Text*, float>> texts;
        for (const UiNode& n : layout.nodes())
            if (shownText(n)) texts.emplace_back(n.object->getComponent<Text>(), n.object->getComponent<Text>()->color.a);
        for (auto& [t, a] : texts) t->color.a = 0;
        backend().draw();
        const FrameImage bare = backend().lastFrame();
        for (auto& [t, a] : texts) t->color.a = a;

        const std::vector<const UiNode*> controls = reachable(layout);
        // Text: size, contrast, on the screen, over no other text.
        std::vector<std::pair<const UiNode*, ScreenRect>> inks;
        for (const UiNode& n : layout.nodes()) {
            if (!shownText(n)) continue;
            const Text& t = *n.object->getComponent<Text>();
            const std::string what = path(n.object) + " \"" + t.text + "\"";
            const bool onControl = controlOf(n.object) != nullptr;
            // At the size it is drawn: a label shrinks its text to fit its box.
            const float pixels = measureFitted(font, t.text, t.fontSize * n.scale, n.rect.width(), n.rect.height(),
                                               t.face)
                                     .pixels;
            const float cap = font.capHeight(pixels, t.face) / H;
            if (cap < worst.cap) worst.cap = cap, worst.capWhat = what;
            if (cap < (onControl ? kControlCap : kOtherCap))
                out.push_back(what + " capitals " + percent(cap) + " of the height");
            // The pixels its glyphs inked, and what was drawn there before them.
            const ScreenRect box = inked(font, t, n);
            if (box.x0 < -kSlack || box.y0 < -kSlack || box.x1 > float(w) + kSlack || box.y1 > H + kSlack)
                out.push_back(what + " " + where(box) + " off the screen");
            float lightest = -1, darkest = 2;
            Color light, dark;
            ScreenRect inked{1e9f, 1e9f, -1e9f, -1e9f};
            for (int y = std::max(0, int(box.y0) - 2); y < std::min(h, int(box.y1) + 2); ++y)
                for (int x = std::max(0, int(box.x0) - 2); x < std::min(w, int(box.x1) + 2); ++x) {
                    if (diff(full.at(x, y), bare.at(x, y)) < 0.12f) continue;
                    const Color b = bare.at(x, y);
                    const float l = luminance(b);
                    if (l > lightest) lightest = l, light = b;
                    if (l < darkest) darkest = l, dark = b;
                    inked = {std::min(inked.x0, float(x)), std::min(inked.y0, float(y)), std::max(inked.x1, float(x + 1)),
                             std::max(inked.y1, float(y + 1))};
                }
            if (lightest < 0) continue;  // nothing of it is seen
            inks.emplace_back(&n, inked);
            const float ratioSeen = t.outlined ? contrast(over(t.color, kOutline), kOutline)
                                               : std::min(contrast(over(t.color, light), light),
                                                          contrast(over(t.color, dark), dark));
            const float mark = cap >= kLargeCap ? kLargeContrast : kContrast;
            if (ratioSeen < worst.contrast) worst.contrast = ratioSeen, worst.contrastWhat = what;
            if (ratioSeen < mark) out.push_back(what + " contrast " + ratio(ratioSeen));
        }
        // Two texts whose ink meets: each must be seen there (a text under a
        // panel's backdrop inks nothing of its own: what its box found was the
        // other's).
        auto seen = [&](const UiNode& n, const ScreenRect& r) {
            Text& t = *n.object->getComponent<Text>();
            const float a = t.color.a;
            t.color.a = 0;
            backend().draw();
            const FrameImage& without = backend().lastFrame();
            t.color.a = a;
            for (int y = std::max(0, int(r.y0)); y < std::min(h, int(r.y1)); ++y)
                for (int x = std::max(0, int(r.x0)); x < std::min(w, int(r.x1)); ++x)
                    if (diff(full.at(x, y), without.at(x, y)) > 0.12f) return true;
            return false;
        };
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j) {
                const ScreenRect &a = inks[i].second, &b = inks[j].second;
                if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 2 && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2 &&
                    seen(*inks[i].first, a) && seen(*inks[j].first, b))
                    out.push_back(path(inks[i].first->object) + " " + where(a) + " over the text of " +
                                  path(inks[j].first->object) + " " + where(b));
            }

        // A text that is no control's stays off every control; and controls are
        // big enough for a thumb, and apart.
        for (const auto& [n, ink] : inks) {
            if (controlOf(n->object)) continue;
            for (const UiNode* c : controls)
                if (std::min(ink.x1, c->rect.x1) - std::max(ink.x0, c->rect.x0) > 2 &&
                    std::min(ink.y1, c->rect.y1) - std::max(ink.y0, c->rect.y0) > 2)
                    out.push_back(path(n->object) + " " + where(ink) + " over the control " + path(c->object));
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            const UiNode& a = *controls[i];
            const float side = std::min(a.rect.width(), a.rect.height()) / H;
            if (side < worst.touch) worst.touch = side, worst.touchWhat = path(a.object);
            if (side < kTouch)
                out.push_back(path(a.object) + " " + where(a.rect) + " a side of " + percent(side) + " of the height");
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const UiNode& b = *controls[j];
                if (ancestor(a.object, b.object) || ancestor(b.object, a.object)) continue;
                const float dx = std::max(a.rect.x0, b.rect.x0) - std::min(a.rect.x1, b.rect.x1);
                const float dy = std::max(a.rect.y0, b.rect.y0) - std::min(a.rect.y1, b.rect.y1);
                const float gap = std::max(dx, dy) / H;
                if (gap < worst.gap) worst.gap = gap, worst.gapWhat = path(a.object) + " and " + path(b.object);
                if (gap < kTouchGap)
                    out.push_back(path(a.object) + " and " + path(b.object) + " " + percent(gap) + " apart");
            }
        }
        return out;
    }

    Font font;
};

}  // namespace

TEST_F(Marks, EveryScreenMeetsTheMarksForTypeContrastAndTouchAtThreeSizes) {
    const ShareOffered share;
    size_t screensSeen = 0, sharesSeen = 0;
    for (const Size& size : kSizes) {
        backend().resize(size.w, size.h);
        std::vector<std::string> found;
        Worst worst;
        screens::walk(*engine, [&](const screens::Screen& s) {
            for (const std::string& p : misses(size.w, size.h, worst)) found.push_back(s.name + ": " + p);
            ++screensSeen;
            if (Button* b = findButtonFor("Share.replay"); b && b->gameObject().activeInHierarchy()) ++sharesSeen;
        });
        std::string all;
        for (const std::string& f : found) all += "  " + f + "\n";
        EXPECT_TRUE(found.empty()) << size.w << "x" << size.h << ": " << found.size() << " misses\n" << all;
        std::cout << size.w << "x" << size.h << ": smallest capitals " << percent(worst.cap) << " (" << worst.capWhat
                  << "), lowest contrast " << ratio(worst.contrast) << " (" << worst.contrastWhat
                  << "), smallest control side " << percent(worst.touch) << " (" << worst.touchWhat
                  << "), least room between two " << percent(worst.gap) << " (" << worst.gapWhat << ")\n";
    }
    EXPECT_GT(screensSeen, 3 * 30u);
    EXPECT_EQ(sharesSeen, 3 * 3u) << "SHARE on the win, loss and tie screens at each size";
}

// The practice weapon's round-over card: the magazine's count ("0 / 10")
// stands clear of its last round slot, at least 1% of the height apart.
TEST(LayoutCheck, TheMagazinesCountStandsClearOfItsLastSlot) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
    ASSERT_TRUE(font.loadDisplay(WindowedOptions{}.displayFontPath));
    registerGameScenes();
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Engine engine;
        Screen::setSize(size.w, size.h);
        screens::open(engine, 3);
        UiLayout layout;
        layout.build(engine.world(), size.w, size.h, Camera::shown());
        const UiNode *count = nullptr, *last = nullptr;
        for (const UiNode& n : layout.nodes()) {
            if (n.object->name == "Count" && n.object->getComponent<Text>()) count = &n;
            if (n.object->name == "Slot9") last = &n;
        }
        ASSERT_TRUE(count && last);
        const ScreenRect ink = inked(font, *count->object->getComponent<Text>(), *count);
        EXPECT_GE(ink.x0 - last->rect.x1, 0.01f * float(size.h)) << where(ink) << " " << where(last->rect);
    }
}
