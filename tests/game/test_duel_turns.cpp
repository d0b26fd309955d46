// The turn controller: the two clocks, the time-out, the hand-over to the
// opponent and the strike bonuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Template.h"
#include "tests/game/test_duel_fixture.h"

namespace duel_test {
namespace {

// Scene for the turn controller: the rig, three old targets and one tagged template per
// difficulty. The tests call build(), then armRig(), and then let frames pass or call the
// controller directly.
class TurnTest : public DuelFixture {
protected:
    Rig r;
    fh::GameObject* oldTarget = nullptr;

    void build(float playerClock, float aiClock) {
        startScene([this, playerClock, aiClock](fh::SceneBuilder& b) {
            buildRig(b, r);
            // buildRig() has to come first, because it fills in the controller these clocks are
            // written to.
            r.lm->levelTimer_Seconds = playerClock;
            r.lm->levelTimer_SecondsAi = aiClock;
            for (int i = 0; i < 3; ++i) {
                auto& t = make(b, "OldTarget" + std::to_string(i));
                if (i == 0) oldTarget = &t;
                r.lm->OldThings.push_back(t.ref());
            }
            // The tags differ so that a test can tell from the spawned object which template was
            // picked.
            r.lm->Easy = fh::Template("Easy", [](fh::GameObject& o) { o.tag = "OpponentEasy"; });
            r.lm->Medium = fh::Template("Medium", [](fh::GameObject& o) { o.tag = "OpponentMedium"; });
            r.lm->Hard = fh::Template("Hard", [](fh::GameObject& o) { o.tag = "OpponentHard"; });
        });
    }
};

// A case sets the starting clock, the two conditions for ticking and the running time, and tells
// what the clock, the turn and the notice must show at the end.
struct ClockCase {
    const char* name;
    float startSeconds;
    bool clocksRun;
    bool duelShown;
    float runFor;
    float expectSeconds;  // the player's clock afterwards
    bool expectPlayerTurn;
    bool expectTimeOutNotice;
};

class PlayerClock : public TurnTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(PlayerClock, TicksOncePerSecondAndEndsTheTurnAtZero) {
    const ClockCase& c = GetParam();
    build(c.startSeconds, 30);
    armRig(r, c.clocksRun, c.duelShown);
    // Turned into 60 frames per second and rounded: 59.5 seconds are 3570 frames. Without the
    // rounding a product just below a whole number would lose a frame.
    const int total = int(std::lround(c.runFor * 60.0f));
    int f = 0;
    // Goes frame by frame to stop right where the turn ends, so the notice can be checked in that
    // very frame.
    while (f < total && r.lm->player_Turn) {
        frames(1);
        ++f;
    }
    if (!r.lm->player_Turn) {
        // The hand-over's first step writes over "TIMES's UP!" in the same frame.
        EXPECT_EQ(r.timerText->text, "Out of Ammo!");
        EXPECT_EQ(r.timerText->color, fh::Color::red());
    }
    // Runs the rest, so that each case covers the same total time whether or not the turn ended
    // early.
    frames(total - f);

    // One is taken off per full second: 59.5 seconds leave 60 - 59 = 1, and 60.5 seconds leave 40
    // of a 100 second clock.
    EXPECT_FLOAT_EQ(r.lm->levelTimer_Seconds, c.expectSeconds);
    EXPECT_EQ(r.lm->player_Turn, c.expectPlayerTurn);
    EXPECT_EQ(shown(&r.timeOut->gameObject()), c.expectTimeOutNotice);
    if (c.expectTimeOutNotice) {
        EXPECT_EQ(r.timeOut->text, "Time Out");
    }
    if (!c.expectPlayerTurn) {
        // Fault mended: the check acts once, so the hand-over's notice stays
        // readable instead of giving way to "TIMES's UP!" a frame later.
        EXPECT_EQ(r.timerText->text, "Out of Ammo!");
        EXPECT_EQ(r.timerText->color, fh::Color::red());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerClock,
    ::testing::Values(
        ClockCase{"OneTickBeforeTheEnd", 60, true, true, 59.5f, 1, true, false},
        // The 60th tick brings the clock to 0; the bar still holds a sliver, so no notice.
        ClockCase{"SixtiethTickHandsOver", 60, true, true, 60.5f, 0, false, false},
        // With a longer clock the bar empties on the 61st tick and zeroes the clock.
        ClockCase{"LongClockBeforeBarEmpties", 100, true, true, 60.5f, 40, true, false},
        ClockCase{"LongClockBarEmptiesOn61st", 100, true, true, 61.5f, 0, false, true},
        ClockCase{"ClockGateDown", 60, false, true, 70, 60, true, false},
        ClockCase{"DuelNotShown", 60, true, false, 70, 60, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand-over's notice stays readable, in red, until the opponent's turn
// is announced (the time-out no longer writes over it).
TEST_F(TurnTest, TheOutOfAmmoNoticeStaysUpUntilTheOpponentsTurn) {
    build(60, 30);
    armRig(r, true);
    int f = 0;
    // The limit of 70 seconds ends the loop if the turn never does. The assertion after it then
    // reports the failure.
    while (r.lm->player_Turn && f < 70 * 60) {
        frames(1);
        ++f;
    }
    ASSERT_FALSE(r.lm->player_Turn);
    // The opponent's turn is announced 2.5 seconds after the hand-over begins, so 2.4 lies just
    // before it and the next wait goes just past it.
    seconds(2.4f);
    EXPECT_EQ(r.timerText->text, "Out of Ammo!");
    EXPECT_EQ(r.timerText->color, fh::Color::red());
    seconds(0.2f);
    EXPECT_EQ(r.timerText->text, "Player 2 Turn!");
}

TEST_F(TurnTest, BarKeepsASliverAfterSixtyTicksAndEmptiesOnTheSixtyFirst) {
    // A clock of 100 keeps the turn going past the sixtieth tick, where a clock of 60 would
    // already have ended it.
    build(100, 30);
    armRig(r, true);
    seconds(60.5f);
    EXPECT_GT(r.playerBar->fillAmount(), 0.0f);
    // What is left after sixty ticks is tiny but not zero, and the notice depends on the bar being
    // really empty.
    EXPECT_LT(r.playerBar->fillAmount(), 1e-4f);
    seconds(1);
    EXPECT_EQ(r.playerBar->fillAmount(), 0.0f);
    EXPECT_TRUE(shown(&r.timeOut->gameObject()));
    // The notice comes up with the 61st tick and must have gone again by 64.5 seconds.
    seconds(3);
    EXPECT_FALSE(shown(&r.timeOut->gameObject()));
}

TEST_F(TurnTest, OpponentClockRefillsAtHandOverTicksAndEndsTheMatchOnce) {
    // The clocks differ on purpose: only a refill from the player's length turns the opponent's 30
    // into 5.
    build(5, 30);
    armRig(r, true);
    r.lm->switchTurns();
    EXPECT_FLOAT_EQ(r.lm->levelTimer_SecondsAi, 5);  // refilled from the player's clock length
    seconds(5.5f);
    EXPECT_FLOAT_EQ(r.lm->levelTimer_SecondsAi, 0);
    // Reaching zero doesn't end the match at once. The flag is still up at 5.5 seconds and down a
    // second later, when "TpsErr" has gone from 0 to 1.
    EXPECT_TRUE(r.lm->once);
    EXPECT_EQ(fh::Prefs::getInt("TpsErr"), 0);
    seconds(1);
    EXPECT_FALSE(r.lm->once);
    EXPECT_EQ(fh::Prefs::getInt("TpsErr"), 1);
    // The bar is not scaled to the clock: it is still nearly full although the five seconds have
    // run out.
    EXPECT_GT(r.aiBar->fillAmount(), 0.9f);
}

TEST_F(TurnTest, OpponentClockStandsStillWithTheGateDown) {
    build(5, 30);
    armRig(r, false);
    r.lm->switchTurns();
    // Ten seconds go well past the end of the hand-over, so finishing it must not start the clock
    // while the gate is down.
    seconds(10);
    EXPECT_FLOAT_EQ(r.lm->levelTimer_SecondsAi, 5);
    EXPECT_TRUE(r.lm->once);
}

// One row of the step table: which panels, cameras and controls are up at that moment, and whose
// turn it is.
struct Checkpoint {
    float at;  // seconds after switchTurns
    bool panel, panelAi, aiTurn, tpsCam, tpsCtrl, aiTpsCam, aiFpsCam, aiFpsCtrl, runTimer;
};

TEST_F(TurnTest, HandOverFollowsItsStepTable) {
    build(60, 30);
    fh::Prefs::setString("PlayerDifficulty", "Normal");
    armRig(r, false, false);
    // Makes the last row of the table meaningful: runTimer is down before the hand-over, so it
    // must be the hand-over that raises it.
    ASSERT_FALSE(r.lm->runTimer);
    r.lm->switchTurns();

    // No frame has run since switchTurns(), so these are the effects of the call itself. The raw
    // pointer to the old target can still be used here; a frame later the target is destroyed.
    EXPECT_FALSE(r.lm->player_Turn);
    EXPECT_FALSE(shown(oldTarget));
    EXPECT_EQ(r.timerText->text, "Out of Ammo!");

    // The steps fall at 0.5, 2.5, 4.5 and 5.5 seconds. Each has one row 0.05 seconds before it and
    // one 0.05 after, so a step that comes early or late fails.
    const Checkpoint table[] = {
        // at    panel  panelAi aiTurn tpsCam tpsCtrl aiTps  aiFpsCam aiFpsCtrl runTimer
        {0.45f, true, false, false, true, true, false, false, false, false},
        {0.55f, false, true, false, true, true, false, false, false, false},
        {2.45f, false, true, false, true, true, false, false, false, false},
        {2.55f, false, true, true, true, true, false, false, false, false},
        {4.45f, false, true, true, true, true, false, false, false, false},
        {4.55f, false, true, true, false, true, true, false, false, false},
        {5.45f, false, true, true, false, true, true, false, false, false},
        {5.55f, false, true, true, false, false, false, true, true, true},
    };
    float elapsed = 0;
    for (const Checkpoint& c : table) {
        // The table holds times since the start, so only the difference to the last row is run:
        // 0.45 seconds, then 0.1, then 1.9.
        seconds(c.at - elapsed);
        elapsed = c.at;
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        EXPECT_EQ(shown(r.panel), c.panel);
        EXPECT_EQ(shown(r.panelAi), c.panelAi);
        EXPECT_EQ(r.lm->ai_Turn, c.aiTurn);
        EXPECT_EQ(shown(r.tpsCam), c.tpsCam);
        EXPECT_EQ(shown(r.tpsCtrl), c.tpsCtrl);
        EXPECT_EQ(shown(r.aiTpsCam), c.aiTpsCam);
        EXPECT_EQ(shown(r.aiFpsCam), c.aiFpsCam);
        EXPECT_EQ(shown(r.aiFpsCtrl), c.aiFpsCtrl);
        EXPECT_EQ(r.lm->runTimer, c.runTimer);
        if (c.aiTurn) {
            EXPECT_EQ(r.timerText->text, "Player 2 Turn!");
            EXPECT_EQ(r.timerText->color, fh::Color::white());
        }
    }
}

struct DifficultyCase {
    const char* stored;
    const char* spawnedTag;  // "" for none
};

class Difficulty : public TurnTest, public ::testing::WithParamInterface<DifficultyCase> {};

// The stored text has to match exactly. "Normal" picks the Medium template and "Difficult" the
// Hard one, while "easy" in lower case and an empty text pick none.
TEST_P(Difficulty, PicksTheOpponentTemplateAtStepTwo) {
    build(60, 30);
    fh::Prefs::setString("PlayerDifficulty", GetParam().stored);
    armRig(r, false, false);
    r.lm->switchTurns();
    // Just past the step at 2.5 seconds, where the opponent is spawned.
    seconds(2.6f);
    int spawned = 0;
    // Looks for all three kinds, so a wrong or an additional opponent is found as well as a
    // missing one.
    for (const char* tag : {"OpponentEasy", "OpponentMedium", "OpponentHard"}) {
        for (auto* o : fh::findAllWithTag(tag)) {
            ++spawned;
            EXPECT_EQ(o->tag, GetParam().spawnedTag);
            EXPECT_EQ(o->transform().position(), (fh::Vec3{3, 0, 9}));
        }
    }
    EXPECT_EQ(spawned, std::string(GetParam().spawnedTag).empty() ? 0 : 1);
    // The hand-over runs to its end whatever was spawned.
    seconds(3);
    // 5.6 seconds have passed by now, just after the last step at 5.5.
    EXPECT_TRUE(r.lm->runTimer);
}

INSTANTIATE_TEST_SUITE_P(Cases, Difficulty,
                         ::testing::Values(DifficultyCase{"Easy", "OpponentEasy"},
                                           DifficultyCase{"Normal", "OpponentMedium"},
                                           DifficultyCase{"Difficult", "OpponentHard"},
                                           DifficultyCase{"", ""}, DifficultyCase{"easy", ""}));

TEST_F(TurnTest, SecondSwitchIsIgnoredThenWritesTheHintKeysInTheOpponentsTurn) {
    build(60, 30);
    armRig(r, false, false);
    r.lm->switchTurns();
    // Falls between the turns, when neither side is playing, and must leave no hint keys behind.
    r.lm->switchTurns();
    EXPECT_FALSE(fh::Prefs::hasKey("FuckemAll"));
    seconds(2.6f);
    // The opponent's turn has begun at 2.5 seconds, and now the same call stores the four keys.
    r.lm->switchTurns();
    for (const char* key : {"FuckemAll", "Quel", "DorvoQuel", "akhriBaar"}) EXPECT_EQ(fh::Prefs::getInt(key), 1) << key;
    // Still one hand-over: the opponent-turn panel is not switched back.
    EXPECT_TRUE(shown(r.panelAi));
}

TEST_F(TurnTest, HandOverClearsTheRangeAndKeepsTheFirstThreeHidden) {
    build(60, 30);
    armRig(r, false, false);
    r.lm->switchTurns();
    frames(1);
    // The references are tested rather than raw pointers: they turn false once their object is
    // gone.
    for (auto& t : r.lm->OldThings) EXPECT_FALSE(t) << "old targets are destroyed";
}

// Strike bonuses: scoring hits in a row, counted across the turn.
struct StrikeCase {
    const char* name;
    bool practice;
    int missAfter;  // a miss after this many hits (0: none)
    int hits;
    int32_t expectPoints;
    bool expectExtraBullet;
    // Whether the bonus message is still up 2.1 seconds after the last hit.
    bool messageStays;
};

class Strikes : public TurnTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strikes, BonusesComeWithTheThirteenthAndFourteenthHitInARow) {
    const StrikeCase& c = GetParam();
    build(60, 30);
    armRig(r, false, false);
    r.lm->PraticeMode = c.practice;
    for (int i = 1; i <= c.hits; ++i) {
        r.lm->scoreDecider(100);
        // Comes after the scoring of the same round, so that hit still counts for points and the
        // next one is the first of a new series.
        if (i == c.missAfter) r.lm->strikeRate = 0;  // what a bullet does on a miss
        // i - missAfter is the length of the current series. With a miss after 5 hits the
        // thirteenth in a row is hit 18.
        if (i - c.missAfter == 12) {
            EXPECT_FALSE(shown(&r.message->gameObject())) << "no bonus before the 13th hit in a row";
        }
        if (i - c.missAfter == 13) {
            EXPECT_EQ(r.message->text, "2X! you got EXTRA 100 POINTS.");
            EXPECT_TRUE(shown(&r.message->gameObject()));
            // The thirteenth hit brings points only. The bullet needs the fourteenth.
            EXPECT_FALSE(r.lm->giveExtraBullet);
        }
    }
    // The bonus of 100 is paid once per series: fourteen hits give 1400 + 100 = 1500, and nineteen
    // with a miss in between give 1900 + 100 = 2000.
    EXPECT_EQ(r.lm->Points_Player, c.expectPoints);
    EXPECT_EQ(r.score1->text, std::to_string(c.expectPoints));
    EXPECT_EQ(fh::Prefs::getInt("Playerscore"), c.expectPoints);
    EXPECT_EQ(r.lm->giveExtraBullet, c.expectExtraBullet);
    if (c.hits - c.missAfter >= 14) {
        EXPECT_EQ(r.message->text, "3X! you got an EXTRA BULLET.");
    }
    seconds(2.1f);
    EXPECT_EQ(shown(&r.message->gameObject()), c.messageStays);
}

// Practice mode changes two things at the fourteenth hit: no extra bullet is given, and the
// message is not taken down.
INSTANTIATE_TEST_SUITE_P(
    Cases, Strikes,
    ::testing::Values(StrikeCase{"FourteenInARow", false, 0, 14, 1500, true, false},
                      StrikeCase{"ThirteenInARow", false, 0, 13, 1400, false, false},
                      StrikeCase{"PracticeGivesNoBulletAndKeepsTheMessage", true, 0, 14, 1500, false, true},
                      StrikeCase{"MissRestartsTheCount", false, 5, 19, 2000, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnTest, PointsGoToWhoseTurnItIsAndAreDroppedBetweenTurns) {
    build(60, 30);
    armRig(r, false, false);
    r.lm->scoreDecider(500);
    r.lm->switchTurns();
    r.lm->scoreDecider(1000);  // in the half second of the hand-over
    EXPECT_EQ(r.lm->Points_Player, 500);
    EXPECT_EQ(r.lm->Points_AI, 0);
    // The hit between the turns lost its points but still counted for the series, hence 2 and not
    // 1.
    EXPECT_EQ(r.lm->strikeRate, 2);
    seconds(2.6f);
    r.lm->scoreDecider(100);
    // Only the 100 scored in the opponent's own turn. The 1000 from the hand-over is not added
    // later.
    EXPECT_EQ(r.lm->Points_AI, 100);
    EXPECT_EQ(r.score2->text, "100");
    EXPECT_EQ(r.score1b->text, "500");
    EXPECT_EQ(fh::Prefs::getInt("AIscore"), 100);
    EXPECT_EQ(fh::Prefs::getInt("Playerscore"), 500);
}

TEST_F(TurnTest, LevelCounterIsCreatedAtStartAndRaisedByItsHandler) {
    build(60, 30);
    armRig(r, false, false);
    // Nothing was stored under this key by the test, so the 1 comes from the controller's start.
    // The handler must then raise both its own field and the stored value.
    EXPECT_EQ(fh::Prefs::getInt("currentLevel"), 1);
    r.lm->updateCurrentLevel();
    EXPECT_EQ(r.lm->currentLevel, 2);
    EXPECT_EQ(fh::Prefs::getInt("currentLevel"), 2);
}

}  // namespace
}  // namespace duel_test
