// The computer opponent: its fire decision, its rounds and reloads, the extra
// bullet and the end of its turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/MoveBullet.h"
#include "duel/Shooting.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "tests/game/test_duel_fixture.h"

namespace duel_test {
namespace {

// Puts one computer opponent in a small scene whose muzzle ray meets a target, a wall or nothing,
// then steps frames by hand. Each test calls build, which starts the engine and fills the
// fixture's pointers, and then keepOnlyTheOpponent before it runs any frames. Results are read
// from the counter text, the number of live bullets, the opponent's flags and which view objects
// are shown. Two parameterised suites cover rays that draw no shot and the reload that follows an
// extra bullet.
enum class Ahead { Target, Wall, Nothing };

class OpponentTest : public DuelFixture {
protected:
    Rig r;
    Shooting* opp = nullptr;
    fh::GameObject* tpsRig = nullptr;
    fh::GameObject* tpsCam = nullptr;
    fh::GameObject* fpsRig = nullptr;
    fh::Text* counter = nullptr;

    void build(Ahead ahead, int32_t magazine = 3) {
        startScene([this, ahead, magazine](fh::SceneBuilder& b) {
            buildRig(b, r);
            // A clock below one ends the opponent's turn, so it starts far above that; the clock
            // test lowers it to 0.5 itself.
            r.lm->levelTimer_SecondsAi = 100;
            // Bullets without a body: they never land, so the target stays in the ray.
            r.ui->bullet_Template = fh::Template("Bullet", [](fh::GameObject& o) {
                o.tag = "Bullet";
                o.addComponent<MoveBullet>();
            });
            if (ahead != Ahead::Nothing) {
                auto& t = make(b, "Ahead");
                t.tag = ahead == Ahead::Target ? "Watermelon" : "Untagged";
                t.layer = ahead == Ahead::Target ? fh::kTargetLayer : 0;
                // The muzzle stands at (0, 1, 0), so its ray runs into the middle of this box.
                // With sides of length 1 the near face lies at z = 5 - 0.5 = 4.5, the hit point
                // the first test expects.
                t.transform().setPosition({0, 1, 5});
                t.addComponent<fh::BoxCollider>();
            }
            tpsRig = &make(b, "OppTpsRig", false);
            tpsCam = &make(b, "OppTpsCam", false);
            fpsRig = &make(b, "OppFpsRig");
            counter = &widget<fh::Text>(b, "OppCounter");
            auto& o = make(b, "Opponent");
            auto& muzzle = make(b, "Raypoint", true, &o);
            muzzle.transform().setLocalPosition({0, 1, 0});
            opp = &o.addComponent<Shooting>();
            opp->Raypoint = muzzle.ref();
            opp->AI_TpsController = tpsRig->ref();
            opp->AI_TpsCam = tpsCam->ref();
            opp->AI_FpsController = fpsRig->ref();
            opp->megazine_Counter_Ai = counter;
            opp->megazineSize = magazine;
            opp->reloadTime = 1;
        });
    }
    // Because these bullets stay in the scene, the number alive is also the number of shots fired
    // so far.
    int bullets() const { return int(fh::findAllWithTag("Bullet").size()); }
    // Only the opponent and the duel rules it needs stay in play.
    void keepOnlyTheOpponent() {
        // Unlike armRig, this runs no frame and sets neither Timestopper nor runTimer, so a test
        // that needs the clock gate open must set it itself.
        r.menuObj->setActive(false);
        r.weaponObj->setActive(false);
    }
};

TEST_F(OpponentTest, FiresThreeShotsAtLeastOneSecondApartThenShowsItsEndView) {
    build(Ahead::Target);
    keepOnlyTheOpponent();
    std::vector<double> shotTimes;
    std::vector<std::string> counters;
    int lastShotFrame = -1, endFrame = -1;
    // The limit of 600 frames stops the loop if the turn does not end; endFrame then stays -1 and
    // the check against lastShotFrame fails.
    for (int f = 1; f <= 600 && endFrame < 0; ++f) {
        const int before = bullets();
        frames(1);
        if (bullets() > before) {
            shotTimes.push_back(fh::Time::time());
            counters.push_back(counter->text);
            lastShotFrame = f;
        }
        if (!opp->once) endFrame = f;
    }
    ASSERT_EQ(shotTimes.size(), 3u);
    for (size_t i = 1; i < shotTimes.size(); ++i) EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 1.0 - 1e-6);
    EXPECT_EQ(endFrame, lastShotFrame + 1);
    EXPECT_EQ(counters, (std::vector<std::string>{"2 / 3", "1 / 3", "0 / 3"}));
    for (auto* b : fh::findAllWithTag("Bullet")) {
        EXPECT_EQ(b->getComponent<MoveBullet>()->hitPoint.z, 4.5f) << "sent to the point the ray touched";
    }

    // The end view is due four seconds after the turn ends: 3.9 s is still too early, and 0.2 s
    // more, 4.1 s in all, is past it.
    seconds(3.9f);
    EXPECT_FALSE(shown(tpsRig));
    EXPECT_TRUE(shown(fpsRig));
    seconds(0.2f);
    EXPECT_TRUE(shown(tpsRig));
    EXPECT_TRUE(shown(tpsCam));
    EXPECT_FALSE(shown(fpsRig));
    seconds(10);
    EXPECT_EQ(bullets(), 3);
}

struct AheadCase {
    const char* name;
    Ahead ahead;
    const char* expectCounter;
};

class OpponentAhead : public OpponentTest, public ::testing::WithParamInterface<AheadCase> {};

// The counter text tells the two cases apart. A ray that meets a wall still rewrites the counter,
// dropping the prefix, while a ray that meets nothing leaves the text from the start.
TEST_P(OpponentAhead, FiresOnlyAtTargets) {
    build(GetParam().ahead);
    keepOnlyTheOpponent();
    seconds(5);
    EXPECT_EQ(bullets(), 0);
    EXPECT_EQ(counter->text, GetParam().expectCounter);
    EXPECT_TRUE(opp->once) << "with the clocks still, its turn does not end";
}

INSTANTIATE_TEST_SUITE_P(Cases, OpponentAhead,
                         ::testing::Values(AheadCase{"WallRewritesTheCounterWithoutPrefix", Ahead::Wall, "3 / 3"},
                                           AheadCase{"NothingLeavesTheStartCounter", Ahead::Nothing,
                                                     "Bullets: 3 / 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtraCase {
    const char* name;
    int32_t magazine;
    int32_t expectAmmo;
    int32_t expectMagazine;
    bool expectTurnEnded;
};

class OpponentExtra : public OpponentTest, public ::testing::WithParamInterface<ExtraCase> {};

// Both cases hold 4 rounds once the extra bullet is taken. A magazine of 3 takes three and leaves
// 4 - 3 = 1, so the turn goes on. A magazine of 5 takes all four, shrinks to 4 and leaves 0, which
// ends the turn.
TEST_P(OpponentExtra, ExtraBulletReloadsAndFillsTheFireButton) {
    const ExtraCase& c = GetParam();
    build(Ahead::Nothing, c.magazine);
    keepOnlyTheOpponent();
    frames(2);
    ASSERT_FALSE(r.fire->interactable);
    // Set to red by hand so that the later check for white proves that the extra bullet resets the
    // colour.
    counter->color = fh::Color::red();
    r.lm->giveExtraBullet = true;
    frames(1);
    EXPECT_FALSE(r.lm->giveExtraBullet);
    EXPECT_TRUE(opp->reloading);
    EXPECT_EQ(opp->availableAmmo, 4);
    EXPECT_EQ(counter->color, fh::Color::white());
    seconds(0.45f);  // halfway through the 0.9 s fill
    EXPECT_NEAR(r.fireFill->fillAmount(), 0.5f, 0.05f);
    EXPECT_FALSE(r.fire->interactable);
    // 0.45 + 0.6 = 1.05 s, past both the 0.9 s fill and the reload time of 1 s set in build.
    seconds(0.6f);
    EXPECT_EQ(r.fireFill->fillAmount(), 1.0f);
    EXPECT_TRUE(r.fire->interactable);
    EXPECT_FALSE(opp->reloading);
    EXPECT_EQ(opp->availableAmmo, c.expectAmmo);
    EXPECT_EQ(opp->megazineSize, c.expectMagazine);
    EXPECT_EQ(counter->text, "Bullets: " + std::to_string(c.expectAmmo) + " / " + std::to_string(c.expectMagazine));
    // The turn ends in the frame after the reload, not during it, so one more frame is needed
    // before once is read.
    frames(1);
    EXPECT_EQ(!opp->once, c.expectTurnEnded);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpponentExtra,
                         ::testing::Values(ExtraCase{"SmallMagazineKeepsRoundsBack", 3, 1, 3, false},
                                           ExtraCase{"RoundsFitTheMagazineEndTheTurn", 5, 0, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpponentTest, ClockBelowOneEndsTheTurnOnce) {
    build(Ahead::Nothing);
    keepOnlyTheOpponent();
    frames(1);
    r.lm->levelTimer_SecondsAi = 0.5f;
    frames(1);
    EXPECT_FALSE(opp->once);
    seconds(4.1f);
    EXPECT_TRUE(shown(tpsRig));
    // Shown again and again would restart the view; it starts once.
    tpsRig->setActive(false);
    seconds(5);
    EXPECT_FALSE(shown(tpsRig));
}

TEST_F(OpponentTest, EmptyMagazineNeverFiresAndDisarmsTheTimeOut) {
    build(Ahead::Target, 0);
    keepOnlyTheOpponent();
    frames(1);
    // Armed by hand after the first frame, so the false read below shows that the opponent's
    // reload cleared it.
    r.lm->runTimer = true;
    seconds(2.1f);
    EXPECT_FALSE(r.lm->runTimer);
    EXPECT_TRUE(opp->reloading);
    seconds(5);
    EXPECT_EQ(bullets(), 0);
    EXPECT_TRUE(opp->once);
}

}  // namespace
}  // namespace duel_test
