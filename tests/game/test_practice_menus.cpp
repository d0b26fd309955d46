// The practice scene's menus on the real practice scene: pause and resume,
// the set-up sequence that starts the clock, the range variants, the blinking
// plates and the result markers; and, on scene 1, where the in-scene
// practice controls lie among the menu panels.
#include "frontend/inGameUiManager.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "practice/LevelManagerPractise.h"
#include "practice/inGameUiManagerPr.h"
#include "scenes/Scenes.h"
#include "tests/game/test_practice_support.h"

namespace {

class PracticeMenusTest : public practice_test::EngineFixture {
protected:
    void SetUp() override {
        registerGameScenes();
        startEngine(2);
        frames(1);
        menus = inGameUiManagerPr::instance.get();
        ASSERT_NE(menus, nullptr);
    }
    bool panel(PracticePanel p) const {
        auto* o = menus->Gamepannel.at(panelIndex(p)).get();
        return o && o->activeInHierarchy();
    }
    bool variant(size_t i) const { return menus->Origionals.at(i)->activeInHierarchy(); }

    inGameUiManagerPr* menus = nullptr;
};

TEST_F(PracticeMenusTest, TheSetUpSequenceStartsThePracticeClock) {
    fh::Prefs::setString("PlayerDifficulty", "Normal");
    EXPECT_TRUE(panel(PracticePanel::Difficulty));
    menus->Easy();
    EXPECT_FALSE(panel(PracticePanel::Difficulty));
    EXPECT_TRUE(panel(PracticePanel::Matching));
    EXPECT_TRUE(variant(0));
    EXPECT_FALSE(variant(1));
    EXPECT_FALSE(variant(2));
    EXPECT_EQ(fh::Prefs::getString("PlayerDifficulty"), "Normal");  // not written here

    menus->MAtchMakingLobby();
    seconds(4.05f);
    EXPECT_FALSE(panel(PracticePanel::Matching));
    EXPECT_TRUE(panel(PracticePanel::Versus));
    seconds(3);
    EXPECT_FALSE(panel(PracticePanel::Versus));
    auto* lm = LevelManagerPractise::Instance.get();
    ASSERT_NE(lm, nullptr);
    EXPECT_FALSE(lm->runTimer);
    seconds(2.05f);
    EXPECT_TRUE(lm->runTimer);
}

TEST_F(PracticeMenusTest, PauseStopsTimeAndTheRestartKeepsItStopped) {
    menus->PauseButtonpractice();
    EXPECT_EQ(fh::Time::timeScale(), 0);
    EXPECT_TRUE(panel(PracticePanel::MainMenu));
    menus->ResumePractice();
    EXPECT_EQ(fh::Time::timeScale(), 1);
    EXPECT_FALSE(panel(PracticePanel::MainMenu));

    menus->PauseButton();
    EXPECT_TRUE(panel(PracticePanel::Pause));
    menus->RESTARTButton();
    frames(1);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 2);
    EXPECT_EQ(fh::Time::timeScale(), 0);  // frozen until a handler sets it back
    inGameUiManagerPr* fresh = inGameUiManagerPr::instance.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, menus);
    fresh->play();
    EXPECT_EQ(fh::Time::timeScale(), 1);
}

TEST_F(PracticeMenusTest, RestartReloadsThePracticeSceneAtFullSpeed) {
    fh::Time::setTimeScale(0);
    menus->RestartPractice();
    frames(1);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 2);
    ASSERT_NE(inGameUiManagerPr::instance.get(), nullptr);
    EXPECT_EQ(fh::Time::timeScale(), 1);
}

TEST_F(PracticeMenusTest, TheWayOutLoadsTheMainScene) {
    fh::Time::setTimeScale(0);
    menus->PracticeMenu();
    frames(1);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 1);
}

TEST_F(PracticeMenusTest, HardBlinksThePlatesAndTwoUsesRunTwoLoops) {
    ASSERT_EQ(menus->Vanish.size(), 6u);
    auto plate = [&] { return menus->Vanish[0]->activeSelf(); };
    menus->Hard();
    EXPECT_TRUE(variant(2));
    EXPECT_FALSE(plate());
    seconds(2.05f);
    EXPECT_TRUE(plate());
    seconds(3);
    EXPECT_FALSE(plate());  // the next loop

    seconds(1);  // 1 s into the second loop's hidden phase
    menus->Hard();
    EXPECT_FALSE(plate());
    seconds(1.05f);  // the first loop shows them, the second still hides
    EXPECT_TRUE(plate());
    seconds(1);  // the second shows them again too
    EXPECT_TRUE(plate());
    seconds(2);  // the first loop's next round hides them
    EXPECT_FALSE(plate());
}

TEST_F(PracticeMenusTest, EachResultScreenHighlightsItsOwnMarker) {
    menus->winscene();
    EXPECT_TRUE(panel(PracticePanel::Win));
    EXPECT_FALSE(panel(PracticePanel::Lose));
    EXPECT_EQ(menus->spriterendererwin->sprite, menus->newsprite);
    EXPECT_EQ(menus->spriterendererlose->sprite, menus->oldsprite);
    menus->losescene();
    EXPECT_TRUE(panel(PracticePanel::Lose));
    EXPECT_FALSE(panel(PracticePanel::Win));
    EXPECT_EQ(menus->spriterendererwinLosePanel->sprite, menus->oldsprite);
    EXPECT_EQ(menus->spriterendererloseLosePanel->sprite, menus->newsprite);
    EXPECT_EQ(menus->spriterendererwin->sprite, menus->newsprite);  // the other screen's are left alone
    menus->winlosepanellobby();
    EXPECT_TRUE(panel(PracticePanel::MainMenu));
    EXPECT_FALSE(panel(PracticePanel::Lose));
}

TEST_F(PracticeMenusTest, ACommentOutsideTheListShowsNothing) {
    menus->VictoryText(1);
    EXPECT_TRUE(menus->comments[1]->gameObject().activeSelf());
    menus->VictoryText(7);
    menus->VictoryText(-1);
    seconds(3.05f);
    EXPECT_FALSE(menus->comments[1]->gameObject().activeSelf());
}

// In-scene practice on scene 1: a backdrop with some colour takes the pointer
// from everything beneath it. The practice play panel must let taps through to
// the practice controls, and the practice pause panel must cover them.
TEST(InScenePracticeControls, LieBeneathThePausePanelAndShowThroughThePlayPanel) {
    registerGameScenes();
    fh::Engine engine;
    engine.startScene(1);
    engine.frame();
    inGameUiManager* menus = inGameUiManager::instance.get();
    ASSERT_NE(menus, nullptr);
    auto catchesPointer = [&](Panel panel) {
        fh::GameObject* o = menus->Gamepannel.at(panelIndex(panel)).get();
        auto* img = o ? o->getComponent<fh::Image>() : nullptr;
        return img && img->enabled && img->color.a > 0;
    };
    menus->PraticeClick();
    menus->play();
    engine.frame();
    fh::GameObject* rig = menus->WeaponSystemPractise.get();
    ASSERT_TRUE(rig && rig->activeInHierarchy());
    fh::GameObject* controls = rig->findChild("PracticeControls");
    ASSERT_NE(controls, nullptr);
    auto* controlsCanvas = controls->getComponent<fh::Canvas>();
    ASSERT_NE(controlsCanvas, nullptr);
    ASSERT_NE(menus->canvas.get(), nullptr);
    EXPECT_LT(controlsCanvas->sortOrder, menus->canvas->sortOrder);
    EXPECT_FALSE(catchesPointer(Panel::PracticePlay));
    for (Panel covering : {Panel::PracticePause, Panel::PracticeSettings, Panel::LeavePractice})
        EXPECT_TRUE(catchesPointer(covering)) << panelIndex(covering);
}

}  // namespace
