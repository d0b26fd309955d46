// The practice turn controller: its frame-time clock in minutes and seconds,
// the lower strike thresholds, the hand-over and the opponent it brings in.
#include "duel/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Template.h"
#include "platform/Widgets.h"
#include "practice/LevelManagerPractise.h"
#include "tests/game/test_practice_support.h"

namespace {

using practice_test::EngineFixture;
using practice_test::LogTap;

// Runs the practice turn controller on an empty scene with just the parts it touches: the text
// hub, an opponent template, the opponent's time bar and one target. Tests write the controller's
// public clocks and flags, call scoreDecider or switchTurns as the game would, then step frames
// and read the texts, prefs and log. Sixty frames make one second, so frame counts stand for
// durations. SetUp wires every reference before the first frame, which is when the controller
// begins its own work.
class PracticeControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        startEmpty();
        fh::GameObject& hubObj = fh::createObject("UiManager_GamePlay");
        hub = &hubObj.addComponent<UiManager_GamePlay>();
        timer = &fh::createObject("levelTimer_Text", &hubObj).addComponent<fh::Text>();
        message = &fh::createObject("Message_Text", &hubObj).addComponent<fh::Text>();
        score = &fh::createObject("Player1Score_Text", &hubObj).addComponent<fh::Text>();
        hub->levelTimer_Text = timer;
        hub->Message_Text = message;
        hub->Player1Score_Text = score;

        fh::GameObject& lmObj = fh::createObject("LevelManagerPractise");
        lm = &lmObj.addComponent<LevelManagerPractise>();
        spawnAt = &fh::createObject("SpwamPos");
        lm->SpwamPos = spawnAt->ref();
        // The builder only tags the copy, so that the tests can count spawned opponents by tag
        // without building a real one.
        lm->Easy = fh::Template("EasyOpponent", [](fh::GameObject& root) { root.tag = "EasyCopy"; });
        aiBar = &fh::createObject("AiTimeSlider").addComponent<fh::Image>();
        // Starts empty so that any amount above zero later on shows that the controller filled it.
        aiBar->setFillAmount(0);
        lm->AiTimeSlider = aiBar;
        target = &fh::createObject("Target");
        // Stands for the range's existing targets, which the hand-over hides.
        lm->OldThings.push_back(target->ref());
    }

    UiManager_GamePlay* hub = nullptr;
    fh::Text* timer = nullptr;
    fh::Text* message = nullptr;
    fh::Text* score = nullptr;
    LevelManagerPractise* lm = nullptr;
    fh::GameObject* spawnAt = nullptr;
    fh::GameObject* target = nullptr;
    fh::Image* aiBar = nullptr;
};

TEST(PracticeClockText, MinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut off, not rounded: 95.5 gives 1 minute and 35, and 59.99 stays at 59 and does
    // not become a full minute. A clock slightly below zero must still read 00:00, because a
    // countdown can overshoot by part of a frame.
    for (const Case& k : {Case{95.5f, "01:35"}, Case{30, "00:30"}, Case{59.99f, "00:59"}, Case{600, "10:00"},
                          Case{0.4f, "00:00"}, Case{-0.01f, "00:00"},
                          Case{60.0f * 4294967296.0f, "4294967296:00"}}) {  // more minutes than an int holds
        EXPECT_EQ(LevelManagerPractise::clockText(k.seconds), k.text) << k.seconds;
    }
}

TEST_F(PracticeControllerTest, NoClockRunsUntilTheRoundIsShownThenItCountsDown) {
    // Still 0 after SetUp and 1 once frames have run, so the controller stores the level in its
    // frame work and not when it is added.
    EXPECT_EQ(fh::Prefs::getInt("currentLevel"), 0);
    frames(60);
    EXPECT_FALSE(lm->runTimer);
    EXPECT_EQ(lm->levelTimer_Seconds, 30);
    EXPECT_EQ(timer->text, "");
    EXPECT_EQ(fh::Prefs::getInt("currentLevel"), 1);

    lm->levelTimer_SecondsAi = 0;  // so the hand-over keeps the time-out text
    lm->runTimer = true;
    frames(61);  // a little over one second of frame time
    // 30 - 61/60 is about 28.98, and the fraction is cut off.
    EXPECT_EQ(timer->text, "00:28");
    lm->levelTimer_Seconds = 0.51f;
    // 31 frames take about 0.517 s from 0.51, which leaves the clock just below zero. That frame
    // still writes 00:00, and the time-out text comes with the next one.
    frames(31);
    EXPECT_EQ(timer->text, "00:00");
    frames(1);
    EXPECT_EQ(timer->text, "TIMES's UP!");
    EXPECT_EQ(timer->color, fh::Color::red());
    EXPECT_FALSE(lm->player_Turn);  // the hand-over has begun
}

TEST_F(PracticeControllerTest, StrikeBonusesComeWithTheSecondAndThirdHitInARow) {
    struct Hit {
        int32_t total;
        bool extraBullet;
        const char* message;
    };
    // Each hit is worth 100. The second in a row adds a bonus of 100, so the total goes 100, 300,
    // 400, 500. The third gives a bullet in place of points, and the fourth gives neither, leaving
    // the third's message on screen.
    const Hit hits[] = {
        {100, false, ""},
        {300, false, "2X! you got EXTRA 100 POINTS."},
        {400, true, "3X! you got an EXTRA BULLET."},
        {500, false, "3X! you got an EXTRA BULLET."},
    };
    LogTap log;
    for (const Hit& h : hits) {
        // Cleared before each hit so that the fourth row can tell a bullet given again from one
        // left over.
        lm->giveExtraBullet = false;
        lm->scoreDecider(100);
        EXPECT_EQ(lm->Points_Player, h.total);
        EXPECT_EQ(fh::Prefs::getInt("Playerscore"), h.total);
        EXPECT_EQ(score->text, std::to_string(h.total));
        EXPECT_EQ(lm->giveExtraBullet, h.extraBullet);
        EXPECT_EQ(message->text, h.message);
        // Each total occurs once in the table, so a count of one means each hit is logged exactly
        // once.
        EXPECT_EQ(log.count(" Player turns " + std::to_string(h.total)), 1);
    }
    EXPECT_TRUE(message->gameObject().activeSelf());
    frames(121);
    EXPECT_FALSE(message->gameObject().activeSelf());  // hidden 2 s later, always
}

TEST_F(PracticeControllerTest, BetweenTheTurnsPointsAreDroppedButTheStrikeCounts) {
    lm->switchTurns();
    // During the hand-over it is nobody's turn, so a late hit has no side to score for: its 500
    // points go to neither total, while strikeRate still rises to 1.
    EXPECT_FALSE(lm->player_Turn);
    EXPECT_FALSE(lm->ai_Turn);
    lm->scoreDecider(500);
    EXPECT_EQ(lm->Points_Player, 0);
    EXPECT_EQ(lm->Points_AI, 0);
    EXPECT_EQ(lm->strikeRate, 1);
}

TEST_F(PracticeControllerTest, TheOpponentsTurnBringsInOneExtraOpponentAndNoMore) {
    fh::Prefs::setString("PlayerDifficulty", "");  // no opponent by difficulty
    frames(600);
    EXPECT_EQ(fh::findAllWithTag("EasyCopy").size(), 0u);  // none in the player's turn

    lm->levelTimer_SecondsAi = 0;
    lm->switchTurns();
    lm->switchTurns();  // a second one during the hand-over does nothing
    frames(180);        // step 2 reached: the opponent's turn
    EXPECT_TRUE(lm->ai_Turn);
    EXPECT_FALSE(target->activeSelf());  // hidden, not destroyed
    EXPECT_FALSE(target->destroyed());
    EXPECT_TRUE(lm->destroyedObjects_List.empty());
    // Twenty more seconds of the opponent's turn, enough to show that the extra opponent is not
    // brought in repeatedly.
    frames(60 * 20);
    EXPECT_EQ(fh::findAllWithTag("EasyCopy").size(), 1u);
}

TEST_F(PracticeControllerTest, TheOpponentsClockHoldsThePlayersAtZero) {
    LogTap log;
    frames(1);
    lm->levelTimer_SecondsAi = 5;
    lm->switchTurns();
    // With time on the opponent's clock the hand-over writes this text at once; the countdown test
    // sets that clock to 0 to keep it from doing so.
    EXPECT_EQ(timer->text, "Out of Ammo!");
    frames(60 * 6);  // through the hand-over: runTimer is set at its end
    EXPECT_TRUE(lm->runTimer);
    EXPECT_EQ(lm->levelTimer_Seconds, 0);
    frames(60 * 4);
    EXPECT_EQ(timer->text, "TIMES's UP!");
    // The player's clock stays at zero while runTimer is on, so the time-out branch runs again in
    // every such frame. Four seconds are 240 frames, and the bound of 200 leaves some slack.
    EXPECT_GT(log.count("Game Finish!"), 200);  // every frame of the opponent's turn
    EXPECT_LT(lm->levelTimer_SecondsAi, 30);
    EXPECT_GT(aiBar->fillAmount(), 0);  // its bar fills up
}

TEST_F(PracticeControllerTest, ASecondControllerRemovesItself) {
    fh::GameObject& other = fh::createObject("Second");
    other.addComponent<LevelManagerPractise>();
    EXPECT_EQ(LevelManagerPractise::Instance.get(), lm);
    // Gone without a single frame being stepped, and the first controller stays the instance.
    EXPECT_TRUE(other.destroyed());
}

}  // namespace
