// The full look of the real range, drawn offscreen and measured: the sun's
// shadows under every kind of thing on it, and a view with no black in it.
#include <cmath>
#include <functional>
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

// Luma of the colour as shown.
float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (auto& c : o.children()) walk(*c, visit);
}

std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> found;
    for (auto& root : Engine::current().world().roots())
        walk(*root, [&](GameObject& o) {
            if (o.name == name && o.activeInHierarchy()) found.push_back(&o);
        });
    return found;
}

// Points of the object's surface in the world: the middle of every shown
// triangle of its meshes (a few hundred at most), and its lowest height.
std::vector<Vec3> surface(GameObject& obj, float& lowest) {
    std::vector<Vec3> points;
    lowest = 1e30f;
    walk(obj, [&](GameObject& o) {
        auto* mr = o.getComponent<MeshRenderer>();
        if (!o.activeInHierarchy() || !mr || !mr->mesh) return;
        float m[16];
        o.transform().worldMatrix(m);
        auto at = [&](Vec3 p) {
            return Vec3{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
        };
        for (const Vec3& p : mr->mesh->positions) lowest = std::min(lowest, at(p).y);
        const auto& ix = mr->mesh->indices;
        const size_t step = std::max<size_t>(1, ix.size() / 3 / 100) * 3;
        for (size_t t = 0; t + 2 < ix.size(); t += step) {
            const Vec3 a = at(mr->mesh->positions[ix[t]]), b = at(mr->mesh->positions[ix[t + 1]]),
                       c = at(mr->mesh->positions[ix[t + 2]]);
            points.push_back((a + b + c) / 3);
        }
    });
    return points;
}

}  // namespace

class RangeLook : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        registerGameScenes();
        engine->startScene(1);
        duelview::returningPlayer();
        player = std::make_unique<duelview::Player>(*engine, backend());
    }
    // The third-person view of the player's first turn.
    bool toRange() {
        if (!player->toDifficulty() || !player->click("inGameUiManager.Easy")) return false;
        player->frames(2);
        player->skipAd();
        player->seconds(0.5f);
        return true;
    }
    const FrameImage& shown() {
        backend().draw();
        return backend().lastFrame();
    }
    std::unique_ptr<duelview::Player> player;
};

// Where the sun's ray through a point of a thing meets the height the thing
// stands at, the ground (or the table under a target) lies in its shadow:
// with the thing there, that spot is darker by at least 15% than with it
// gone, in the same hue (the ground's own colour, not the thing's). Some
// spot of every kind of thing shows it.
TEST_F(RangeLook, EveryKindOfThingCastsAShadow) {
    ASSERT_TRUE(toRange());
    // Seen from high behind the fence, over the left wall to the trees beyond it.
    GameObject& eye = createObject("LookCamera");
    eye.transform().setLocalPosition({-2, 10, -10});
    eye.transform().setLocalEulerAngles({27, 5, 0});
    eye.addComponent<Camera>().depth = 100;
    player->frames(1);
    GameObject* sunObj = nullptr;
    for (auto& root : engine->world().roots())
        walk(*root, [&](GameObject& o) {
            auto* l = o.getComponent<fh::Light>();
            if (!sunObj && l && l->type == fh::Light::Type::Directional && o.activeInHierarchy()) sunObj = &o;
        });
    ASSERT_NE(sunObj, nullptr);
    const Vec3 f = normalize(sunObj->transform().forward());
    ASSERT_LT(f.y, -0.2f);
    const FrameImage lit = shown();
    keep(lit, "look_shadows");
    const struct {
        const char* kind;
        std::vector<GameObject*> things;
    } kinds[] = {
        {"shooter", named("Tps_Controller")},
        {"table", [] {
             std::vector<GameObject*> v;
             for (const char* n : {"Stand0", "Stand1", "Stand2"})
                 for (GameObject* o : named(n)) v.push_back(o);
             return v;
         }()},
        {"target", [] {
             std::vector<GameObject*> v;
             for (const char* tag : {"Watermelon", "Chalk", "FireStick"})
                 for (GameObject* o : findAllWithTag(tag)) v.push_back(o);
             return v;
         }()},
        {"tree", named("Tree")},
        {"wall", named("SideWall")},
        {"fence", named("Fence")},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        ASSERT_FALSE(k.things.empty());
        float darkest = 1;
        int spots = 0;
        for (GameObject* thing : k.things) {
            float lowest = 0;
            std::vector<Vec2> at;
            for (const Vec3& c : surface(*thing, lowest)) {
                if (c.y < lowest + 0.05f) continue;
                const Vec3 s = c + f * ((c.y - lowest) / -f.y);
                Vec2 p;
                if (!backend().toScreen(s, p) || p.x < 2 || p.y < 2 || p.x > kW - 3 || p.y > kH - 3) continue;
                if (backend().layout().hitTest(p.x, p.y).any()) continue;
                at.push_back(p);
            }
            if (at.empty()) continue;
            thing->setActive(false);
            const FrameImage gone = shown();
            thing->setActive(true);
            for (Vec2 p : at) {
                const Color a = lit.at(int(p.x), int(p.y)), b = gone.at(int(p.x), int(p.y));
                if (luma(b) < 0.1f) continue;
                // The same hue, darker: each channel by about the same part.
                const float kr = (a.r + 0.02f) / (b.r + 0.02f), kg = (a.g + 0.02f) / (b.g + 0.02f),
                            kb = (a.b + 0.02f) / (b.b + 0.02f);
                if (std::max({kr, kg, kb}) - std::min({kr, kg, kb}) > 0.15f) continue;
                ++spots;
                darkest = std::min(darkest, luma(a) / luma(b));
            }
        }
        EXPECT_GT(spots, 0);
        EXPECT_LE(darkest, 0.85f);
    }
}

// The sight magnifies: a target stands at least four times as tall in it as
// in the third-person view.
TEST_F(RangeLook, TheSightMagnifiesFourTimes) {
    ASSERT_TRUE(toRange());
    const std::vector<GameObject*> melons = findAllWithTag("Watermelon");
    ASSERT_FALSE(melons.empty());
    auto tallness = [&](GameObject& target) {
        float lowest = 0, highest = -1e30f;
        for (const Vec3& p : surface(target, lowest)) highest = std::max(highest, p.y);
        const Vec3 at = target.transform().position();
        Vec2 top, bottom;
        if (!backend().toScreen({at.x, highest, at.z}, top) || !backend().toScreen({at.x, lowest, at.z}, bottom))
            return 0.0f;
        return bottom.y - top.y;
    };
    shown();
    const float third = tallness(*melons[0]);
    ASSERT_TRUE(player->click("UiManager_GamePlay.AimButton"));
    player->seconds(0.6f);
    player->skipAd();
    shown();
    ASSERT_EQ(Camera::shown()->gameObject().name, "Fps_Cam");
    const float sight = tallness(*melons[0]);
    ASSERT_GT(third, 0);
    EXPECT_GE(sight / third, 4.0f) << sight << " px against " << third;
}

// The scope's lens darkens smoothly to its rim, and so does its slow-motion
// glow: over a plain bright view, no two pixels 2 px apart along a radius
// differ by more than 6 levels of 255, at a 16:9 window, a tall phone's
// 19.5:9 and 4:3.
TEST_F(RangeLook, TheScopesEdgeHasNoBands) {
    ASSERT_TRUE(toRange());
    ASSERT_TRUE(player->click("UiManager_GamePlay.AimButton"));
    player->seconds(0.6f);
    player->skipAd();
    // Nothing in the view but an even, bright sky.
    for (auto& root : engine->world().roots())
        walk(*root, [](GameObject& o) {
            if (auto* mr = o.getComponent<MeshRenderer>()) mr->enabled = false;
        });
    backend().setLook(fh::Look::Plain);
    RenderSettings::setSkyColors({0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1});
    RenderSettings::setSkyExposure(1);
    for (bool slow : {false, true}) {
        if (slow) {
            ASSERT_TRUE(player->click("timeManager.doSlowMotion"));
            player->frames(2);
        }
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1024, 768}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (slow ? " slow" : ""));
            backend().resize(w, h);
            player->frames(1);
            const FrameImage& f = shown();
            keep(f, "look_scope_" + std::to_string(w) + (slow ? "_slow" : ""));
            // The lens, as laid out.
            const ScreenRect lens = duelview::scopeRect(backend().layout());
            ASSERT_GT(lens.width(), 0);
            const float radius = lens.width() / 2;
            const Vec2 mid{(lens.x0 + lens.x1) / 2, (lens.y0 + lens.y1) / 2};
            int largest = 0;
            float at = 0;
            // Along radii between the reticle's posts, from well inside the
            // lens out past its rim, clear of the controls, in the upper half
            // (the sky: the view below the horizon is a shade darker).
            for (int k = 0; k < 8; ++k) {
                const float angle = (180 + 22.5f * float(k) + 11.25f) * kDegToRad;
                const Vec2 d{std::cos(angle), std::sin(angle)};
                for (float r = radius * 0.5f; r + 2 < radius * 1.1f; r += 1) {
                    const Vec2 p = mid + d * r, q = mid + d * (r + 2);
                    // Clear of every control over the pixels read (their centres).
                    auto onControl = [&](Vec2 v) {
                        return backend().layout().hitTest(std::floor(v.x) + 0.5f, std::floor(v.y) + 0.5f).any();
                    };
                    if (onControl(p) || onControl(q)) continue;
                    const Color a = f.at(int(p.x), int(p.y)), b = f.at(int(q.x), int(q.y));
                    const int step = int(std::lround(diff(a, b) * 255));
                    if (step > largest) largest = step, at = r / radius;
                }
            }
            EXPECT_LE(largest, 6) << "at " << at << " of the radius";
        }
    }
    backend().resize(kW, kH);
}

// The scope's surround hides the message slot's plate (only the lens shows
// it): where the plate lies over the surround, the surround's dark is all
// there is.
TEST_F(RangeLook, TheScopesSurroundHidesTheMessagePlate) {
    ASSERT_TRUE(toRange());
    ASSERT_TRUE(player->click("UiManager_GamePlay.AimButton"));
    player->seconds(0.6f);
    player->skipAd();
    const std::vector<GameObject*> plates = named("MessagePlate");
    ASSERT_EQ(plates.size(), 0u) << "no text, no plate";
    GameObject* plate = nullptr;
    for (auto& root : engine->world().roots())
        walk(*root, [&](GameObject& o) {
            if (o.name == "MessagePlate") plate = &o;
        });
    ASSERT_NE(plate, nullptr);
    // Shown as the slot shows it behind a text.
    plate->setActive(true);
    plate->getComponent<Image>()->color.a = 0.72f;
    backend().draw();
    const FrameImage& f = backend().lastFrame();
    keep(f, "look_scope_plate");
    const ScreenRect box = backend().layout().rectOf(plate);
    const ScreenRect lens = duelview::scopeRect(backend().layout());
    const float radius = lens.width() / 2, cx = (lens.x0 + lens.x1) / 2, cy = (lens.y0 + lens.y1) / 2;
    int over = 0;
    for (int y = int(box.y0) + 1; y < int(box.y1); ++y)
        for (int x = int(box.x0) + 1; x < int(box.x1); ++x) {
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) < radius + 2) continue;
            if (backend().layout().hitTest(x + 0.5f, y + 0.5f).any()) continue;
            ++over;
            EXPECT_LT(diff(f.at(x, y), {0.02f, 0.02f, 0.025f, 1}), 0.01f) << x << " " << y;
            if (HasFailure()) return;
        }
    EXPECT_GT(over, 100);
}

// The range has no black in it at any window shape: the fog and the sky close
// every view (the only near-black is the interface's own).
TEST_F(RangeLook, NoViewHasABlackVoid) {
    ASSERT_TRUE(toRange());
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resize(w, h);
        player->frames(1);
        const FrameImage& f = shown();
        keep(f, "look_range_" + std::to_string(w));
        int dark = 0, open = 0;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                if (backend().layout().hitTest(x + 0.5f, y + 0.5f).any()) continue;
                ++open;
                dark += luma(f.at(x, y)) < 0.06f;
            }
        EXPECT_GT(open, w * h / 9 / 2);
        EXPECT_LT(dark, open / 200) << "of " << open;
    }
    backend().resize(kW, kH);
}
