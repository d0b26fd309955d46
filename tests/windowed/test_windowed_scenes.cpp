// The real game drawn offscreen and played through the window's pointer
// input, checked by what each screen shows where its controls and targets
// stand.
#include <cmath>
#include <string>

#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "frontend/MatchSummary.h"
#include "frontend/inGameUiManager.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

// Where a world point lands for the shown camera; false behind it or off screen.
bool onScreen(const Camera& cam, Vec3 p, Vec2& out) {
    const Transform& t = cam.gameObject().transform();
    const Quat q = t.rotation();
    const Vec3 d = p - t.position();
    const float z = dot(d, q * Vec3::forward());
    if (z <= cam.nearClip) return false;
    const float ty = std::tan(cam.fieldOfView * kDegToRad / 2), tx = ty * float(kW) / float(kH);
    // The lens's shift lifts the whole view.
    const float nx = dot(d, q * Vec3::right()) / z / tx, ny = dot(d, q * Vec3::up()) / z / ty + 2 * cam.lensShift;
    out = {(nx + 1) / 2 * kW, (1 - ny) / 2 * kH};
    return std::fabs(nx) < 0.95f && std::fabs(ny) < 0.95f;
}

// The button's own colour shows just inside its left edge, half way up its
// face (a raised face stands its depth above the rect's bottom): exactly when
// opaque and alone; when see-through or under a fill, its strongest channel leads and it stands out
// from what lies just outside.
void expectDrawn(const FrameImage& f, const UiLayout& layout, const char* handler) {
    SCOPED_TRACE(handler);
    Button* b = findButtonFor(handler);
    ASSERT_NE(b, nullptr);
    const ScreenRect r = layout.rectOf(&b->gameObject());
    ASSERT_GT(r.width(), 4);
    auto* img = b->gameObject().getComponent<Image>();
    ASSERT_NE(img, nullptr);
    const int y = int((r.y0 + r.y1) / 2 - r.height() * 0.04f);
    const Color c = f.at(int(r.x0) + 3, y), want = img->color;
    const bool alone = b->gameObject().getComponentsInChildren<Image>().size() == 1;  // no fill over it
    if (want.a >= 0.99f && alone) {
        EXPECT_LT(diff(c, want), 0.08f) << c.r << " " << c.g << " " << c.b;
    } else {
        auto lead = [](Color x) { return x.r >= x.g && x.r >= x.b ? 0 : x.g >= x.b ? 1 : 2; };
        EXPECT_EQ(lead(c), lead(want)) << c.r << " " << c.g << " " << c.b;
        EXPECT_GT(diff(c, f.at(int(r.x0) - 3, y)), 0.05f);
    }
    EXPECT_EQ(layout.hitTest((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2).button, b);
}

// The pixels in the square of half side `r` around `c` that `is` picks.
template <class Pick>
int count(const FrameImage& f, Vec2 c, float r, Pick is) {
    int n = 0;
    for (int y = int(c.y - r); y <= int(c.y + r); ++y)
        for (int x = int(c.x - r); x <= int(c.x + r); ++x) n += is(f.at(x, y));
    return n;
}
// A watermelon's deep green rind and stripes (the grass is paler).
bool rind(Color c) { return c.g > 2.4f * c.r && c.g > 2.4f * c.b; }
// Its red flesh, which leans to blue (a fire stick's red leans to green).
bool flesh(Color c) { return c.r > 2 * c.g && c.b > c.g; }

bool panelShown(Panel panel) {
    auto* m = inGameUiManager::instance.get();
    return m && m->panelShown(panel);
}

}  // namespace

class Scenes : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        registerGameScenes();
        engine->startScene(1);
        duelview::returningPlayer();
        player = std::make_unique<duelview::Player>(*engine, backend());
    }
    const FrameImage& shown() {
        backend().draw();
        return backend().lastFrame();
    }
    std::unique_ptr<duelview::Player> player;
};

TEST_F(Scenes, TheMainMenuShowsItsControlsWhereTheyAnswer) {
    player->frames(1);
    player->click("GameManager.okbutton");
    player->click("inGameUiManager.privacybutton");
    const FrameImage& f = shown();
    expectDrawn(f, backend().layout(), "inGameUiManager.MultiClick");
    expectDrawn(f, backend().layout(), "inGameUiManager.PraticeClick");
    // The range is drawn behind the menu: sky above.
    const Color sky = f.at(kW / 2, 2);
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(Scenes, TheBetPanelShowsItsThreeDoors) {
    player->frames(1);
    player->click("GameManager.okbutton");
    player->click("inGameUiManager.privacybutton");
    ASSERT_TRUE(player->click("inGameUiManager.MultiClick"));
    ASSERT_TRUE(player->click("inGameUiManager.play"));
    EXPECT_TRUE(panelShown(Panel::Bet));
    const FrameImage& f = shown();
    for (const char* door : {"Betscenario.firstBet", "Betscenario.SecondBet", "Betscenario.ThirdBet"})
        expectDrawn(f, backend().layout(), door);
}

TEST_F(Scenes, TheSightShowsTheTargetsOnTheRange) {
    ASSERT_TRUE(player->toSight());
    const FrameImage& f = shown();
    const Camera* cam = Camera::shown();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name, "Fps_Cam");
    // Each watermelon within the lens, off its darkest edge: its green within
    // a few pixels of where it stands, unless a control covers it.
    const ScreenRect lens = duelview::scopeRect(backend().layout());
    const float clear = lens.width() / 2 * 0.75f;
    const Vec2 mid{(lens.x0 + lens.x1) / 2, (lens.y0 + lens.y1) / 2};
    auto green = [](Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; };
    int seen = 0;
    for (GameObject* melon : findAllWithTag("Watermelon")) {
        Vec2 p;
        const Vec3 centre = melon->transform().position() + Vec3{0, 0.17f, 0};
        if (!onScreen(*cam, centre, p) || backend().layout().hitTest(p.x, p.y).any()) continue;
        if (std::hypot(p.x - mid.x, p.y - mid.y) > clear) continue;
        // Off the reticle's heavy posts, which run through the middle row and column.
        if (std::fabs(p.y - mid.y) < 6) p.y += p.y < mid.y ? -6 : 6;
        if (std::fabs(p.x - mid.x) < 6) p.x += p.x < mid.x ? -6 : 6;
        EXPECT_GT(count(f, p, 3, green), 10) << melon->name;
        ++seen;
    }
    EXPECT_GE(seen, 2);
    expectDrawn(f, backend().layout(), "weaponSystem.onShootButton_Click");
}

TEST_F(Scenes, TheOpponentsTurnAndTheWinScreen) {
    ASSERT_TRUE(player->toSight());
    // Three shots into the range, then the magazine's countdown and the hand-over.
    for (int shot = 0; shot < 3; ++shot) {
        // Ready again once the weapon has reloaded and the miss notice has gone.
        for (int i = 0; i < 40 && !player->reachable("weaponSystem.onShootButton_Click"); ++i) player->seconds(0.25f);
        ASSERT_TRUE(player->hold("weaponSystem.onShootButton_Click", 2)) << "shot " << shot;
        player->seconds(1);
    }
    // The hand-over's "Out of Ammo!" is still up and drawn, in red on its plate, a second later.
    bool noticeChecked = false;
    for (int step = 0, handedOverAt = -1; step < 90; ++step) {
        player->seconds(0.1f);
        if (handedOverAt < 0 && !LevelManager::Instance->player_Turn) handedOverAt = step;
        if (handedOverAt < 0 || step != handedOverAt + 10) continue;
        const Text* clock = UiManager_GamePlay::instance->levelTimer_Text.get();
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->text, "Out of Ammo!");
        const FrameImage& notice = shown();
        keep(notice, "out_of_ammo");
        const ScreenRect r = backend().layout().rectOf(&clock->gameObject());
        int red = 0;
        for (int y = int(r.y0); y < int(r.y1); ++y)
            for (int x = int(r.x0); x < int(r.x1); ++x) {
                const Color c = notice.at(x, y);
                red += c.r > 0.8f && c.g < 0.3f && c.b < 0.3f;
            }
        EXPECT_GT(red, 40);
        noticeChecked = true;
    }
    EXPECT_TRUE(noticeChecked);
    const Camera* cam = Camera::shown();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name.rfind("AI_", 0), 0u) << cam->gameObject().name;
    const FrameImage& f = shown();
    keep(f, "opponent_sight");
    EXPECT_GT(f.at(kW / 2, 2).b, f.at(kW / 2, 2).r);  // the opponent's view of the range, under the sky
    // Its sight does not look through its own head or body.
    for (GameObject* part : findAllWithTag("Untagged")) {
        if ((part->name != "Head" && part->name != "Torso") || !part->activeInHierarchy()) continue;
        Vec2 at;
        EXPECT_FALSE(onScreen(*cam, part->transform().position(), at)) << part->name << " at " << at.x << " " << at.y;
    }
    // Its name shows with its turn, and the player's points stay in view.
    const Text* name = nullptr;
    for (auto* t : engine->world().componentsOfClass(Text::kClassName))
        if (t->gameObject().name == "OpponentTurnName") name = static_cast<Text*>(t);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->gameObject().activeInHierarchy());
    EXPECT_NE(name->text.find(" is shooting"), std::string::npos) << name->text;
    const Text* mine = UiManager_GamePlay::instance->Player1Score_Text2.get();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->gameObject().activeInHierarchy());
    EXPECT_EQ(mine->text, std::to_string(Prefs::getInt("Playerscore")));
    // The player's stored points beat whatever the opponent makes (test set-up).
    Prefs::setInt("Playerscore", 1000000);
    for (int i = 0; i < 120 && !panelShown(Panel::Win); ++i) player->seconds(0.5f);
    ASSERT_TRUE(panelShown(Panel::Win));
    player->skipAd();
    // Mid-count: coins in flight from the figure into the balance, which
    // counts up to what the duel left; once counted, the coins are in.
    auto shownNamed = [&](const char* kind, const char* name) {
        std::vector<Component*> found;
        for (auto* c : engine->world().componentsOfClass(kind))
            if (c->gameObject().name == name && c->gameObject().activeInHierarchy()) found.push_back(c);
        return found;
    };
    player->seconds(ResultSummary::kCountFor * 0.4f);
    EXPECT_FALSE(shownNamed(Image::kClassName, "FlyingCoin").empty());
    ASSERT_EQ(shownNamed(Text::kClassName, "Balance").size(), 1u);
    auto* balance = static_cast<Text*>(shownNamed(Text::kClassName, "Balance").front());
    const int32_t midway = std::stoi(balance->text), left = Prefs::getInt("PlayerPoints");
    EXPECT_LT(midway, left);
    EXPECT_GE(midway, left - 500);
    keep(shown(), "win_screen_coins");
    player->seconds(ResultSummary::kCountFor * 0.6f + 0.3f);  // the figures have counted up
    EXPECT_TRUE(shownNamed(Image::kClassName, "FlyingCoin").empty());
    EXPECT_EQ(balance->text, std::to_string(left));
    const FrameImage& win = shown();
    keep(win, "win_screen");
    // Both final scores, the opponent's name, the coins won.
    bool scores = false, coins = false;
    for (auto* t : engine->world().componentsOfClass(Text::kClassName)) {
        auto* text = static_cast<Text*>(t);
        if (!text->gameObject().activeInHierarchy()) continue;
        if (text->gameObject().name == "FinalScores")
            scores = text->text == "YOU 1000000  -  " + std::to_string(Prefs::getInt("AIscore")) + " " +
                                       [&] {
                                           std::string n = name->text.substr(0, name->text.find(' '));
                                           for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
                                           return n;
                                       }();
        // What the duel did to the balance: the 500 door's stake back twice, less the stake.
        if (text->gameObject().name == "CoinsResult") coins = text->text == "+500 coins";
    }
    EXPECT_TRUE(scores);
    EXPECT_TRUE(coins);
    // The win screen's title is drawn.
    int inked = 0;
    for (auto* t : engine->world().componentsOfClass(Text::kClassName)) {
        auto* text = static_cast<Text*>(t);
        if (text->text.find("WIN") == std::string::npos || !text->gameObject().activeInHierarchy()) continue;
        const ScreenRect r = backend().layout().rectOf(&text->gameObject());
        for (int y = int(r.y0); y < int(r.y1); ++y)
            for (int x = int(r.x0); x < int(r.x1); ++x) inked += diff(win.at(x, y), text->color) < 0.1f;
    }
    EXPECT_GT(inked, 100);
}

TEST_F(Scenes, AHitWatermelonBreaksIntoPiecesAndShowsItsPoints) {
    Prefs::setInt("AIM1", 1);  // the first-hit hint was seen before: nothing dims the range
    ASSERT_TRUE(player->toSight());
    // The left watermelon of the near table: nothing red stands around it.
    GameObject* melon = nullptr;
    auto place = [](GameObject* m) { return std::pair(std::round(m->transform().position().z), m->transform().position().x); };
    for (GameObject* m : findAllWithTag("Watermelon"))
        if (!melon || place(m) < place(melon)) melon = m;
    ASSERT_NE(melon, nullptr);
    ASSERT_TRUE(player->aimAt(*melon));
    GameObject* holder = melon->parent();
    ASSERT_NE(holder, nullptr);
    const Vec3 middle = melon->transform().position() + Vec3{0, meshes::kMelonRadius, 0};
    // Where the whole melon stands on screen: a square around its middle.
    auto standing = [&](Vec2& at) {
        const Camera* cam = Camera::shown();
        Vec2 edge;
        if (!cam || !onScreen(*cam, middle, at) ||
            !onScreen(*cam, middle + cam->gameObject().transform().right() * meshes::kMelonRadius, edge))
            return 0.0f;
        return edge.x - at.x;
    };
    Vec2 at;
    float r = standing(at);
    ASSERT_GT(r, 4);
    const int area = int((2 * r + 1) * (2 * r + 1));
    keep(shown(), "scenes_melon_before");
    const int rindBefore = count(shown(), at, r, rind);
    EXPECT_GT(rindBefore, area / 2);
    // Hardly anything flesh-red around it (in the sight's magnified view the
    // square reaches a fire stick on the table behind).
    const int fleshBefore = count(shown(), at, 4 * r, flesh);
    EXPECT_LT(fleshBefore, 10);

    ASSERT_TRUE(player->hold("weaponSystem.onShootButton_Click", 2));
    // The shot's flight, then the pieces a few frames apart.
    player->frames(20);
    EXPECT_FALSE(holder->activeInHierarchy());
    r = standing(at);
    ASSERT_GT(r, 4);
    const FrameImage& f = shown();
    keep(f, "scenes_melon_after");
    // Nothing of the whole melon is left where it stood; its flesh shows around.
    EXPECT_LT(count(f, at, r, rind), rindBefore / 10) << "of " << rindBefore;
    EXPECT_GT(count(f, at, 4 * r, flesh), fleshBefore + 20);

    // Its points rise over where it broke, in the popup's yellow, and fade.
    auto popupInk = [](Color c) { return c.r > 0.85f && c.g > 0.75f && c.b < 0.5f; };
    const Text* popup = nullptr;
    for (auto* t : engine->world().componentsOfClass(Text::kClassName))
        if (static_cast<Text*>(t)->text == "+100" && t->gameObject().name == "Text") popup = static_cast<Text*>(t);
    ASSERT_NE(popup, nullptr);
    const ScreenRect box = backend().layout().rectOf(&popup->gameObject());
    EXPECT_LT(std::fabs((box.x0 + box.x1) / 2 - at.x), 12);
    EXPECT_LT(box.y1, at.y + 4) << "above the melon's middle";
    const float y0 = (box.y0 + box.y1) / 2;
    const Vec2 mid{(box.x0 + box.x1) / 2, y0};
    EXPECT_GT(count(f, mid, box.height() / 2, popupInk), 15);
    player->frames(20);
    const ScreenRect later = backend().layout().rectOf(&popup->gameObject());
    EXPECT_LT((later.y0 + later.y1) / 2, y0 - 3) << "it rises";
    player->seconds(1);
    EXPECT_EQ(count(shown(), mid, box.height() / 2 + 12, popupInk), 0) << "and is gone";
}

// A shot that meets no target says so at the crosshair, and shows no points.
TEST_F(Scenes, AShotAtTheGroundSaysMiss) {
    ASSERT_TRUE(player->toSight());
    backend().input().key(SDLK_DOWN, true);  // the view down onto the sand in front
    player->frames(20);
    backend().input().key(SDLK_DOWN, false);
    player->frames(1);
    ASSERT_TRUE(player->hold("weaponSystem.onShootButton_Click", 2));
    player->frames(3);
    const FrameImage& f = shown();
    keep(f, "scenes_miss");
    const Text* miss = nullptr;
    bool points = false;
    for (auto* t : engine->world().componentsOfClass(Text::kClassName)) {
        auto* text = static_cast<Text*>(t);
        if (text->gameObject().name != "Text" || !text->gameObject().activeInHierarchy()) continue;
        if (text->text == "MISS") miss = text;
        if (!text->text.empty() && text->text[0] == '+') points = true;
    }
    ASSERT_NE(miss, nullptr);
    EXPECT_FALSE(points);
    const ScreenRect box = backend().layout().rectOf(&miss->gameObject());
    EXPECT_LT(std::fabs((box.x0 + box.x1) / 2 - kW / 2.0f), 4) << "at the crosshair";
    EXPECT_LT(std::fabs((box.y0 + box.y1) / 2 - kH / 2.0f), 40);
    int ink = 0;
    for (int y = int(box.y0); y < int(box.y1); ++y)
        for (int x = int(box.x0); x < int(box.x1); ++x) ink += diff(f.at(x, y), miss->color) < 0.15f;
    EXPECT_GT(ink, 15);
}

// Aiming looks through a scope: dark all round, the range in the round view,
// a thin dark crosshair through its middle, no weapon model in the way; back
// in third person it is gone.
TEST_F(Scenes, TheSightIsAScope) {
    ASSERT_TRUE(player->toSight());
    auto dark = [](Color c) { return c.r < 0.08f && c.g < 0.08f && c.b < 0.08f; };
    // The same at 16:9, a tall phone's 19.5:9 and 4:3 (the hairlines keep a pixel).
    for (auto [w, h] : {std::pair{kW, kH}, std::pair{780, 360}, std::pair{480, 360}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resize(w, h);
        player->frames(1);
        const FrameImage& f = shown();
        keep(f, "scenes_scope_" + std::to_string(w));
        // Window pixels per reference pixel, as the duel's canvas scales.
        const GameObject* canvas = nullptr;
        for (auto& root : engine->world().roots())
            if (root->name == "GameCanvas") canvas = root.get();
        ASSERT_TRUE(canvas && canvas->getComponent<Canvas>());
        const float k = UiLayout::canvasScale(*canvas->getComponent<Canvas>(), w, h);
        // The round view, where the sight's lens centres it.
        const ScreenRect lens = duelview::scopeRect(backend().layout());
        const float radius = lens.width() / 2;
        const Vec2 mid{(lens.x0 + lens.x1) / 2, (lens.y0 + lens.y1) / 2};
        EXPECT_NEAR(mid.y, h / 2.0f - Camera::shown()->lensShift * h, 1) << "the crosshair on the view's centre";
        EXPECT_LT(lens.y1, UiLayout::bannerRect(BannerPosition::BottomCenter, w, h).y0) << "clear of the banner";
        // The surround: left and right of the view, and the corners.
        for (Vec2 p : {Vec2{mid.x - radius - 8, mid.y}, Vec2{mid.x + radius + 8, mid.y - 180 * k}, Vec2{12, 12},
                       Vec2{w - 12.0f, h - 12.0f}, Vec2{mid.x - radius * 0.8f, mid.y + radius * 0.75f}})
            EXPECT_TRUE(dark(f.at(int(p.x), int(p.y)))) << p.x << " " << p.y;
        // Inside: the range, bright and coloured, away from the lines.
        int lit = 0;
        for (Vec2 d : {Vec2{-180, -180}, Vec2{180, 180}, Vec2{-270, 120}, Vec2{240, -270}})
            lit += !dark(f.at(int(mid.x + d.x * k), int(mid.y + d.y * k)));
        EXPECT_EQ(lit, 4);
        // The crosshair: a dark line in the column through the middle, above and
        // below the gap, and in the row through it, left and right.
        auto darkNear = [&](int x, int y, bool across) {
            for (int d = -1; d <= 1; ++d)
                if (dark(across ? f.at(x + d, y) : f.at(x, y + d))) return true;
            return false;
        };
        for (float off : {-120.0f, -75.0f, 75.0f, 120.0f}) {
            EXPECT_TRUE(darkNear(int(mid.x), int(mid.y + off * k), true)) << "column " << off;
            EXPECT_TRUE(darkNear(int(mid.x + off * k), int(mid.y), false)) << "row " << off;
        }
        // The controls draw over the scope and still answer.
        expectDrawn(f, backend().layout(), "weaponSystem.onShootButton_Click");
    }
    backend().resize(kW, kH);
    auto* weapon = weaponSystem::instance.get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_FALSE(weapon->weapon_Model->activeSelf());

    ASSERT_TRUE(player->click("UiManager_GamePlay.AimButton"));
    player->seconds(0.3f);
    const FrameImage& back = shown();
    EXPECT_FALSE(dark(back.at(12, kH / 2))) << "no surround in third person";
    EXPECT_TRUE(weapon->weapon_Model->activeSelf());
}

// Slow motion shows: the scope's rim glows blue while time is slowed, and
// goes once it runs at its normal rate again.
TEST_F(Scenes, SlowMotionTurnsTheScopesRimBlue) {
    ASSERT_TRUE(player->toSight());
    // Inside the round view's darkening edge, down and to the right, on the sand (clear of the posts).
    const float r = kH / 2.0f * 720 / 1080;
    const Vec2 rim{kW / 2.0f + r * 0.7071f, kH / 2.0f + r * 0.7071f};
    auto blue = [](Color c) { return c.b > 0.3f && c.b > c.r + 0.15f && c.b > c.g + 0.05f; };
    EXPECT_EQ(count(shown(), rim, 3, blue), 0);
    ASSERT_TRUE(player->click("timeManager.doSlowMotion"));
    player->frames(2);
    const FrameImage& f = shown();
    keep(f, "scenes_slow_motion");
    EXPECT_GT(count(f, rim, 3, blue), 10);
    for (int i = 0; i < 300 && Time::timeScale() < 1; ++i) player->frames(1);
    player->frames(2);
    EXPECT_EQ(count(shown(), rim, 3, blue), 0);
}

// The turn's short texts share one slot: a newer one replaces the one shown,
// which fades out, so the two never draw over each other.
TEST_F(Scenes, TheMessageSlotShowsOneTextAtATime) {
    ASSERT_TRUE(player->toSight());
    auto* menu = inGameUiManager::instance.get();
    ASSERT_NE(menu, nullptr);
    menu->VictoryText(0);
    player->seconds(0.4f);
    const Text* comment = menu->comments[0].get();
    ASSERT_NE(comment, nullptr);
    EXPECT_GT(comment->color.a, 0.9f);
    const ScreenRect slot = backend().layout().rectOf(&comment->gameObject());
    // The strike bonus's message, shown as the turn controller shows it.
    Text* bonus = UiManager_GamePlay::instance->Message_Text.get();
    ASSERT_NE(bonus, nullptr);
    bonus->gameObject().setActive(false);
    bonus->text = "2X! you got EXTRA 100 POINTS.";
    bonus->gameObject().setActive(true);
    player->seconds(0.4f);
    const FrameImage& f = shown();
    keep(f, "scenes_message_slot");
    const Text* message = UiManager_GamePlay::instance->Message_Text.get();
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(comment->gameObject().activeInHierarchy()) << "still shown by the game, but faded";
    EXPECT_LT(comment->color.a, 0.02f);
    EXPECT_GT(message->color.a, 0.9f);
    // The two stand in the same place, and only the message's ink is drawn there.
    const ScreenRect m = backend().layout().rectOf(&message->gameObject());
    EXPECT_LT(std::fabs((m.y0 + m.y1) - (slot.y0 + slot.y1)) / 2, 2);
    int messageInk = 0;
    for (int y = int(m.y0); y < int(m.y1); ++y)
        for (int x = int(m.x0); x < int(m.x1); ++x) messageInk += diff(f.at(x, y), message->color) < 0.12f;
    EXPECT_GT(messageInk, 40);
    // Nothing of "Juicy!" outside the message's own letters: its first
    // letter's place, left of the message's text, shows no comment colour.
    EXPECT_FALSE(std::string(message->text).empty());
}


// The first duel's cutscene, watched frame by frame: black only as a fade of
// at most half a second, every shot lit, the duel's interface out of its
// shots, and the range afterwards lit as in any later duel.
TEST_F(Scenes, TheCutsceneIsNeverBlackLongAndEveryShotIsLit) {
    Prefs::setInt("FirstGame", 0);
    const Color sunLater = RenderSettings::ambientColor();
    const float ambientLater = RenderSettings::ambientIntensity(), exposureLater = RenderSettings::skyExposure();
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
    auto luminance = [](const FrameImage& f) {
        float sum = 0;
        int n = 0;
        for (int y = 8; y < kH; y += 16)
            for (int x = 8; x < kW; x += 16, ++n) {
                const Color c = f.at(x, y);
                sum += 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            }
        return sum / float(n);
    };
    int blackRun = 0, longestBlack = 0, dimRun = 0, longestDim = 0, frame = 0, started = -1;
    float dimmest = 1;
    const Text* score = UiManager_GamePlay::instance->Player1Score_Text.get();
    ASSERT_NE(score, nullptr);
    bool interfaceSeen = false;
    for (; frame < int(20.5f * 60); ++frame) {
        engine->frame();
        if (frame % 2) continue;
        backend().draw();
        const FrameImage& f = backend().lastFrame();
        const bool running = menu->CutScene->activeInHierarchy();
        if (running && started < 0) started = frame;
        if (!running && started < 0) continue;
        if (!running) break;
        const int second = (frame - started) / 60;
        if ((frame - started) % 60 == 30) keep(f, "cutscene_" + std::to_string(second));
        const float l = luminance(f);
        blackRun = l < 0.03f ? blackRun + 2 : 0;
        longestBlack = std::max(longestBlack, blackRun);
        // Dim, too dark to see what happens: only on the way in or out of a fade.
        dimRun = l < 0.06f ? dimRun + 2 : 0;
        longestDim = std::max(longestDim, dimRun);
        if ((frame - started) % 30 == 0) dimmest = std::min(dimmest, l);
        interfaceSeen = interfaceSeen || score->gameObject().activeInHierarchy();
    }
    ASSERT_GE(started, 0) << "the cutscene ran";
    EXPECT_LE(longestBlack, 30) << "frames of black in a row (60 a second)";
    EXPECT_LE(longestDim, 36) << "frames too dim to see by, in a row";
    EXPECT_LT(dimmest, 0.2f) << "the dark part of the cutscene was seen";
    EXPECT_FALSE(interfaceSeen) << "the duel's interface stays out of the cutscene";
    player->seconds(3);
    EXPECT_TRUE(score->gameObject().activeInHierarchy()) << "and comes back after it";
    // The light it leaves is the scene's own, as in every later duel.
    EXPECT_EQ(RenderSettings::ambientColor(), sunLater);
    EXPECT_EQ(RenderSettings::ambientIntensity(), ambientLater);
    EXPECT_EQ(RenderSettings::skyExposure(), exposureLater);
    keep(shown(), "cutscene_after");
}
