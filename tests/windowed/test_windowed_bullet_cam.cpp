// The bullet camera in real frames: a duel's turn played through the window
// (a melon, a fire stick, a chalk stick), then the fire stick's hit, the best
// of the three, replayed from behind the bullet into the burst; and a tap
// that skips the replay, after which the hand-over goes on at once and the
// duel's clocks read what they read in the same duel without a replay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Cutaway.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"
#include "shooter/BulletCam.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using wintest::backend;
using wintest::keep;
using wintest::kH;
using wintest::kW;

namespace {

bool gold(Color c) { return c.r > 0.85f && c.g > 0.65f && c.g < 0.95f && c.b < 0.45f; }
// A fire stick's red (its pieces too), which leans to green; a melon's flesh leans to blue.
bool stickRed(Color c) { return c.r > 0.45f && c.r > 2.2f * c.g && c.g >= c.b * 0.9f; }

template <class Pick>
int count(const FrameImage& f, int x0, int y0, int x1, int y1, Pick is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += is(f.at(x, y));
    return n;
}

bool inView(Vec2 p) { return p.x > 0 && p.x < kW && p.y > 0 && p.y < kH; }

class BulletCamView : public wintest::WindowedTest {
protected:
    void start(bool bulletCam) {
        engine.reset();
        EngineConfig config;
        config.cutaways = bulletCam;
        engine = std::make_unique<Engine>(config);
        backend().resize(kW, kH);
        registerGameScenes();
        engine->startScene(1);
        duelview::returningPlayer();
        Prefs::setInt("AIM1", 1);  // the first-hit hint was seen before
        player = std::make_unique<duelview::Player>(*engine, backend());
    }

    // The player's turn: a melon, the fire stick, a chalk stick, each hit;
    // then frames until the turn is over. Where the fire stick stood.
    Vec3 playTurn() {
        EXPECT_TRUE(player->toSight());
        Vec3 stick;
        for (GameObject* t : findAllWithTag("FireStick"))
            if (stick == Vec3{} || t->transform().position().z < stick.z) stick = t->transform().position();
        for (const char* tag : {"Watermelon", "FireStick", "Chalk"}) {
            EXPECT_TRUE(player->shootNearest(tag)) << tag;
            player->seconds(1);
        }
        for (int i = 0; i < 300 && LevelManager::Instance->player_Turn; ++i) player->frames(1);
        EXPECT_FALSE(LevelManager::Instance->player_Turn);
        return stick;
    }

    // The duel's clocks and the hand-over's progress.
    static std::string clocks() {
        std::ostringstream s;
        s.precision(9);
        const LevelManager& lm = *LevelManager::Instance.get();
        const UiManager_GamePlay& ui = *UiManager_GamePlay::instance.get();
        s << "frames " << Time::frameCount() << " time " << Time::time() << " scale " << Time::timeScale()
          << " clocks " << lm.levelTimer_Seconds << " " << lm.levelTimer_SecondsAi << " turns " << lm.player_Turn
          << lm.ai_Turn << " points " << lm.Points_Player << " " << lm.Points_AI << " third person "
          << test_support::shown(ui.Tps_Cam) << " panels " << test_support::shown(ui.gamePlayPanel)
          << test_support::shown(ui.gamePlayPanel_Ai);
        return s.str();
    }

    std::unique_ptr<duelview::Player> player;
};

TEST_F(BulletCamView, TheBestHitIsSeenFromBehindTheBulletIntoTheBurst) {
    start(true);
    const Vec3 stick = playTurn();
    // The replay begins within a frame of the turn's end.
    player->frames(1);
    ASSERT_TRUE(Cutaway::playing());
    const BulletCamReel* reel = BulletCam::instance->replay().get();
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(BulletCam::instance->bestPoints(), 1000) << "the fire stick, not the chalk stick shot last";
    const Vec3 target = stick + Vec3{0, 0.2f, 0};

    // The ride: the bullet ahead of the camera, close, on the screen, and the
    // target in view beyond it.
    int rideFrames = 0;
    bool chaseKept = false;
    while (Cutaway::playing() && Cutaway::elapsed() < reel->chaseLength() - 0.05f) {
        player->frames(6);
        Vec3 bullet;
        if (!reel->bulletAt(Cutaway::elapsed(), bullet)) break;
        const CutawayView& v = Cutaway::frame()->view;
        const Vec3 toBullet = bullet - v.position;
        EXPECT_GT(dot(toBullet, v.rotation * Vec3::forward()), 0.3f) << "the camera rides behind the bullet";
        EXPECT_LT(length(toBullet), 1.8f);
        Vec2 b, t;
        ASSERT_TRUE(backend().toScreen(bullet, b));
        ASSERT_TRUE(backend().toScreen(target, t));
        EXPECT_TRUE(inView(b)) << b.x << " " << b.y;
        EXPECT_TRUE(inView(t)) << t.x << " " << t.y;
        const FrameImage& f = backend().lastFrame();
        // The target stands whole where it is drawn, the tag at the top left,
        // the letterbox dark across the top.
        EXPECT_GT(count(f, int(t.x) - 12, int(t.y) - 12, int(t.x) + 12, int(t.y) + 12, stickRed), 20);
        EXPECT_GT(count(f, 0, 0, kW / 4, kH / 6, gold), 60);
        EXPECT_LT(f.at(kW / 2, 3).r + f.at(kW / 2, 3).g + f.at(kW / 2, 3).b, 0.5f);
        if (!chaseKept && Cutaway::elapsed() > reel->chaseLength() * 0.4f) {
            keep(f, "bullet_cam_ride");
            chaseKept = true;
        }
        ++rideFrames;
    }
    EXPECT_GE(rideFrames, 5);

    // The hold: the camera draws back and turns about the burst, which stays
    // in the middle of the view, in the stick's own red.
    player->frames(30);
    ASSERT_TRUE(Cutaway::playing());
    const Vec3 first = Cutaway::frame()->view.position;
    player->frames(40);
    ASSERT_TRUE(Cutaway::playing());
    const CutawayView hold = Cutaway::frame()->view;
    EXPECT_GT(distance(first, hold.position), 0.05f) << "a slight orbit";
    EXPECT_LT(distance(hold.position, target), 3.0f);
    Vec2 at;
    ASSERT_TRUE(backend().toScreen(target, at));
    EXPECT_LT(std::fabs(at.x - kW / 2), kW * 0.3f);
    EXPECT_LT(std::fabs(at.y - kH / 2), kH * 0.35f);
    const FrameImage& burst = backend().lastFrame();
    keep(burst, "bullet_cam_burst");
    EXPECT_GT(count(burst, kW / 4, kH / 6, kW * 3 / 4, kH * 5 / 6, stickRed), 40) << "the pieces are drawn";

    // It ends by itself within 4 s, and the hand-over's camera goes on.
    int more = 0;
    while (Cutaway::playing() && more < 5 * 60) player->frames(1), ++more;
    EXPECT_FALSE(Cutaway::playing());
    EXPECT_LE(reel->length(), 4.0f);
    EXPECT_EQ(Cutaway::started(), 1);
    player->seconds(1);
    EXPECT_TRUE(test_support::shown(UiManager_GamePlay::instance->Tps_Cam)) << "the swing out to the third person";
    EXPECT_EQ(count(backend().lastFrame(), 0, 0, kW / 4, kH / 6, gold), 0) << "no tag over the duel";
}

TEST_F(BulletCamView, ATapSkipsItAndTheDuelGoesOnAsWithoutIt) {
    // The same turn without the replay: the clocks a second into the hand-over.
    start(false);
    playTurn();
    const int handedOver = Time::frameCount();
    player->frames(60);
    const std::string without = clocks();

    start(true);
    playTurn();
    ASSERT_EQ(Time::frameCount(), handedOver);
    player->frames(1);
    ASSERT_TRUE(Cutaway::playing());
    player->frames(30);
    ASSERT_TRUE(Cutaway::playing());
    const int held = Time::frameCount();
    // The tap: the replay is gone, and the frame it came in is the world's.
    player->press(kW / 2.0f, kH / 2.0f);
    EXPECT_FALSE(Cutaway::playing());
    EXPECT_EQ(Time::frameCount(), held + 1);
    keep(backend().lastFrame(), "bullet_cam_skipped");
    EXPECT_EQ(count(backend().lastFrame(), 0, 0, kW / 4, kH / 6, gold), 0) << "the replay's tag is gone";
    player->frames(60 - (held + 1 - handedOver));
    EXPECT_EQ(clocks(), without);
}

}  // namespace
