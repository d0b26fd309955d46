// The texts of play, watched in the real scenes drawn offscreen and played
// through the window's pointer input: one message at a time in a slot that
// no control shares, each cleared when what it speaks of is over, plates
// only behind a text, and each side's score beside its own bar.
#include <cmath>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "duel/LevelManager.h"
#include "duel/Shooting.h"
#include "duel/UiManager_GamePlay.h"
#include "frontend/MessageSlot.h"
#include "frontend/inGameUiManager.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/TextWrap.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_screens.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/screens.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b, float slack = 1) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
}

std::string where(const ScreenRect& r) {
    return "[" + std::to_string(int(r.x0)) + "," + std::to_string(int(r.y0)) + " " + std::to_string(int(r.width())) +
           "x" + std::to_string(int(r.height())) + "]";
}

Text* textNamed(const std::string& name) {
    for (auto* t : Engine::current().world().componentsOfClass(Text::kClassName))
        if (t->gameObject().name == name && t->gameObject().activeInHierarchy()) return static_cast<Text*>(t);
    return nullptr;
}

const UiNode* nodeOf(const UiLayout& layout, const GameObject* o) {
    for (const UiNode& n : layout.nodes())
        if (n.object == o && !n.after) return &n;
    return nullptr;
}

bool within(const GameObject* outer, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == outer) return true;
    return false;
}

MessageSlot* slotOfScene() {
    for (auto* c : Engine::current().world().componentsOfClass(MessageSlot::kClassName))
        return static_cast<MessageSlot*>(c);
    return nullptr;
}

}  // namespace

class PlayTexts : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        registerGameScenes();
        Prefs::deleteAll();
        duelview::returningPlayer();
        engine->startScene(1);
        player = std::make_unique<duelview::Player>(*engine, backend());
    }
    const FrameImage& shown() {
        backend().draw();
        return backend().lastFrame();
    }
    std::unique_ptr<duelview::Player> player;
};

// A hit comment is about its shot: the next shot, a miss into the sand,
// clears it though the game may still show it, and the next chalk hit shows it again.
TEST_F(PlayTexts, AHitCommentGoesWithTheNextShot) {
    Prefs::setInt("AIM1", 1);  // the first-hit hint was seen before
    ASSERT_TRUE(player->toSight());
    auto* menu = inGameUiManager::instance.get();
    ASSERT_NE(menu, nullptr);
    const Text* comment = menu->comments[1].get();
    ASSERT_NE(comment, nullptr);
    ASSERT_EQ(comment->text, "Chalked it!");
    auto chalkHit = [&] {
        GameObject* chalk = nullptr;
        for (GameObject* c : findAllWithTag("Chalk"))
            if (c->activeInHierarchy()) chalk = c;
        if (!chalk || !player->aimAt(*chalk)) return false;
        for (int i = 0; i < 40 && !player->reachable("weaponSystem.onShootButton_Click"); ++i) player->seconds(0.25f);
        if (!player->hold("weaponSystem.onShootButton_Click", 2)) return false;
        player->seconds(0.6f);
        return true;
    };
    ASSERT_TRUE(chalkHit());
    EXPECT_TRUE(comment->gameObject().activeInHierarchy());
    EXPECT_GT(comment->color.a, 0.9f);
    backend().input().key(SDLK_DOWN, true);
    player->frames(20);
    backend().input().key(SDLK_DOWN, false);
    for (int i = 0; i < 40 && !player->reachable("weaponSystem.onShootButton_Click"); ++i) player->frames(5);
    // Still shown by the game (its comment lasts 3 s), faded by the slot.
    ASSERT_TRUE(player->hold("weaponSystem.onShootButton_Click", 2));
    player->seconds(0.3f);
    ASSERT_TRUE(comment->gameObject().activeInHierarchy());
    EXPECT_LT(comment->color.a, 0.02f);
    ASSERT_TRUE(chalkHit());
    EXPECT_TRUE(comment->gameObject().activeInHierarchy());
    EXPECT_GT(comment->color.a, 0.9f);
}

// A newer text waits for the one it replaces to fade out: on no frame of the
// change are two texts of the slot drawn.
TEST_F(PlayTexts, TwoTextsAreNeverDrawnTogether) {
    ASSERT_TRUE(player->toSight());
    auto* menu = inGameUiManager::instance.get();
    MessageSlot* slot = slotOfScene();
    ASSERT_NE(slot, nullptr);
    menu->VictoryText(0);
    player->seconds(0.3f);
    Text* bonus = UiManager_GamePlay::instance->Message_Text.get();
    ASSERT_NE(bonus, nullptr);
    bonus->gameObject().setActive(false);
    bonus->text = "2X! you got EXTRA 100 POINTS.";
    bonus->gameObject().setActive(true);
    int framesWithTwo = 0, framesSeen = 0;
    for (int i = 0; i < 30; ++i) {
        player->frames(1);
        const Text* comment = menu->comments[0].get();
        framesWithTwo += comment->color.a > 0.01f && bonus->color.a > 0.01f;
        framesSeen += bonus->color.a > 0.9f;
    }
    EXPECT_EQ(framesWithTwo, 0);
    EXPECT_GT(framesSeen, 10);
    EXPECT_EQ(slot->drawn().size(), 1u);
}

// "<Name> is shooting" stands in the slot, on its plate, through the
// opponent's turn, and is gone once its rounds are spent.
TEST_F(PlayTexts, TheOpponentsNameGoesWithItsTurn) {
    ASSERT_TRUE(player->toSight());
    for (int i = 0; i < 200 && LevelManager::Instance->player_Turn; ++i) {
        player->hold("weaponSystem.onShootButton_Click", 2);
        player->seconds(0.5f);
    }
    ASSERT_FALSE(LevelManager::Instance->player_Turn);
    Text* name = nullptr;
    bool seenShooting = false, goneAfter = false;
    for (int step = 0; step < 400 && !goneAfter; ++step) {
        player->seconds(0.1f);
        name = textNamed("OpponentTurnName");
        auto* op = Shooting::instance.get();
        if (!name) continue;
        if (op && op->once && LevelManager::Instance->ai_Turn && name->color.a > 0.9f) {
            if (!seenShooting) {
                EXPECT_NE(name->text.find(" is shooting"), std::string::npos) << name->text;
                // On its plate, which shows with it.
                const Image* plate = slotOfScene()->plate.get();
                ASSERT_NE(plate, nullptr);
                EXPECT_TRUE(plate->gameObject().activeInHierarchy());
                EXPECT_GT(plate->color.a, 0.5f);
                // Drawn over its plate: its own pink shows in its box.
                const FrameImage& f = shown();
                keep(f, "play_opponent_name");
                const ScreenRect r = backend().layout().rectOf(&name->gameObject());
                int ink = 0;
                for (int y = int(r.y0); y < int(r.y1); ++y)
                    for (int x = int(r.x0); x < int(r.x1); ++x) ink += diff(f.at(x, y), name->color) < 0.1f;
                EXPECT_GT(ink, 20);
            }
            seenShooting = true;
        }
        if (seenShooting && op && !op->once) {
            player->seconds(0.3f);
            goneAfter = name->color.a < 0.02f && !slotOfScene()->plate->gameObject().activeInHierarchy();
            EXPECT_TRUE(goneAfter) << "alpha " << name->color.a;
            break;
        }
    }
    EXPECT_TRUE(seenShooting);
    EXPECT_TRUE(goneAfter);
}

// At every moment of play, at 16:9, a tall phone's 19.5:9 and 4:3: the slot's drawn texts lie
// clear of every control, take no taps, stand one at a time; no plate stands
// empty; each side's score and name lie beside its own bar, apart from it.
class PlayLayout : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PlayLayout, TheMomentsOfPlay) {
    Font font;
    ASSERT_TRUE(font.load(WindowedOptions{}.fontPath));
    registerGameScenes();
    int moments = 0;
    {
        const auto [w, h] = GetParam();
        backend().resize(w, h);
        backend().input().reset();
        Engine engine;
        engine.setBackend(&backend());
        std::vector<std::string> found;
        duelscreens::walk(engine, backend(), [&](const std::string& name) {
            ++moments;
            backend().draw();
            const UiLayout& layout = backend().layout();
            const std::string at = std::to_string(w) + "x" + std::to_string(h) + " " + name + ": ";
            std::vector<const UiNode*> controls;
            for (const UiNode& n : layout.nodes()) {
                if (n.after || !(n.object->getComponent<Button>() || n.object->getComponent<Slider>())) continue;
                const UiHit hit = layout.hitTest((n.rect.x0 + n.rect.x1) / 2, (n.rect.y0 + n.rect.y1) / 2);
                if (hit.button && &hit.button->gameObject() == n.object) controls.push_back(&n);
            }
            MessageSlot* slot = slotOfScene();
            if (slot) {
                const std::vector<const GameObject*> drawn = slot->drawn();
                if (drawn.size() > 1) found.push_back(at + std::to_string(drawn.size()) + " texts in the slot");
                for (const GameObject* m : drawn) {
                    const ScreenRect r = layout.rectOf(m);
                    for (const UiNode* c : controls)
                        if (overlap(r, c->rect))
                            found.push_back(at + m->name + " " + where(r) + " over " + c->object->name + " " +
                                            where(c->rect));
                    const UiHit hit = layout.hitTest((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
                    if (hit.blocked && hit.node && within(m, hit.node->object))
                        found.push_back(at + m->name + " takes taps");
                }
                if (const Image* p = slot->plate.get(); p && p->gameObject().activeInHierarchy() && drawn.empty())
                    found.push_back(at + "the message plate stands empty");
            }
            if (const Text* clock = textNamed("levelTimer_Text")) {
                const auto* plate = clock->gameObject().parent()->findChild("TimerPlate");
                const auto* img = plate ? plate->getComponent<Image>() : nullptr;
                if (img && img->enabled && plate->activeInHierarchy() && clock->text.empty())
                    found.push_back(at + "the clock's plate stands empty");
            }
            // Score, name and bar of each side.
            for (auto [score, label, bar] : {std::tuple{"Player1Score_Text", "YouLabel", "PlayerTimeSlider"},
                                             std::tuple{"Player2Score_Text", "OpponentLabel", "AiTimeSlider"}}) {
                const Text* s = textNamed(score);
                const Text* l = textNamed(label);
                GameObject* b = nullptr;
                for (auto* c : engine.world().componentsOfClass(Image::kClassName))
                    if (c->gameObject().name == bar && c->gameObject().activeInHierarchy()) b = &c->gameObject();
                if (!s || !l) continue;
                if (!b) {
                    found.push_back(at + score + " without its bar");
                    continue;
                }
                const ScreenRect br = layout.rectOf(b);
                for (const Text* t : {s, l}) {
                    const UiNode* n = nodeOf(layout, &t->gameObject());
                    if (!n) continue;
                    const ScreenRect tr = n->rect;
                    const float size = t->fontSize * n->scale;
                    const TextExtent e = measureFitted(font, t->text, size, tr.width(), tr.height(), t->face);
                    const float cx = (tr.x0 + tr.x1) / 2, cy = (tr.y0 + tr.y1) / 2;
                    const ScreenRect ink{cx - e.width / 2, cy - e.height / 2, cx + e.width / 2, cy + e.height / 2};
                    if (overlap(ink, br, 0)) found.push_back(at + t->gameObject().name + " over its bar");
                }
                const ScreenRect sr = layout.rectOf(&s->gameObject());
                const float gap = std::max(br.x0 - sr.x1, sr.x0 - br.x1);
                if (gap > float(h) * 0.06f) found.push_back(at + score + " " + std::to_string(int(gap)) + " px from its bar");
            }
            // Practice has no opponent: no opponent's bar.
            if (name.rfind("p_", 0) == 0)
                for (auto* c : engine.world().componentsOfClass(Image::kClassName))
                    if (c->gameObject().name == "AiTimeSlider" && c->gameObject().activeInHierarchy())
                        found.push_back(at + "an opponent's bar with no opponent");
        });
        engine.setBackend(nullptr);
        std::string all;
        for (const std::string& f : found) all += "  " + f + "\n";
        EXPECT_TRUE(found.empty()) << found.size() << " problems\n" << all;
    }
    backend().resize(kW, kH);
    EXPECT_GE(moments, 9);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PlayLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The first duel's aim hint speaks of the finger on a touch screen and of
// the arrow keys in a window.
TEST_F(PlayTexts, TheAimHintIsWordedForTheDevice) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "window");
        Prefs::deleteAll();
        Prefs::setInt("PlayerPoints", 2000);
        Prefs::setInt("FirstGame", 1);  // the cutscene seen, the aim tutorial not yet
        App::setTouchScreen(touch);
        engine->startScene(1);
        duelview::Player p(*engine, backend());
        ASSERT_TRUE(p.toSight());
        p.seconds(1);
        const Text* hint = nullptr;
        for (auto* c : engine->world().componentsOfClass(Text::kClassName))
            if (c->gameObject().activeInHierarchy() && c->gameObject().parent()->name == "aimTutorial")
                hint = static_cast<Text*>(c);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text, touch ? "Drag to aim: put the cross on a target"
                                    : "Aim with the arrow keys: put the cross on a target");
        EXPECT_GT(hint->color.a, 0.9f);
    }
}

// The banner takes the same band of the interface at every aspect (640 x 100
// of the 1920 x 1080 layout), and the bet panel's BET & PLAY stands clear above it.
TEST(BannerRoom, TheBannerKeepsItsBandAndTheMenusStayAboveIt) {
    registerGameScenes();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1024, 768}, std::pair{2402, 1082},
                        std::pair{2360, 1640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Canvas reference;
        reference.expand = true;
        const float s = UiLayout::canvasScale(reference, w, h);
        const ScreenRect banner = UiLayout::bannerRect(BannerPosition::BottomCenter, w, h);
        EXPECT_NEAR(banner.height() / s, 100, 0.5f);
        EXPECT_NEAR(banner.width() / s, 640, 0.5f);
        backend().resize(w, h);
        Engine engine;
        screens::returningPlayer();
        screens::open(engine, 1);
        ASSERT_TRUE(screens::showAlone(engine, panelIndex(Panel::Bet)));
        backend().draw();
        Button* play = findButtonFor("Betscenario.Betplay");
        ASSERT_NE(play, nullptr);
        const ScreenRect r = backend().layout().rectOf(&play->gameObject());
        EXPECT_GE((banner.y0 - r.y1) / s, 20) << "BET & PLAY " << int(banner.y0 - r.y1) << " px above the banner";
    }
    backend().resize(kW, kH);
}
