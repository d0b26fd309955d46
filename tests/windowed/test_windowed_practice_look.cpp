// The practice scene drawn offscreen and played through the window's pointer
// input: the duel's controls with their icons and words, a count-in over the
// range instead of a blank screen, a settings panel whose sliders answer a
// touch, result screens with their points and their own result lit, and
// round target plates.
#include <cmath>
#include <memory>
#include <string>

#include "duel/UiManager_GamePlay.h"
#include "frontend/Panels.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "practice/inGameUiManagerPr.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

const Text* captionOf(const Button& b) {
    const GameObject* c = b.gameObject().findChild("Caption");
    return c ? c->getComponent<Text>() : nullptr;
}

}  // namespace

class PracticeLook : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        registerGameScenes();
        Prefs::deleteAll();
        duelview::returningPlayer();
        engine->startScene(2);
        player = std::make_unique<duelview::Player>(*engine, backend());
        player->frames(2);
    }
    const FrameImage& shown() {
        backend().draw();
        return backend().lastFrame();
    }
    inGameUiManagerPr& menus() { return *inGameUiManagerPr::instance.get(); }
    std::unique_ptr<duelview::Player> player;
};

// Every control of the round carries the duel's icon and word: no bare "R" or "II".
TEST_F(PracticeLook, TheRoundsControlsAreTheDuels) {
    struct Want {
        const char* handler;
        const char* word;
        bool icon;
    };
    const Want wants[] = {
        {"weaponSystem1.onShootButton_Click", "FIRE", true},
        {"weaponSystem1.onAimButton_Click", "AIM", true},
        {"weaponSystem1.onReloadButton_Click", "RELOAD", true},
        {"timeManager.doSlowMotion_breath", "BREATH", true},
        {"timeManager.doSlowMotion", "SLOW", true},
        {"inGameUiManagerPr.PauseButtonpractice", "PAUSE", true},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.handler);
        Button* b = findButtonFor(w.handler, true);
        ASSERT_NE(b, nullptr);
        const Text* caption = captionOf(*b);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, w.word);
        EXPECT_EQ(b->gameObject().findChild("Icon") != nullptr, w.icon);
    }
    // The same size and place as the duel's right-handed layout's.
    Button* fire = findButtonFor("weaponSystem1.onShootButton_Click", true);
    ASSERT_NE(fire, nullptr);
    const auto* r = fire->gameObject().getComponent<UiRect>();
    EXPECT_EQ(r->anchor.x, 1);
    EXPECT_EQ(r->size.x, 220);
}

// After START the range stays in view: the count-in stands over it, counting
// down, and never over a flat screen.
TEST_F(PracticeLook, TheCountInStandsOverTheRange) {
    ASSERT_TRUE(player->click("inGameUiManagerPr.Easy"));
    ASSERT_TRUE(player->click("inGameUiManagerPr.MAtchMakingLobby"));
    // Each frame from START to the round: the screen shows the range (many colours), never one flat backdrop.
    std::string counts;
    for (int step = 0; step < 40; ++step) {
        player->seconds(0.25f);
        const FrameImage& f = shown();
        int sky = 0, green = 0;
        for (int y = 0; y < kH; y += 8)
            for (int x = 0; x < kW; x += 8) {
                const Color c = f.at(x, y);
                sky += c.b > 0.2f && c.r > 0.2f && c.g < c.r;  // the dusk sky, dimmed
                green += c.g > c.r + 0.05f && c.g > c.b + 0.05f;  // grass and trees
            }
        EXPECT_GT(green, 40) << "step " << step;
        EXPECT_GT(sky + green, 200) << "step " << step;
        if (menus().panelShown(PracticePanel::Versus)) {
            const GameObject* count = menus().Gamepannel[panelIndex(PracticePanel::Versus)]->findChild("Count");
            ASSERT_NE(count, nullptr);
            const std::string& n = count->getComponent<Text>()->text;
            if (counts.empty() || counts.back() != n.back()) counts += n;
        }
    }
    EXPECT_EQ(counts, "321");
}

// The settings panel has the volume and look sliders, and a touch anywhere
// on a slider's track moves it there.
TEST_F(PracticeLook, TheSettingsPanelHasSlidersThatAnswer) {
    ASSERT_TRUE(player->click("inGameUiManagerPr.Easy"));
    menus().SettingMain();
    player->frames(2);
    ASSERT_TRUE(menus().panelShown(PracticePanel::Settings));
    GameObject* panel = menus().Gamepannel[panelIndex(PracticePanel::Settings)].get();
    const auto sliders = panel->getComponentsInChildren<Slider>();
    ASSERT_EQ(sliders.size(), 5u);
    for (Slider* s : sliders) {
        SCOPED_TRACE(s->gameObject().name);
        const ScreenRect r = backend().layout().rectOf(&s->gameObject());
        const float before = s->value();
        const float x = before > (s->minValue + s->maxValue) / 2 ? r.x0 + r.width() * 0.1f : r.x1 - r.width() * 0.1f;
        player->press(x, (r.y0 + r.y1) / 2);
        EXPECT_GT(std::fabs(s->value() - before), (s->maxValue - s->minValue) * 0.2f);
    }
    ASSERT_TRUE(player->click("inGameUiManagerPr.SettingMainBB"));
}

// Each result screen shows the round's points and lights its own result.
TEST_F(PracticeLook, TheResultScreensHaveContent) {
    UiManager_GamePlay::instance->Player1Score_Text->text = "1500";
    menus().winscene();
    player->frames(2);
    const GameObject* win = menus().Gamepannel[panelIndex(PracticePanel::Win)].get();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->findChild("Points")->getComponent<Text>()->text, "Your points: 1500");
    EXPECT_EQ(menus().spriterendererwin->sprite, menus().newsprite);
    EXPECT_EQ(menus().spriterendererlose->sprite, menus().oldsprite);
    // Shown alone, before any handler set them, each screen lights its own marker.
    for (auto [screen, lit, plain] :
         {std::tuple{PracticePanel::Win, "WinMarker", "LoseMarker"}, std::tuple{PracticePanel::Lose, "LoseMarker", "WinMarker"}}) {
        engine->startScene(2);
        player->frames(1);
        const GameObject* p = inGameUiManagerPr::instance->Gamepannel[panelIndex(screen)].get();
        EXPECT_EQ(p->findChild(lit)->getComponent<Image>()->sprite, inGameUiManagerPr::instance->newsprite);
        EXPECT_EQ(p->findChild(plain)->getComponent<Image>()->sprite, inGameUiManagerPr::instance->oldsprite);
    }
}

// The blinking plates are round targets on posts: seen from the round's view,
// the middle of each is red and the corners of its square are not.
TEST_F(PracticeLook, TheBlinkingPlatesAreRoundTargets) {
    ASSERT_TRUE(player->click("inGameUiManagerPr.Easy"));
    ASSERT_TRUE(player->click("inGameUiManagerPr.MAtchMakingLobby"));
    player->seconds(9);
    const auto& plates = menus().Vanish;
    ASSERT_EQ(plates.size(), 6u);
    const Camera* cam = Camera::shown();
    ASSERT_NE(cam, nullptr);
    const FrameImage& f = shown();
    keep(f, "practice_plates");
    int round = 0;
    for (const auto& ref : plates) {
        const GameObject* plate = ref.get();
        ASSERT_NE(plate, nullptr);
        const GameObject* ring = plate->findChild("Ring0");
        ASSERT_NE(ring, nullptr);
        const Vec3 mid = ring->transform().position();
        const Vec3 v = cam->worldToViewportPoint(mid), e = cam->worldToViewportPoint(mid + Vec3{0.42f, 0, 0});
        if (v.z <= 0 || v.x < 0.05f || v.x > 0.95f) continue;
        const float cx = v.x * kW, cy = (1 - v.y) * kH, rad = std::fabs(e.x - v.x) * kW;
        if (rad < 4) continue;
        auto red = [](Color c) { return c.r > 0.25f && c.r > 2.5f * c.g && c.r > 2.5f * c.b; };
        const bool middleRed = red(f.at(int(cx), int(cy)));
        int cornersRed = 0;
        for (float dx : {-0.9f, 0.9f})
            for (float dy : {-0.9f, 0.9f}) cornersRed += red(f.at(int(cx + dx * rad), int(cy + dy * rad)));
        round += middleRed && cornersRed == 0;
    }
    EXPECT_GE(round, 4);
}
