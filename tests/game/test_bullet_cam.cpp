// The bullet camera changes nothing a rule can see: the duel's script played
// with the replay on and off gives the same state of the rules after every
// frame of the world (points, clocks, the turns and the hand-over's views,
// every stored key, the opponent's rounds) and prints the same lines; with
// it on, the player's best hit was replayed before the hand-over went on.
// And which hit it replays: the most points, the latest of equals, only the
// player's and only in the player's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "duel/LevelManager.h"
#include "duel/Shooting.h"
#include "economy/StoredKeys.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Cutaway.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "shooter/BulletCam.h"
#include "tests/TestSupport.h"
#include "tests/game/test_duel_fixture.h"

namespace {

struct Played {
    std::vector<std::string> states;  // after every frame of the world
    std::string printed;
    int replays = 0;
    int heldFrames = 0;
    int32_t best = -1;     // the points of the hit replayed
    float replayed = 0;    // seconds the replay ran
    std::string atHold;    // the rules' state as the hold began
};

std::string stateOfRules() {
    std::ostringstream s;
    s.precision(9);
    s << "t " << fh::Time::time() << " scale " << fh::Time::timeScale();
    if (auto* lm = LevelManager::Instance.get())
        s << " | points " << lm->Points_Player << " " << lm->Points_AI << " strike " << lm->strikeRate << " clocks "
          << lm->levelTimer_Seconds << " " << lm->levelTimer_SecondsAi << " turns " << lm->player_Turn << lm->ai_Turn
          << " runTimer " << lm->runTimer << " once " << lm->once;
    if (auto* ui = UiManager_GamePlay::instance.get())
        s << " | views " << test_support::shown(ui->Tps_Cam) << test_support::shown(ui->AI_TpsCam)
          << test_support::shown(ui->AI_FpsCam) << test_support::shown(ui->gamePlayPanel)
          << test_support::shown(ui->gamePlayPanel_Ai);
    if (auto* ai = Shooting::instance.get()) s << " | opponent " << ai->availableAmmo << " " << ai->once;
    s << " | keys";
    for (const char* key : keys::kAll) {
        if (!fh::Prefs::hasKey(key)) continue;
        s << " " << key << "=";
        if (fh::Engine::current().prefs().isString(key)) s << '"' << fh::Prefs::getString(key) << '"';
        else s << fh::Prefs::getInt(key);
    }
    size_t objects = 0;
    fh::Engine::current().world().forEachObject([&](fh::GameObject& o) { objects += fh::World::removing(o) ? 0 : 1; });
    s << " | objects " << objects;
    return s.str();
}

// Plays the duel's script a world frame at a time: a frame the replay held
// is run again until the world has moved.
Played play(bool bulletCam, uint32_t seed) {
    registerGameScenes();
    fh::EngineConfig config;
    config.seed = seed;
    config.cutaways = bulletCam;
    fh::Engine engine(config);
    engine.startScene(1);
    std::ostringstream out;
    Played run;
    {
        Driver driver(engine, out);
        std::ifstream in(std::string(FH_SCRIPTS) + "/duel.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string verb;
            double amount = 0;
            words >> verb >> amount;
            if (verb != "wait" && verb != "frames") {
                driver.runLine(line);
                continue;
            }
            const int n = verb == "frames" ? int(amount)
                                           : int(std::ceil(amount / double(config.fixedFrameTime) - 1e-3));
            for (int i = 0; i < n; ++i) {
                const int before = fh::Time::frameCount();
                for (;;) {
                    const bool held = fh::Cutaway::playing();
                    driver.runLine("frames 1");
                    if (fh::Time::frameCount() != before) break;
                    if (run.atHold.empty()) run.atHold = stateOfRules();
                    EXPECT_TRUE(held) << "a frame that moved no clock with no replay playing";
                    run.heldFrames++;
                    run.replayed = std::max(run.replayed, fh::Cutaway::elapsed());
                }
                run.states.push_back(stateOfRules());
                if (auto* cam = BulletCam::instance.get(); cam && cam->replay()) run.best = cam->bestPoints();
            }
        }
        run.replays = fh::Cutaway::started();
    }
    run.printed = out.str();
    return run;
}

class BulletCamRules : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BulletCamRules, TheDuelRunsTheSameWithTheReplayOnAndOff) {
    const Played off = play(false, GetParam());
    const Played on = play(true, GetParam());
    EXPECT_EQ(off.replays, 0);
    EXPECT_EQ(off.heldFrames, 0);
    EXPECT_EQ(on.replays, 1);
    // The fire stick's 1000, the best of the three hits, for at most 4 s.
    EXPECT_EQ(on.best, 1000);
    EXPECT_GT(on.heldFrames, 60);
    EXPECT_LE(on.heldFrames, 4 * 60 + 1);
    EXPECT_LE(on.replayed, 4.0f);
    ASSERT_EQ(on.states.size(), off.states.size());
    for (size_t i = 0; i < off.states.size(); ++i) ASSERT_EQ(on.states[i], off.states[i]) << "world frame " << i + 1;
    EXPECT_EQ(on.printed, off.printed);
    // The hold came once the player's turn was over, before the hand-over's
    // camera sequence (which starts half a second into it): still the sight,
    // the player's panel, no opponent yet.
    EXPECT_NE(on.atHold.find("turns 00"), std::string::npos) << on.atHold;
    EXPECT_NE(on.atHold.find("views 00010"), std::string::npos) << on.atHold;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BulletCamRules, ::testing::Values(1u, 7u));

// Which hit is replayed: the player's bullets are followed from the weapon,
// the breaks told by the bullet; the turn's end starts the replay.
struct Hit {
    int bullet;
    int32_t points;
    bool followed;   // fired by the player's weapon (the opponent's are not)
    bool afterTurn;  // broken once the turn had passed
};
struct ChoiceCase {
    const char* name;
    std::vector<Hit> hits;
    int replayed;  // the bullet whose hit is replayed, -1 for none
};

class BulletCamChoice : public duel_test::DuelFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BulletCamChoice, TheMostPointsTheLatestOfEqualsAndOnlyThePlayersTurn) {
    const ChoiceCase& c = GetParam();
    duel_test::Rig r;
    BulletCam* cam = nullptr;
    fh::EngineConfig config;
    config.cutaways = true;
    startScene(
        [&](fh::SceneBuilder& b) {
            duel_test::buildRig(b, r);
            cam = &b.create("BulletCam").addComponent<BulletCam>();
        },
        config);
    armRig(r, false);
    std::vector<fh::GameObject*> bullets;
    for (int i = 0; i < 3; ++i) {
        fh::GameObject& bullet = fh::createObject("Bullet");
        bullet.transform().setPosition({0, 1, 0});
        bullets.push_back(&bullet);
    }
    for (const Hit& h : c.hits)
        if (h.followed) cam->follow(*bullets[size_t(h.bullet)]);
    frames(2);
    for (const Hit& h : c.hits) {
        if (h.afterTurn) r.lm->player_Turn = false;
        fh::GameObject& bullet = *bullets[size_t(h.bullet)];
        bullet.transform().setPosition({0, 1, 10});
        cam->broke(bullet, fh::createObject("Broken", r.brokenParent), h.points);
    }
    r.lm->player_Turn = false;
    frames(1);
    ASSERT_EQ(bool(cam->replay()), c.replayed >= 0) << c.name;
    EXPECT_EQ(fh::Cutaway::playing(), c.replayed >= 0) << c.name;
    if (c.replayed >= 0) {
        EXPECT_EQ(cam->replay()->shot().bullet.get(), bullets[size_t(c.replayed)]) << c.name;
        EXPECT_LE(cam->replay()->length(), 4.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hits, BulletCamChoice,
    ::testing::Values(
        ChoiceCase{"the most points", {{0, 100, true, false}, {1, 1000, true, false}, {2, 500, true, false}}, 1},
        ChoiceCase{"the latest of equals", {{0, 500, true, false}, {1, 500, true, false}, {2, 100, true, false}}, 1},
        ChoiceCase{"not the opponent's", {{0, 100, true, false}, {1, 1000, false, false}}, 0},
        ChoiceCase{"not after the turn", {{0, 100, true, false}, {1, 1000, true, true}}, 0},
        ChoiceCase{"no hit, no replay", {}, -1}));

}  // namespace
