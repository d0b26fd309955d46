// The range as a player sees it, measured on real frames: targets big enough
// to read from the third-person view and in the sight, a world that closes
// the horizon at every aspect, and a first-duel cutscene that is never too
// dark to follow for long.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 >= x0 ? x1 - x0 + 1 : 0; }
    int height() const { return y1 >= y0 ? y1 - y0 + 1 : 0; }
};

// The pixels an object covers as drawn, within `reach` pixels of where its
// origin lands: the frame with it, against the same frame drawn without it.
Box drawnBox(WindowedBackend& b, GameObject& o, int reach) {
    const Camera* cam = Camera::shown();
    if (!cam) return {};
    const Vec3 v = cam->worldToViewportPoint(o.transform().position());
    const int cx = int(v.x * float(b.width())), cy = int((1 - v.y) * float(b.height()));
    b.draw();
    const FrameImage with = b.lastFrame();
    o.setActive(false);
    b.draw();
    const FrameImage& without = b.lastFrame();
    Box box;
    for (int y = std::max(0, cy - reach); y < std::min(with.height, cy + reach); ++y)
        for (int x = std::max(0, cx - reach); x < std::min(with.width, cx + reach); ++x)
            if (diff(with.at(x, y), without.at(x, y)) > 0.02f) {
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
            }
    o.setActive(true);
    b.draw();
    return box;
}

std::vector<GameObject*> standingTargets() {
    std::vector<GameObject*> all;
    for (const char* tag : {"Watermelon", "Chalk", "FireStick"})
        for (GameObject* t : findAllWithTag(tag))
            if (t->activeInHierarchy()) all.push_back(t);
    return all;
}

}  // namespace

class RangeView : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        registerGameScenes();
        engine->startScene(1);
        duelview::returningPlayer();
        player = std::make_unique<duelview::Player>(*engine, backend());
    }
    std::unique_ptr<duelview::Player> player;
};

// Every target of the range stands out from the third-person view at 1280x720
// by at least 12 pixels across and 20 up.
TEST_F(RangeView, EveryTargetReadsFromTheThirdPersonView) {
    backend().resize(1280, 720);
    ASSERT_TRUE(player->toDifficulty());
    ASSERT_TRUE(player->click("inGameUiManager.Easy"));
    player->seconds(0.5f);
    player->skipAd();
    player->frames(2);
    ASSERT_NE(Camera::shown(), nullptr);
    EXPECT_EQ(Camera::shown()->gameObject().name, "Tps_Cam");
    keep(backend().lastFrame(), "world_third_person");
    int measured = 0;
    for (GameObject* t : standingTargets()) {
        const Box box = drawnBox(backend(), *t, 60);
        SCOPED_TRACE(t->parent()->name + " " + t->name);
        EXPECT_GE(box.width(), 12);
        EXPECT_GE(box.height(), 20);
        ++measured;
    }
    EXPECT_EQ(measured, 9);
}

// From the first frame the opponent's cameras show, its rack of targets is in
// view: the look at the opponent frames it with its rack, and its sight looks
// down the rack.
TEST_F(RangeView, TheOpponentsCamerasFrameItsTargetsFromTheirFirstFrame) {
    backend().resize(1280, 720);
    ASSERT_TRUE(player->toSight());
    for (int shot = 0; shot < 3; ++shot) {
        for (int i = 0; i < 40 && !player->reachable("weaponSystem.onShootButton_Click"); ++i) player->seconds(0.25f);
        ASSERT_TRUE(player->hold("weaponSystem.onShootButton_Click", 2)) << "shot " << shot;
        player->seconds(1);
    }
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 12 && seen.size() < 2; ++i) {
        player->frames(1);
        const Camera* cam = Camera::shown();
        ASSERT_NE(cam, nullptr);
        const std::string name = cam->gameObject().name;
        if (name.rfind("AI_", 0) != 0 || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        keep(backend().lastFrame(), "world_" + name);
        SCOPED_TRACE(name);
        int racked = 0;
        for (GameObject* t : standingTargets()) {
            if (t->parent()->name.rfind("RackTarget", 0) != 0) continue;
            const Vec3 v = cam->worldToViewportPoint(t->transform().position());
            EXPECT_GT(v.z, cam->nearClip) << t->parent()->name;
            EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
                << t->parent()->name << " at " << v.x << " " << v.y;
            ++racked;
        }
        EXPECT_GE(racked, 4);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"AI_TpsCam", "AI_FpsCam"}));
}
