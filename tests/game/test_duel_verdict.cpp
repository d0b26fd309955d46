// The match end: the verdict after the opponent's turn, the payout of a won
// bet, the opponent's clock ending the match, and the match end's small duties.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "duel/GameManager.h"
#include "duel/Shooting.h"
#include "frontend/Betscenario.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "tests/game/test_duel_fixture.h"

namespace duel_test {
namespace {

// Base for the match-end tests. The pointers are filled while the scene is being built, so they
// mean nothing until build() or a startScene() has run. bet stays null when a scene has no bet
// component, and the parameterised test branches on that.
class VerdictTest : public DuelFixture {
protected:
    Rig r;
    Shooting* opp = nullptr;
    Betscenario* bet = nullptr;
    fh::GameObject* oppTpsRig = nullptr;
    fh::GameObject* duelOnly = nullptr;

    // An opponent with `rounds` to fire and nothing in its sights.
    void build(int32_t rounds, bool withBet = true) {
        startScene([this, rounds, withBet](fh::SceneBuilder& b) {
            buildRig(b, r);
            r.lm->levelAmmo = rounds;
            // 100 s outlasts the longest wait in these tests, about 18 s, so the opponent's clock
            // cannot run out by itself. A test that wants the clock's end calls EndGame()
            // directly.
            r.lm->levelTimer_SecondsAi = 100;
            // Switched on beforehand, so finding it hidden after the verdict is a real change.
            r.aiTpsCam->setActive(true);
            r.gm->Ai_TpsCam = r.aiTpsCam->ref();
            duelOnly = &make(b, "DuelOnly");
            // duelOnly stands for whatever the scene lists in thingstooff: objects that stay up
            // during the duel and go off with the verdict.
            r.gm->thingstooff.push_back(duelOnly->ref());
            if (withBet) bet = &make(b, "Bet").addComponent<Betscenario>();
            // Created inactive, so seeing it shown later proves that the end-of-turn view switched
            // it on.
            oppTpsRig = &make(b, "OppTpsRig", false);
            auto& o = make(b, "Opponent");
            opp = &o.addComponent<Shooting>();
            opp->AI_TpsController = oppTpsRig->ref();
        });
        r.menuObj->setActive(false);
        r.weaponObj->setActive(false);
    }
};

// One match end. balance is the stored amount after the stake was taken. Each of expectLines must
// be absent before the verdict and logged exactly once after it. A panelDelay of 0 means the panel
// has to be up together with the verdict.
struct VerdictCase {
    const char* name;
    int32_t player, ai, stake, balance;
    bool withBet;
    int32_t expectBalance;
    std::vector<std::string> expectLines;
    Panel expectPanel;
    float panelDelay;  // after the verdict
};

class Verdict : public VerdictTest, public ::testing::WithParamInterface<VerdictCase> {};

// Brackets the verdict between 6.9 s and 7.1 s after the opponent's turn ends: nothing may be
// paid, logged or hidden at the first mark, and all of it must be done at the second.
TEST_P(Verdict, ComesSevenSecondsAfterTheOpponentsTurnEnds) {
    const VerdictCase& c = GetParam();
    build(0, c.withBet);
    LogTap log;
    frames(1);  // the opponent's turn ends at once: no rounds
    ASSERT_FALSE(opp->once);
    // The stake is set on the panel and also reported to the match end, as a confirmed bet would
    // do. Without a bet component neither happens, and the win then has to pay 0.
    if (bet) {  // the bet panel confirmed this stake
        bet->Bet = c.stake;
        r.gm->staked(c.stake);
    }
    // Written after the first frame, because the start of a match sets both stored points to 0 and
    // would wipe earlier values.
    fh::Prefs::setInt("Playerscore", c.player);
    fh::Prefs::setInt("AIscore", c.ai);
    fh::Prefs::setInt("PlayerPoints", c.balance);

    // The opponent's third-person rig is already up by now, as that view comes first, but the
    // duel's own objects and the balance must still be untouched.
    seconds(6.9f);
    EXPECT_TRUE(shown(oppTpsRig));
    EXPECT_TRUE(shown(duelOnly));
    EXPECT_TRUE(shown(r.aiTpsCam));
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), c.balance);
    for (const auto& line : c.expectLines) EXPECT_EQ(log.count(line), 0) << line;

    seconds(0.2f);
    EXPECT_FALSE(shown(duelOnly));
    EXPECT_FALSE(shown(r.aiTpsCam));
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), c.expectBalance);
    for (const auto& line : c.expectLines) EXPECT_EQ(log.count(line), 1) << line;

    // With a delay of 2 the panel is checked 1.8 s after the 7.1 s mark, at 8.9 s, and must still
    // be hidden. Another 0.3 s reaches 9.2 s, past the 9 s at which it is due.
    if (c.panelDelay > 0) {
        EXPECT_FALSE(shown(r.menuPanel(c.expectPanel)));
        seconds(c.panelDelay - 0.2f);
        EXPECT_FALSE(shown(r.menuPanel(c.expectPanel)));
        seconds(0.3f);
    }
    EXPECT_TRUE(shown(r.menuPanel(c.expectPanel)));
    // The three result panels exclude each other, so the two not expected have to stay hidden.
    for (Panel p : {Panel::Win, Panel::Lose, Panel::Tie}) {
        if (p != c.expectPanel) {
            EXPECT_FALSE(shown(r.menuPanel(p))) << panelIndex(p);
        }
    }
}

// A win adds twice the stake: 1500 + 2 * 500 = 2500. Its first log line carries the balance before
// the payout and its second the stake, hence "Win1500" and "500". Near the limit, 2147483547 +
// 10000 stops at 2147483647. Losses and ties leave the balance alone, and equal points count as a
// tie whether they are 0 or 1500.
INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        // 500 were taken at the bet: the balance rises by 1000.
        VerdictCase{"WinPaysTwiceTheStake", 600, 500, 500, 1500, true, 2500, {"Win1500", "500"}, Panel::Win, 2},
        VerdictCase{"WinAtTheTopStake", 1000, 0, 5000, 0, true, 10000, {"Win0", "5000"}, Panel::Win, 2},
        // Fault mended: a balance near the limit saturates instead of wrapping negative.
        VerdictCase{"WinNearTheLimit", 600, 500, 5000, INT32_MAX - 100, true, INT32_MAX,
                    {"Win" + std::to_string(INT32_MAX - 100), "5000"}, Panel::Win, 2},
        // Fault mended: without a bet component there is no stake to pay.
        VerdictCase{"WinWithoutABet", 600, 500, 0, 700, false, 700, {"Win700", "0"}, Panel::Win, 2},
        VerdictCase{"LossPaysNothing", 100, 500, 1000, 700, true, 700, {"Loose"}, Panel::Lose, 0},
        VerdictCase{"TieAtZeroPaysNothing", 0, 0, 5000, 700, true, 700, {"Tie"}, Panel::Tie, 0},
        VerdictCase{"TieAtEqualPoints", 1500, 1500, 500, 700, true, 700, {"Tie"}, Panel::Tie, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Fault mended: a second verdict in the same duel (the opponent's clock
// running out long after its turn ended) showed a result screen again, over
// whatever the player had gone back to. Now it does nothing at all.
TEST_F(VerdictTest, ASecondVerdictInTheSameDuelDoesNothing) {
    build(0);
    LogTap log;
    frames(1);
    bet->Bet = 1000;
    r.gm->staked(1000);
    fh::Prefs::setInt("Playerscore", 500);
    fh::Prefs::setInt("PlayerPoints", 0);
    // 7 s to the verdict and 2 s more to the win panel, with a margin of 0.1 s. The payout is then
    // 0 + 2 * 1000.
    seconds(9.1f);
    ASSERT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    ASSERT_TRUE(shown(r.menuPanel(Panel::Win)));
    // Puts back what the first verdict changed, so that a second one would show itself by raising
    // the panel or hiding duelOnly again.
    r.menuPanel(Panel::Win)->setActive(false);
    duelOnly->setActive(true);
    // Runs the verdict sequence directly instead of waiting out the 100 s clock. The wait that
    // follows is as long as a full verdict with its panel.
    r.gm->run(r.gm->FinsihGame());
    seconds(9.1f);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    EXPECT_FALSE(shown(r.menuPanel(Panel::Win)));
    EXPECT_TRUE(shown(duelOnly));
    // A second win would log the balance it found, 2000, so "Win2000" is the line to look for,
    // along with a second "1000" for the stake.
    EXPECT_EQ(log.count("Win0"), 1);
    EXPECT_EQ(log.count("Win2000"), 0);
    EXPECT_EQ(log.count("1000"), 1);
}

// The same fault's other half: the opponent's clock reaching 0 after the
// opponent ended its own turn starts no second end-of-turn view.
TEST_F(VerdictTest, TheOpponentsClockAfterItsOwnEndStartsNoSecondView) {
    build(0);
    LogTap log;
    frames(1);
    seconds(7.1f);
    ASSERT_TRUE(shown(r.menuPanel(Panel::Tie)));
    ASSERT_FALSE(opp->once);
    // Both are hidden by hand, so either one being visible at the end could come only from a
    // second run.
    r.menuPanel(Panel::Tie)->setActive(false);
    oppTpsRig->setActive(false);
    // Cleared so that EndGame() is not held back by the stored flag. What has to stop the second
    // view here is that the opponent's turn is already over. The flag is still set to 1.
    fh::Prefs::setInt("TpsErr", 0);
    r.gm->EndGame();
    EXPECT_EQ(fh::Prefs::getInt("TpsErr"), 1);
    seconds(8);
    EXPECT_FALSE(shown(oppTpsRig));
    EXPECT_FALSE(shown(r.menuPanel(Panel::Tie)));
    EXPECT_EQ(log.count("Tie"), 1);
}

// Here the opponent's component sits on the very rig that the end-of-turn view switches off. Its
// object is inactive from about 4 s on, yet the verdict still has to arrive at 7 s.
TEST_F(VerdictTest, AnOpponentOnItsOwnFirstPersonRigStillReachesTheVerdict) {
    startScene([this](fh::SceneBuilder& b) {
        buildRig(b, r);
        r.lm->levelAmmo = 0;
        r.lm->levelTimer_SecondsAi = 100;
        oppTpsRig = &make(b, "OppTpsRig", false);
        auto& rig = make(b, "OppFpsRig");
        opp = &rig.addComponent<Shooting>();
        opp->AI_TpsController = oppTpsRig->ref();
        opp->AI_FpsController = rig.ref();
    });
    r.menuObj->setActive(false);
    r.weaponObj->setActive(false);
    frames(1);
    seconds(4.1f);
    EXPECT_TRUE(shown(oppTpsRig));
    EXPECT_FALSE(opp->gameObject().activeInHierarchy());
    seconds(3);
    EXPECT_TRUE(shown(r.menuPanel(Panel::Tie)));
}

TEST_F(VerdictTest, VerdictSetsTheTimeScaleBackToOne) {
    build(0);
    frames(1);
    fh::Time::setTimeScale(0.5f);
    // 7 s of game time take 14 s at half speed. The extra half second leaves a margin of 0.25 s of
    // game time.
    seconds(14.5f);  // 7 s of game time at half speed
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown(r.menuPanel(Panel::Tie)));
}

struct EndGameCase {
    const char* name;
    int32_t tpsErr;
    bool expectView;
};

class EndGame : public VerdictTest, public ::testing::WithParamInterface<EndGameCase> {};

// TpsErr is a stored flag, so it outlives the match. At 0, EndGame() brings the view within 4.1 s
// and the verdict within 7.1 s; at 1, neither comes. The flag reads 1 afterwards in both cases.
TEST_P(EndGame, StartsTheOpponentsEndViewOnlyTheFirstTimeOnADevice) {
    // With three rounds left and no target the opponent does not end its own turn, so a view or
    // verdict seen here can come only from EndGame().
    build(3);
    frames(1);
    fh::Prefs::setInt("TpsErr", GetParam().tpsErr);
    r.gm->EndGame();
    EXPECT_EQ(fh::Prefs::getInt("TpsErr"), 1);
    seconds(4.1f);
    EXPECT_EQ(shown(oppTpsRig), GetParam().expectView);
    EXPECT_TRUE(opp->once) << "the opponent itself has not ended its turn";
    seconds(3);
    EXPECT_EQ(shown(r.menuPanel(Panel::Tie)), GetParam().expectView);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndGame,
                         ::testing::Values(EndGameCase{"FirstTime", 0, true}, EndGameCase{"AlreadyUsed", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerdictTest, StoredPointsStartAtZeroAndASecondMatchEndRemovesItself) {
    fh::GameObject* second = nullptr;
    startScene([&](fh::SceneBuilder& b) {
        buildRig(b, r);
        second = &make(b, "GameManager2");
        second->addComponent<GameManager>();
    });
    // Non-zero values set before the rig starts, so that the reset to 0 can be seen.
    fh::Prefs::setInt("Playerscore", 900);
    fh::Prefs::setInt("AIscore", 800);
    // Taken while the second object still exists. The reference turns false once the object is
    // destroyed, whereas the plain pointer must not be used after that.
    fh::Ref<fh::GameObject> secondRef = second->ref();
    armRig(r, false, false);
    EXPECT_EQ(fh::Prefs::getInt("Playerscore"), 0);
    EXPECT_EQ(fh::Prefs::getInt("AIscore"), 0);
    EXPECT_EQ(GameManager::instance.get(), r.gm);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(r.gm->onlyoneTime);
    EXPECT_EQ(fh::Time::targetFrameRate(), 60);
}

TEST_F(VerdictTest, WelcomeConfirmationShowsThePrivacyPanelOnceAndHidesTheWelcome) {
    build(3);
    frames(1);
    fh::Prefs::setInt("privacy", 0);
    r.menuPanel(Panel::Welcome)->setActive(true);
    r.gm->okbutton();
    EXPECT_FALSE(shown(r.menuPanel(Panel::Welcome)));
    EXPECT_TRUE(shown(r.menuPanel(Panel::Privacy)));
    EXPECT_EQ(fh::Prefs::getInt("privacy"), 1);
}

// The piece starts inactive as a child of the broken target. From a target at (1, 2, 3) it must
// end at (1, 2.12, 2.9), that is 0.12 up and 0.1 back along z.
TEST_F(VerdictTest, ChildfoundPlacesTheFirstChildAboveTheBrokenTarget) {
    fh::GameObject* broken = nullptr;
    fh::GameObject* piece = nullptr;
    startScene([&](fh::SceneBuilder& b) {
        buildRig(b, r);
        broken = &make(b, "BrokenTarget");
        broken->transform().setPosition({1, 2, 3});
        piece = &make(b, "Piece", false, broken);
    });
    armRig(r, false, false);
    r.gm->Childfound();  // nothing broken yet: no effect
    EXPECT_FALSE(shown(piece));
    r.gm->DestroyedObj = broken->ref();
    r.gm->Childfound();
    EXPECT_TRUE(shown(piece));
    const fh::Vec3 p = piece->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2.12f);
    EXPECT_FLOAT_EQ(p.z, 2.9f);
}

TEST(GameManagerQuit, FlushesTheStoreWhenTheAppQuits) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // store.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("fh_duel_quit_" + std::to_string(::getpid()));
    // The error-code overloads report failure without throwing, so directory trouble shows up in
    // the checks instead of as an exception.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "prefs.db").string();
    {
        fh::registerScene(kDuelScene, "Quit", [](fh::SceneBuilder& b) { b.create("GM").addComponent<GameManager>(); });
        fh::EngineConfig config;
        config.prefsPath = path;
        fh::Engine engine(config);
        engine.startScene(kDuelScene);
        engine.frame();
        fh::Prefs::setInt("PlayerPoints", 4321);
        engine.quitNow();
        // Read back through a second store on the same file while the game's is still open.
        fh::PrefsStore reread(path);
        // Checked while the engine is still alive, so the value must have been written by the quit
        // and not by the engine's destruction. The directory is removed only after the engine has
        // gone out of scope.
        EXPECT_EQ(reread.getInt("PlayerPoints"), 4321);
    }
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace duel_test
