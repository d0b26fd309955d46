// The match set-up on the real main scene: the doors and the stake, the timed
// chain of matching, versus screen and duel view, the first-duel cutscene, the
// difficulty, the result screens, rematch and lobby, and the hit comments.
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "flow/CutsceneScript.h"
#include "frontend/Betscenario.h"
#include "frontend/RandomPlayers.h"
#include "platform/Animator.h"
#include "platform/Render.h"
#include "shooter/playerController.h"
#include "shooter/weaponSystem.h"
#include "test_front_support.h"

namespace front_test {
namespace {

// Walks the set-up of a match from the bet panel to the result screens by pressing the real
// controls and stepping game time, then reads panels, prefs and component state. The usual path is
// toBetPanel, a door click, Betplay, and about 14 seconds of timed steps to the duel view, after
// which a difficulty is chosen. The order matters, since Betplay without an open door changes
// nothing. State that outlives a single screen, such as PlayerPoints, FirstGame and Reatart, sits
// in prefs, so tests set it to steer the flow and read it back as the result.
class SetupTest : public SceneFixture {
protected:
    void SetUp() override { start(1); }

    // The panels, objects and light the cutscene leaves behind.
    void expectCutsceneEnded(CutsceneScript& cut) {
        EXPECT_TRUE(panel(Panel::RightLayout));
        EXPECT_TRUE(panel(Panel::Difficulty));
        // Shared by the natural end of the cutscene and by its skip, so both must leave exactly
        // this state. A new object that the cutscene shows or hides belongs in these checks too.
        EXPECT_TRUE(shown(cut.pathan));
        EXPECT_TRUE(shown(cut.targetspawner));
        for (auto* o : {&cut.FadeinFadeout, &cut.Camera, &cut.Camera2, &cut.CameraBullet, &cut.Bullet, &cut.fpsPlayer,
                        &cut.DestroyedWatermelon})
            EXPECT_FALSE(shown(*o)) << (*o)->name;
        EXPECT_FALSE(shown(cut.Watermelon->child(0)));
        EXPECT_FALSE(shown(menu().CutScene));
        // Absolute values, in contrast to the dark part, where the sky exposure is 0.25 and the
        // ambient colour black.
        EXPECT_FLOAT_EQ(fh::RenderSettings::skyExposure(), 1);
        EXPECT_EQ(fh::RenderSettings::ambientColor(), fh::Color(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(cut.Directionallight->intensity, 2);
        // The component's own dark and normal exposure settings must keep their values. Only the
        // render setting moves between them, so a fade that wrote its progress back into these
        // fields would fail here.
        EXPECT_FLOAT_EQ(cut.exposure, 0.25f);
        EXPECT_FLOAT_EQ(cut.exposurenormal, 1);
    }

    // Dereferences the instance directly, so the bet panel's component must exist first; the tests
    // call toBetPanel before using it.
    Betscenario& bet() const { return *Betscenario::bs.get(); }
    // Takes 0 to 2, in door order. The animator parameters count from one, so index 1 goes with
    // Opening2.
    fh::Animator* doorAnim(size_t i) const {
        fh::Animator* a[] = {bet().anim.get(), bet().anim2.get(), bet().anim3.get()};
        return a[i];
    }
};

TEST_F(SetupTest, DoorsOpenOnlyWhenTheBalanceCoversThem) {
    toBetPanel();
    ASSERT_NE(Betscenario::bs.get(), nullptr);
    EXPECT_EQ(bet().Bet, 0);
    // 700 covers the first door's 500 but neither the second's 1000 nor the third's 5000, so one
    // balance exercises both the refusals and the opening.
    fh::Prefs::setInt("PlayerPoints", 700);

    for (const char* h : {"Betscenario.SecondBet", "Betscenario.ThirdBet"}) {
        click(h);
        EXPECT_TRUE(shown(bet().lessCoins)) << h;
        EXPECT_FALSE(doorAnim(1)->getBool("Opening2"));
    }
    // A refused click must leave the choice open, with all three doors still there to pick from.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(shown(bet().doorsRemianing[i]));

    click("Betscenario.firstBet");
    EXPECT_EQ(bet().Bet, 500);
    EXPECT_TRUE(doorAnim(0)->getBool("Opening1"));
    EXPECT_FALSE(doorAnim(1)->getBool("Opening2"));
    EXPECT_FALSE(doorAnim(2)->getBool("Opening3"));
    EXPECT_TRUE(doorAnim(0)->enabled);
    // Opening one door settles the choice: the other two disappear, and the way back to the lobby
    // is locked from here on.
    EXPECT_TRUE(shown(bet().doorsRemianing[0]));
    EXPECT_FALSE(shown(bet().doorsRemianing[1]));
    EXPECT_FALSE(shown(bet().doorsRemianing[2]));
    EXPECT_TRUE(shown(bet().particles[0]));
    EXPECT_FALSE(bet().LOOBY->interactable);
    EXPECT_EQ(bet().canvas->renderMode, fh::Canvas::RenderMode::CameraSpace);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 700);  // opening takes nothing

    click("Betscenario.Betplay");
    EXPECT_FALSE(shown(bet().lessCoins));
    // The stake is taken here and not when the door opens: 700 - 500 = 200. The same 500 is copied
    // to the match, win and lose texts, so later screens show the amount really staked.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 200);
    EXPECT_EQ(bet().CoinsBet->text, "500");
    EXPECT_EQ(bet().winlosecoins->text, "500");
    EXPECT_EQ(bet().losecoins->text, "500");
    EXPECT_TRUE(panel(Panel::Matching));
    EXPECT_FALSE(panel(Panel::Bet));
    EXPECT_FALSE(panel(Panel::MainMenu));
    EXPECT_FALSE(menu().matchingFinished);
}

TEST_F(SetupTest, ABalanceEqualToTheStakeIsEnough) {
    toBetPanel();
    // Exactly the second door's stake. The comparison has to let equality through, and the balance
    // then ends at 1000 - 1000 = 0.
    fh::Prefs::setInt("PlayerPoints", 1000);
    click("Betscenario.SecondBet");
    EXPECT_FALSE(shown(bet().lessCoins));
    click("Betscenario.Betplay");
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 0);
    EXPECT_TRUE(panel(Panel::Matching));
}

TEST_F(SetupTest, BetplayWithoutADoorChangesNothing) {
    toBetPanel();
    // With no door open Bet is still 0, so neither the balance nor the panels may move.
    bet().Betplay();
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    EXPECT_TRUE(panel(Panel::Bet));
    EXPECT_FALSE(panel(Panel::Matching));
    // A second start of the versus chain is refused once armed and consumed.
    menu().MAtchMakingLobby();
    EXPECT_FALSE(menu().matchingFinished);
}

TEST_F(SetupTest, TheChainRevealsAt4VersusAt9DuelAt14ThenTheCutscene) {
    toBetPanel();
    auto* rp = find<RandomPlayers>();
    auto* ui = UiManager_GamePlay::instance.get();
    click("Betscenario.firstBet");
    click("Betscenario.Betplay");

    // Each step of the chain is bracketed by a check just before and one just after its due time.
    // Here that is 3.9 s and 4.1 s around the reveal at 4 s, so a step that drifts by more than a
    // tenth of a second fails on one side.
    seconds(3.9);
    EXPECT_FALSE(shown(&rp->aiImage->gameObject()));
    EXPECT_EQ(rp->NameText->text, "");
    seconds(0.2);
    EXPECT_TRUE(shown(&rp->aiImage->gameObject()));
    EXPECT_FALSE(shown(&rp->ImagesAnim->gameObject()));
    EXPECT_FALSE(rp->ImagesAnim->enabled);
    EXPECT_TRUE(shown(rp->CoinContainer1));
    EXPECT_TRUE(shown(rp->CoinContainer2));
    const std::string name = rp->NameText->text;
    // The opponent is picked at random, so both names are accepted. What must hold is that the win
    // and lose screens repeat the same pick.
    EXPECT_TRUE(name == "Alexis" || name == "Florida") << name;
    EXPECT_EQ(rp->WinNameText->text, name);
    EXPECT_EQ(rp->LoseNameText->text, name);
    const int32_t ai = fh::Prefs::getInt("AiAvatar");
    EXPECT_TRUE(ai == 0 || ai == 1);
    // The stored avatar number is also the index into MatchImages, which ties the picture on
    // screen to the value kept in prefs.
    EXPECT_EQ(rp->aiImage->sprite, rp->MatchImages[ai]);

    seconds(4.8);  // 8.9 s
    EXPECT_TRUE(panel(Panel::Matching));
    seconds(0.2);
    EXPECT_FALSE(panel(Panel::Matching));
    EXPECT_TRUE(panel(Panel::Versus));
    EXPECT_EQ(menu().canvas->renderMode, fh::Canvas::RenderMode::CameraSpace);
    // The confetti is bracketed more tightly than the other steps, still hidden at 10.2 s and
    // shown by 10.3 s.
    seconds(1.1);  // 10.2 s
    EXPECT_FALSE(shown(menu().confeti));
    seconds(0.1);
    EXPECT_TRUE(shown(menu().confeti));
    seconds(1.6);  // 11.9 s: effects over
    EXPECT_EQ(menu().canvas->renderMode, fh::Canvas::RenderMode::ScreenOverlay);
    EXPECT_FALSE(shown(menu().camera));
    seconds(0.2);  // 12.1 s
    EXPECT_FALSE(panel(Panel::Versus));
    EXPECT_TRUE(menu().audio->mute);
    EXPECT_FALSE(LevelManager::Instance->duelShown);

    seconds(1.8);  // 13.9 s
    EXPECT_FALSE(LevelManager::Instance->duelShown);
    seconds(0.2);  // 14.1 s: the duel view, and the first duel's cutscene
    EXPECT_TRUE(shown(ui->Tps_Cam));
    EXPECT_TRUE(LevelManager::Instance->duelShown);
    EXPECT_TRUE(LevelManager::Instance->runTimer);
    // Already stored when the cutscene starts, not when it ends, so a cutscene cut short still
    // counts as seen.
    EXPECT_EQ(fh::Prefs::getInt("FirstGame"), 1);
    EXPECT_TRUE(shown(menu().CutScene));
    EXPECT_FALSE(panel(Panel::RightLayout));
    EXPECT_FALSE(panel(Panel::Difficulty));

    auto* cut = CutsceneScript::instance.get();
    ASSERT_NE(cut, nullptr);
    seconds(8);  // in the dark part, after the shot
    EXPECT_FLOAT_EQ(fh::RenderSettings::skyExposure(), 0.25f);
    EXPECT_EQ(fh::RenderSettings::ambientColor(), fh::Color(0, 0, 0, 1));
    EXPECT_FALSE(panel(Panel::Difficulty));

    // The clock stands at 14.1 + 8 = 22.1 s, and 11.2 s more makes 33.3 s. With the cutscene
    // starting at about 14 s and lasting 19.4 s, its end falls at about 33.4 s, which the next 0.3
    // s passes.
    seconds(19.4 - 8 - 0.2);  // just before the end
    // The difficulty panel comes up before the end and the controls only at the end, so the two
    // must not be tied to one step.
    EXPECT_TRUE(panel(Panel::Difficulty));
    EXPECT_FALSE(panel(Panel::RightLayout));
    seconds(0.3);
    expectCutsceneEnded(*cut);

    click("inGameUiManager.Hard");
    EXPECT_EQ(fh::Prefs::getString("PlayerDifficulty"), "Difficult");
    EXPECT_FALSE(panel(Panel::Difficulty));
    ASSERT_EQ(menu().Origionals.size(), 3u);
    EXPECT_TRUE(shown(menu().Origionals[2]));
    EXPECT_FALSE(shown(menu().Origionals[0]));
    EXPECT_FALSE(shown(menu().Origionals[1]));
}

// SKIP, at any point of the cutscene, leaves the scene as its end does, at
// once, and the rest of the cutscene then does nothing more.
TEST_F(SetupTest, SkipJumpsToTheCutscenesEndState) {
    // Three points spread over the cutscene, so that different steps are still pending when it is
    // skipped.
    for (float at : {0.5f, 7.0f, 13.0f}) {
        SCOPED_TRACE(at);
        // Each round needs a new start: the round before has stored FirstGame as 1, and with that
        // value the cutscene is not played.
        start(1);
        toBetPanel();
        click("Betscenario.firstBet");
        click("Betscenario.Betplay");
        seconds(14.1 + at);
        auto* cut = CutsceneScript::instance.get();
        ASSERT_NE(cut, nullptr);
        ASSERT_TRUE(shown(menu().CutScene));
        ASSERT_TRUE(clickable("CutsceneScript.Skip"));
        click("CutsceneScript.Skip");
        expectCutsceneEnded(*cut);
        click("inGameUiManager.Easy");
        // Longer than the 19.4 s the whole cutscene takes, so even after the skip at 0.5 s every
        // step left over would have come due. Choosing Easy first closed the difficulty panel,
        // which makes a late step that reopens it visible.
        seconds(20);
        EXPECT_FALSE(panel(Panel::Difficulty)) << "no later step shows it again";
        EXPECT_FLOAT_EQ(fh::RenderSettings::skyExposure(), 1);
        EXPECT_FLOAT_EQ(cut->Directionallight->intensity, 2);
        EXPECT_FLOAT_EQ(cut->exposure, 0.25f);
        EXPECT_TRUE(panel(Panel::RightLayout));
    }
}

// The light the cutscene restores is the light every later duel has: the
// range is not blown out after it.
TEST_F(SetupTest, TheCutsceneLeavesTheLightOfALaterDuel) {
    frames(1);
    auto* cut = CutsceneScript::instance.get();
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut->Directionallight.get(), nullptr);
    // Taken before the match starts and compared after the cutscene, so this test follows the
    // scene's own light even if its values change, unlike the fixed numbers in
    // expectCutsceneEnded.
    const float sun = cut->Directionallight->intensity, exposure = fh::RenderSettings::skyExposure();
    const fh::Color sunColour = cut->Directionallight->color, ambient = fh::RenderSettings::ambientColor();
    const float ambientIntensity = fh::RenderSettings::ambientIntensity();
    toBetPanel();
    click("Betscenario.firstBet");
    click("Betscenario.Betplay");
    // 33.6 s in all, just past the cutscene's end at about 33.4 s.
    seconds(14.1 + 19.5);
    ASSERT_FALSE(shown(menu().CutScene));
    EXPECT_FLOAT_EQ(cut->Directionallight->intensity, sun);
    EXPECT_EQ(cut->Directionallight->color, sunColour);
    EXPECT_FLOAT_EQ(fh::RenderSettings::skyExposure(), exposure);
    EXPECT_EQ(fh::RenderSettings::ambientColor(), ambient);
    EXPECT_FLOAT_EQ(fh::RenderSettings::ambientIntensity(), ambientIntensity);
}

TEST_F(SetupTest, LaterDuelsShowControlsAndDifficultyAtOnce) {
    // Marks the first duel as played, which is what makes the duel view go straight to the
    // controls and the difficulty.
    fh::Prefs::setInt("FirstGame", 1);
    toBetPanel();
    fh::Prefs::setInt("PlayerPoints", 5000);
    click("Betscenario.ThirdBet");
    click("Betscenario.Betplay");
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 0);
    seconds(14.1);
    EXPECT_TRUE(panel(Panel::RightLayout));
    EXPECT_TRUE(panel(Panel::Difficulty));
    EXPECT_FALSE(shown(menu().CutScene));
    const struct {
        const char* handler;
        const char* stored;
        size_t variant;
    } rows[] = {{"inGameUiManager.Easy", "Easy", 0}, {"inGameUiManager.Normal", "Normal", 1}};
    for (auto& r : rows) {
        // Choosing a difficulty closes the panel, so it has to be shown again before the next
        // row's control can be clicked.
        menu().showPanel(Panel::Difficulty, true);
        click(r.handler);
        EXPECT_EQ(fh::Prefs::getString("PlayerDifficulty"), r.stored);
        // Exactly one range variant may be visible: 0 for Easy, 1 for Normal and, as the chain
        // test shows, 2 for Hard.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown(menu().Origionals[i]), i == r.variant) << r.handler;
    }
}

TEST_F(SetupTest, BackToTheLobbyFromSetUpLosesTheStake) {
    toBetPanel();
    click("Betscenario.firstBet");
    click("Betscenario.Betplay");
    seconds(2);
    click("inGameUiManager.Lobbymatch");
    frames(2);
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::Matching));
    // 2000 - 500: leaving at 2 s, before an opponent is even revealed, gives nothing back.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 1500);
}

TEST_F(SetupTest, ResultScreensAndTheirWaysOut) {
    frames(1);
    // The win screen swaps the duel camera for the effects camera and hides the canvas object; the
    // lose screen further down must do neither.
    menu().winscene();
    EXPECT_TRUE(panel(Panel::Win));
    EXPECT_FALSE(panel(Panel::Lose));
    EXPECT_FALSE(shown(menu().TpsCamera));
    EXPECT_TRUE(shown(menu().FxCamera));
    EXPECT_FALSE(shown(menu().CanvasObj));

    // Stands for a match that ended in slow motion. The rematch has to restore full speed, or the
    // next match would run at a twentieth of it.
    fh::Time::setTimeScale(0.05f);
    click("inGameUiManager.WinRematch");
    EXPECT_EQ(fh::Prefs::getInt("Reatart"), 1);
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), 1);
    frames(2);
    EXPECT_TRUE(panel(Panel::Bet));
    EXPECT_FALSE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::Win));

    // The rematch left the bet panel open. Closing it first gives the later check that it is
    // closed a meaning.
    menu().showPanel(Panel::Bet, false);
    const bool tpsShown = shown(menu().TpsCamera);
    menu().losescene();
    EXPECT_TRUE(panel(Panel::Lose));
    EXPECT_EQ(shown(menu().TpsCamera), tpsShown);
    EXPECT_TRUE(shown(menu().CanvasObj));
    click("inGameUiManager.winlosepanelRematch");
    frames(2);
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::Lose));
    EXPECT_FALSE(panel(Panel::Bet));

    menu().Tiescene();
    EXPECT_TRUE(panel(Panel::Tie));
    click("inGameUiManager.winlosepanellobby");  // the tie screen's lobby control closes it too
    EXPECT_FALSE(panel(Panel::Tie));
    EXPECT_TRUE(panel(Panel::MainMenu));
}

// After a finished match the lobby keeps the scene copy, whose turn controller,
// weapon and cameras the match used up: the next duel or practice starts in a
// fresh copy, on the bet panel or in practice.
struct AfterLobbyRow {
    const char* name;
    // The menu handler that selects the mode; play then starts it.
    const char* mode;
    // The panel the fresh scene must open on; it also selects which of the two groups of checks at
    // the end applies.
    Panel openPanel;
};

class AfterTheLobby : public SetupTest, public ::testing::WithParamInterface<AfterLobbyRow> {};

TEST_P(AfterTheLobby, TheNextModeStartsInAFreshScene) {
    const AfterLobbyRow& row = GetParam();
    toBetPanel();
    click("Betscenario.firstBet");
    click("Betscenario.Betplay");
    seconds(14.1 + 19.4);
    click("inGameUiManager.Easy");
    LevelManager::Instance->switchTurns();  // the hand-over to the opponent
    seconds(6);
    // Proves the old copy is really used up, so that the same flag reading true later can only
    // come from a new controller.
    ASSERT_FALSE(playerController::instance->canMove);
    menu().winscene();
    // Kept only for comparing addresses: equal after the lobby, different once the next mode has
    // started. It must not be dereferenced after that.
    auto* used = &menu();
    click("inGameUiManager.winlosepanellobby");
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::Win));
    EXPECT_TRUE(shown(menu().CanvasObj));
    EXPECT_FALSE(shown(menu().FxCamera));
    EXPECT_EQ(&menu(), used);  // no reload on the way back

    click(row.mode);
    click("inGameUiManager.play");
    frames(3);
    ASSERT_NE(&menu(), used);
    EXPECT_TRUE(panel(row.openPanel));
    EXPECT_FALSE(panel(Panel::MainMenu));
    EXPECT_FALSE(LevelManager::Instance->duelShown);
    EXPECT_FALSE(menu().lobbyAfterMatch);
    // A static flag outlives the scene, as does Reatart in prefs. Either one left set would still
    // be there for the following load.
    EXPECT_FALSE(inGameUiManager::practiceAfterReload);
    EXPECT_EQ(fh::Prefs::getInt("Reatart"), 0);
    // Only the first match's 500 is gone; the reload must not charge it again.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 1500);
    EXPECT_TRUE(playerController::instance->canMove);
    EXPECT_TRUE(LevelManager::Instance->player_Turn);
    if (row.openPanel == Panel::Bet) {  // a fresh bet panel
        ASSERT_NE(Betscenario::bs.get(), nullptr);
        EXPECT_EQ(Betscenario::bs->Bet, 0);
    } else {  // practice has started by itself
        EXPECT_TRUE(menu().practiceChosen());
        EXPECT_TRUE(shown(menu().WeaponSystemPractise));
        EXPECT_FALSE(shown(menu().WeaponSystem));
        EXPECT_TRUE(LevelManager::Instance->Timestopper);
        EXPECT_FALSE(LevelManager::Instance->runTimer);
    }
}

// The row's name becomes the test's suffix, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, AfterTheLobby,
    ::testing::Values(AfterLobbyRow{"Duel", "inGameUiManager.MultiClick", Panel::Bet},
                      AfterLobbyRow{"Practice", "inGameUiManager.PraticeClick", Panel::PracticePlay}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, HitCommentsHideThreeSecondsAfterEachHit) {
    frames(1);
    // Hits at 0 s and 2 s each start their own three-second hiding, and the second does not extend
    // the first. The comment therefore vanishes at 3 s, is shown again by hand, and is hidden once
    // more at 5 s; the checks fall at 3.05 s and 5.05 s.
    auto& comment = menu().comments[2]->gameObject();
    menu().VictoryText(2);
    EXPECT_TRUE(shown(&comment));
    seconds(2);
    menu().VictoryText(2);
    seconds(1.05);
    EXPECT_FALSE(shown(&comment));  // the first hit's hiding
    menu().comments[2]->gameObject().setActive(true);
    seconds(2);
    EXPECT_FALSE(shown(&comment));  // the second hit's hiding
    menu().VictoryText(7);          // out of range: nothing
    menu().VictoryText(-1);
}

TEST_F(SetupTest, HitReactionSetsAndClearsTheParameter) {
    frames(1);
    auto* anim = menu().pathan->getComponent<fh::Animator>();
    ASSERT_NE(anim, nullptr);
    // The parameter is set as soon as the coroutine is started, before any frame. The last check
    // comes 1.05 s after the first run and 0.55 s after the overlapping second, when it must be
    // clear again.
    menu().run(menu().hitshot());
    EXPECT_TRUE(anim->getBool("hit"));
    seconds(0.5);
    menu().run(menu().hitshot());
    seconds(0.55);
    EXPECT_FALSE(anim->getBool("hit"));
}

}  // namespace
}  // namespace front_test
