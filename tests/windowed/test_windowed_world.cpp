// The range as a player sees it, measured on real frames: targets big enough
// to read from the third-person view and in the sight, a world that closes
// the horizon at every aspect, and a first-duel cutscene that is never too
// dark to follow for long.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/windowed/UiLayout.h"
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

// The third-person view's subject keeps clear of the ad banner at every
// aspect: the shooter's torso, down to the belt, and every standing target
// lie above the banner's band.
TEST_F(RangeView, TheShooterAndTheTargetsStandClearOfTheBanner) {
    ASSERT_TRUE(player->toDifficulty());
    ASSERT_TRUE(player->click("inGameUiManager.Easy"));
    player->seconds(0.5f);
    player->skipAd();
    GameObject* torso = nullptr;
    for (auto& root : engine->world().roots())
        if (root->name == "Player")
            for (auto* mr : root->getComponentsInChildren<MeshRenderer>(true))
                if (mr->gameObject().name == "Torso") torso = &mr->gameObject();
    ASSERT_NE(torso, nullptr);
    for (auto [w, h] : {std::pair{2340, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resize(w, h);
        player->frames(2);
        const Camera* cam = Camera::shown();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->gameObject().name, "Tps_Cam");
        const float bannerTop = UiLayout::bannerRect(BannerPosition::BottomCenter, w, h).y0;
        float lowest = 0;
        for (Vec3 p : torso->getComponent<MeshRenderer>()->mesh->positions)
            lowest = std::max(lowest, (1 - cam->worldToViewportPoint(torso->transform().transformPoint(p)).y) * float(h));
        EXPECT_LT(lowest, bannerTop) << "the torso's lowest point";
        for (GameObject* t : standingTargets())
            EXPECT_LT((1 - cam->worldToViewportPoint(t->transform().position()).y) * float(h), bannerTop) << t->name;
    }
}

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

// The first duel's cutscene, frame by frame at 1280x720: never darker than a
// mean of 60 of 255 for more than half a second (its night shot is lit by the
// moon and a lamp), no frame held still for more than a second, every head it
// shows whole in the frame, and at its end the duel's controls on screen.
TEST_F(RangeView, TheCutsceneIsLitMovesAndKeepsHeadsInFrame) {
    backend().resize(1280, 720);
    Prefs::setInt("FirstGame", 0);
    player->frames(1);
    player->click("GameManager.okbutton");
    player->click("inGameUiManager.privacybutton");
    ASSERT_TRUE(player->click("inGameUiManager.MultiClick"));
    ASSERT_TRUE(player->click("inGameUiManager.play"));
    ASSERT_TRUE(player->click("Betscenario.firstBet"));
    ASSERT_TRUE(player->click("Betscenario.Betplay"));
    player->seconds(13.9f);
    player->skipAd();
    auto* menu = inGameUiManager::instance.get();
    ASSERT_NE(menu, nullptr);
    const FrameImage& f = backend().lastFrame();
    auto mean = [&] {
        float sum = 0;
        int n = 0;
        for (int y = 4; y < f.height; y += 12)
            for (int x = 4; x < f.width; x += 12, ++n) {
                const Color c = f.at(x, y);
                sum += 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            }
        return sum / float(n);
    };
    std::vector<Color> last;
    auto still = [&] {
        std::vector<Color> now;
        for (int y = 8; y < f.height; y += 24)
            for (int x = 8; x < f.width; x += 24) now.push_back(f.at(x, y));
        const bool same = now.size() == last.size() &&
                          std::equal(now.begin(), now.end(), last.begin(), [](Color a, Color b) { return diff(a, b) < 0.004f; });
        last = std::move(now);
        return same;
    };
    int frame = 0, started = -1, darkRun = 0, longestDark = 0, stillRun = 0, longestStill = 0, cropped = 0;
    float darkest = 1;
    for (; frame < 22 * 60; frame += 2) {
        engine->frame();
        engine->frame();
        const bool running = menu->CutScene->activeInHierarchy();
        if (running && started < 0) started = frame;
        if (started < 0) continue;
        if (!running) break;
        backend().draw();
        backend().lastFrame();
        if ((frame - started) % 60 == 0) keep(f, "world_cutscene_" + std::to_string((frame - started) / 60));
        const float l = mean();
        darkest = std::min(darkest, l);
        darkRun = l < 60.0f / 255 ? darkRun + 2 : 0;
        longestDark = std::max(longestDark, darkRun);
        stillRun = still() ? stillRun + 2 : 0;
        longestStill = std::max(longestStill, stillRun);
        const Camera* cam = Camera::shown();
        if (!cam) continue;
        for (GameObject* head : findAllWithTag("Untagged")) {
            if (head->name != "Head" || !head->activeInHierarchy()) continue;
            const Vec3 at = head->transform().position();
            const Vec3 mid = cam->worldToViewportPoint(at);
            if (mid.z <= cam->nearClip || mid.x < 0 || mid.x > 1 || mid.y < 0 || mid.y > 1) continue;
            for (Vec3 edge : {at + Vec3{0, 0.22f, 0}, at - Vec3{0, 0.14f, 0}}) {
                const Vec3 v = cam->worldToViewportPoint(edge);
                if (v.y < 0 || v.y > 1 || v.x < 0 || v.x > 1) {
                    ++cropped;
                    keep(f, "world_cutscene_cropped");
                }
            }
        }
    }
    ASSERT_GE(started, 0) << "the cutscene ran";
    EXPECT_LT(frame, 22 * 60) << "and ended";
    EXPECT_LE(longestDark, 30) << "frames darker than 60 of 255 in a row (60 a second); darkest " << darkest;
    EXPECT_LE(longestStill, 60) << "frames held still in a row";
    EXPECT_EQ(cropped, 0) << "frames with a head cut by the frame's edge";
    // The sequence ends a few seconds later on the difficulty choice, and the
    // duel's controls are up once it is made.
    player->seconds(3);
    keep(backend().lastFrame(), "world_cutscene_end");
    ASSERT_TRUE(player->click("inGameUiManager.Easy"));
    player->seconds(0.5f);
    player->skipAd();
    player->frames(2);
    keep(backend().lastFrame(), "world_cutscene_duel");
    EXPECT_TRUE(player->reachable("UiManager_GamePlay.AimButton"));
}

// No view ends in the void, from 4:3 to 21:9: the launch screen's art fills
// the screen, and below the horizon of the third-person view there is land
// everywhere (the sky, drawn in a colour nothing else has, shows only above it).
TEST_F(RangeView, NoViewEndsInTheVoidFrom4To3To21To9) {
    ASSERT_TRUE(player->toDifficulty());
    ASSERT_TRUE(player->click("inGameUiManager.Easy"));
    player->seconds(0.5f);
    player->skipAd();
    for (auto [w, h] : {std::pair{640, 480}, std::pair{840, 360}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resize(w, h);
        player->frames(2);
        const Camera* cam = Camera::shown();
        ASSERT_NE(cam, nullptr);
        const Color top = RenderSettings::skyTopColor(), horizon = RenderSettings::skyHorizonColor();
        RenderSettings::setSkyColors({1, 0, 1, 1}, {1, 0, 1, 1});
        backend().draw();
        const FrameImage& f = backend().lastFrame();
        keep(f, "world_void_" + std::to_string(w));
        const Quat q = cam->gameObject().transform().rotation();
        const float ty = std::tan(cam->fieldOfView * kDegToRad / 2), tx = ty * float(w) / float(h);
        int voids = 0, below = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                const float ny = 1 - 2 * (y + 0.5f) / float(h) - 2 * cam->lensShift;  // less the lens's lift
                const Vec3 ray = normalize(q * Vec3{(2 * (x + 0.5f) / float(w) - 1) * tx, ny * ty, 1});
                if (ray.y > -0.05f) continue;  // a little under the horizon and down
                ++below;
                const Color c = f.at(x, y);
                voids += c.r > 0.6f && c.b > 0.6f && c.g < 0.15f;
            }
        RenderSettings::setSkyColors(top, horizon);
        EXPECT_GT(below, w * h / 8);
        EXPECT_EQ(voids, 0) << "of " << below << " pixels under the horizon";
    }
    // The launch screen.
    for (auto [w, h] : {std::pair{640, 480}, std::pair{840, 360}}) {
        SCOPED_TRACE("launch " + std::to_string(w) + "x" + std::to_string(h));
        backend().resize(w, h);
        engine->startScene(0);
        player->frames(3);
        const FrameImage& f = backend().lastFrame();
        keep(f, "world_launch_" + std::to_string(w));
        int flat = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) flat += diff(f.at(x, y), ui::kBackdrop) < 0.03f || diff(f.at(x, y), Color::black()) < 0.03f;
        EXPECT_LT(flat, w * h / 200) << "pixels of backdrop or black";
    }
}

// In the sight, each target in the round view is drawn at least three times
// the size the third-person view must give it: 36 pixels across, 60 up.
TEST_F(RangeView, EveryTargetInTheSightReadsThreeTimesLarger) {
    backend().resize(1280, 720);
    ASSERT_TRUE(player->toSight());
    player->skipAd();
    player->frames(2);
    ASSERT_NE(Camera::shown(), nullptr);
    EXPECT_EQ(Camera::shown()->gameObject().name, "Fps_Cam");
    keep(backend().lastFrame(), "world_sight");
    const ScreenRect lens = duelview::scopeRect(backend().layout());  // the round view
    const float radius = lens.width() / 2;
    int measured = 0;
    for (GameObject* t : standingTargets()) {
        const Vec3 v = Camera::shown()->worldToViewportPoint(t->transform().position());
        const float dx = v.x * 1280 - (lens.x0 + lens.x1) / 2, dy = (1 - v.y) * 720 - (lens.y0 + lens.y1) / 2;
        if (v.z <= 0 || dx * dx + dy * dy > radius * radius * 0.6f) continue;
        const Box box = drawnBox(backend(), *t, 200);
        SCOPED_TRACE(t->parent()->name + " " + t->name);
        EXPECT_GE(box.width(), 36);
        EXPECT_GE(box.height(), 60);
        ++measured;
    }
    EXPECT_GE(measured, 2);
}
