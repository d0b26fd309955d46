// The aim tutorial's hints on the real main scene: they say what to do in the
// sight, sit on panels of their own (the range is not dimmed), never point at
// a hidden control, and do not outlive the player's turn.
#include <string>

#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "shooter/playerController.h"
#include "shooter/weaponSystem.h"
#include "test_front_support.h"

namespace front_test {
namespace {

class HintTest : public SceneFixture {
protected:
    void SetUp() override {
        start(1);
        fh::Prefs::setInt("FirstGame", 1);  // no cutscene
        toBetPanel();
        click("Betscenario.firstBet");
        click("Betscenario.Betplay");
        seconds(14.1);
        click("inGameUiManager.Easy");
        frames(2);
        w = weaponSystem::instance.get();
        ASSERT_NE(w, nullptr);
        click("UiManager_GamePlay.AimButton");  // also the weapon's aim: the tutorial starts
        frames(1);
    }
    static std::string textOf(fh::GameObject* hint) {
        auto* t = hint ? hint->getComponentInChildren<fh::Text>(true) : nullptr;
        return t ? t->text : std::string();
    }
    static float alphaOf(fh::GameObject* hint) {
        auto* t = hint ? hint->getComponentInChildren<fh::Text>(true) : nullptr;
        return t ? t->color.a : -1;
    }
    weaponSystem* w = nullptr;
};

TEST_F(HintTest, TheHintsSayWhatToDoOnPanelsOfTheirOwnAndNeverPointAtAHiddenControl) {
    ASSERT_TRUE(shown(w->Tutorialpanel));
    ASSERT_TRUE(shown(w->aimTutorial));
    // No full-screen dimming: the holder draws nothing; the hint has its own panel.
    auto* holder = w->Tutorialpanel->getComponent<fh::Image>();
    EXPECT_TRUE(!holder || !holder->enabled || holder->color.a == 0);
    const fh::Vec2 size = w->aimTutorial->getComponent<fh::UiRect>()->size;
    EXPECT_LT(size.x * size.y, 0.25f * 1920 * 1080);
    // The aim hint shows once AIM is tapped: it tells what to do in the sight.
    EXPECT_EQ(textOf(w->aimTutorial.get()).find("AIM"), std::string::npos) << textOf(w->aimTutorial.get());
    seconds(0.6);
    EXPECT_EQ(fh::Camera::shown(), w->FpsCamera.get()) << "in the sight";
    auto* own = w->aimTutorial->getComponent<fh::Image>();
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->color.a, 0.5f) << "its own panel, faded in";
    // The fire hint names FIRE, and FIRE is in view all the while it shows.
    auto* fire = UiManager_GamePlay::instance->fire_Button.get();
    ASSERT_NE(fire, nullptr);
    seconds(6.5 - 0.6 + 0.1);
    ASSERT_TRUE(shown(w->shootTutorial));
    EXPECT_NE(textOf(w->shootTutorial.get()).find("FIRE"), std::string::npos);
    for (int i = 0; i < 5 * 60 - 12; i += 6) {
        EXPECT_TRUE(fire->gameObject().activeInHierarchy()) << i << " frames into the fire hint";
        frames(6);
    }
}

TEST_F(HintTest, NoHintOutlivesThePlayersTurn) {
    seconds(2);
    ASSERT_TRUE(shown(w->aimTutorial));
    LevelManager::Instance->switchTurns();
    seconds(0.3);
    EXPECT_FALSE(shown(w->Tutorialpanel)) << "the hint closed itself with the turn";
    // The tutorial's next step shows the fire hint during the hand-over: it stays unseen.
    seconds(6.5 - 2.3 + 0.3);
    ASSERT_TRUE(shown(w->shootTutorial));
    EXPECT_LT(alphaOf(w->shootTutorial.get()), 0.02f);
}

}  // namespace
}  // namespace front_test
