// The layout checker: every screen of every scene (tests/windowed/screens.h)
// laid out at 1280x720 (16:9), 2340x1080 (a tall phone, 19.5:9) and 1024x768
// (4:3), looking for what a player would call broken: text that spills from
// its label or its control, controls that overlap one another or the ad
// banner, controls off the screen, and panel titles over the top bar's
// coin and gem counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/TextWrap.h"
#include "platform/windowed/UiLayout.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"
#include "tests/windowed/screens.h"

using namespace fh;

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

// Half a reference pixel of slack at 1920 wide: rounding, not spilling.
constexpr float kSlack = 1.0f;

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
std::string path(const GameObject* o) {
    std::string p = o->name;
    for (const GameObject* q = o->parent(); q && !q->getComponent<Canvas>(); q = q->parent()) p = q->name + "/" + p;
    return p;
}
const GameObject* controlOf(const GameObject* o) {
    for (const GameObject* q = o; q; q = q->parent()) {
        if (q->getComponent<Button>() || q->getComponent<Slider>() || q->getComponent<InputField>()) return q;
        if (q->getComponent<Canvas>()) break;
    }
    return nullptr;
}
bool ancestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* q = b; q; q = q->parent())
        if (q == a) return true;
    return false;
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
    // Controls a player can reach: shown, and on top at their centre.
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

std::string listed(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    return all;
}

}  // namespace

TEST(LayoutCheck, EveryScreenReadsAtThreeWindowSizes) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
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
    size_t screensSeen = 0;
    const std::string widest(NameTransfer::kNameLimit, 'W');
    const std::vector<std::string> found = problemsOfEveryScreen(font, [&] {
        screens::returningPlayer();
        Prefs::setString("PlayerName", widest + "W and more");
    }, screensSeen);
    EXPECT_TRUE(found.empty()) << found.size() << " problems\n" << listed(found);
    EXPECT_GT(screensSeen, 3 * 30u);
}
