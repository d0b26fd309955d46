// The 3D view drawn offscreen, checked by the colours where things stand.
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

GameObject& shape(SceneBuilder& b, const char* name, std::shared_ptr<const Mesh> mesh, Color c, Vec3 pos,
                  bool unlit = false) {
    GameObject& o = b.create(name);
    o.transform().setLocalPosition(pos);
    auto& mr = o.addComponent<MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.color = c;
    mr.unlit = unlit;
    return o;
}

Color at(const FrameImage& f, Vec2 p) { return f.at(int(p.x), int(p.y)); }

}  // namespace

using Render = WindowedTest;

TEST_F(Render, MeshesStandWhereTheyAreWithTheSkyBehind) {
    scene([](SceneBuilder& b) {
        camera(b);
        shape(b, "Red", Mesh::box({1, 1, 1}), {1, 0, 0, 1}, {-1.5f, 1, 0}, true);
        shape(b, "Green", Mesh::sphere(0.5f), {0, 1, 0, 1}, {1.5f, 1, 0}, true);
    });
    const FrameImage& f = frame();
    ASSERT_EQ(f.width, kW);
    EXPECT_LT(diff(at(f, project({-1.5f, 1, 0})), {1, 0, 0}), 0.02f);
    EXPECT_LT(diff(at(f, project({1.5f, 1, 0})), {0, 1, 0}), 0.02f);
    // Straight up the sky has its top colour; nothing sits at the centre.
    const Color sky = f.at(kW / 2, 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(diff(f.at(kW / 2, kH / 2), {0, 0, 0}), 0.3f);
}

// Meshes off the screen are skipped; one that reaches into the view from
// behind the camera is not.
TEST_F(Render, OnlyMeshesThatReachIntoTheViewAreDrawn) {
    scene([](SceneBuilder& b) {
        camera(b);
        shape(b, "Front", Mesh::box({1, 1, 1}), {1, 0, 0, 1}, {0, 1, 0}, true);
        shape(b, "Behind", Mesh::box({1, 1, 1}), {0, 0, 1, 1}, {0, 1, -10}, true);
        shape(b, "FarLeft", Mesh::box({1, 1, 1}), {0, 0, 1, 1}, {-60, 1, 0}, true);
        shape(b, "Below", Mesh::sphere(0.5f), {0, 0, 1, 1}, {0, -40, 0}, true);
        // Its middle is behind the camera; its far end stands in the view.
        shape(b, "Wall", Mesh::box({1, 1, 40}), {0, 1, 0, 1}, {2.5f, 1, -15}, true);
    });
    const FrameImage& f = frame();
    EXPECT_EQ(backend().meshesDrawn(), 2);
    EXPECT_LT(diff(at(f, project({0, 1, 0})), {1, 0, 0}), 0.02f);
    EXPECT_LT(diff(at(f, project({2.5f, 1, 4})), {0, 1, 0}), 0.02f);
}

// Every procedural shape faces the camera the right way round (back faces are culled).
TEST_F(Render, EveryShapeIsSeenFromOutside) {
    const std::pair<const char*, std::shared_ptr<const Mesh>> shapes[] = {
        {"box", Mesh::box({1, 1, 1})},          {"sphere", Mesh::sphere(0.5f)},
        {"cylinder", Mesh::cylinder(0.5f, 1)},  {"capsule", Mesh::capsule(0.4f, 1.2f)},
        {"cone", Mesh::cone(0.5f, 1)},
    };
    for (auto& [name, mesh] : shapes) {
        SCOPED_TRACE(name);
        engine = std::make_unique<Engine>();
        scene([m = mesh](SceneBuilder& b) {
            camera(b);
            b.create("Sun").addComponent<Light>();  // shines along +z, onto the faces the camera sees
            shape(b, "Shape", m, {1, 0, 1, 1}, {0, 1, 0});
        });
        RenderSettings::setAmbientColor({0, 0, 0, 1});
        // Culling the wrong way round would show the far inside, turned away from the sun.
        const Color c = at(frame(), project({0, 1, 0}));
        EXPECT_GT(c.r, 0.6f);
        EXPECT_LT(c.g, 0.02f);
    }
    // A plane faces up: seen from above it shows, from below it does not.
    engine = std::make_unique<Engine>();
    scene([](SceneBuilder& b) {
        camera(b, {0, 3, -5}).transform().setLocalEulerAngles({30, 0, 0});
        shape(b, "Ground", Mesh::plane(50, 50), {1, 1, 0, 1}, {0, 0, 0}, true);
    });
    EXPECT_LT(diff(frame().at(kW / 2, kH - 5), {1, 1, 0}), 0.02f);
}

// The plain look: each vertex lit as it stands, in the colours' own space.
TEST_F(Render, SunAmbientAndSkyExposureLightTheView) {
    backend().setLook(Look::Plain);
    Light* sun = nullptr;
    scene([&](SceneBuilder& b) {
        camera(b);
        GameObject& s = b.create("Sun");
        s.transform().setLocalEulerAngles({0, 0, 0});  // shines along +z, onto the box's face
        sun = &s.addComponent<Light>();
        shape(b, "Box", Mesh::box({2, 2, 2}), {1, 1, 1, 1}, {0, 1, 0});
    });
    const Vec2 face = project({0, 1, -1});
    RenderSettings::setAmbientColor({0, 0, 0, 1});
    sun->intensity = 1;
    const float lit = at(frame(), face).r;
    sun->intensity = 0.5f;
    const float half = at(frame(), face).r;
    sun->intensity = 0;
    const float dark = at(frame(), face).r;
    RenderSettings::setAmbientColor({0.3f, 0.3f, 0.3f, 1});
    const float ambient = at(frame(), face).r;
    EXPECT_NEAR(lit, 1.0f, 0.02f);
    EXPECT_NEAR(half, 0.5f, 0.02f);
    EXPECT_NEAR(dark, 0.0f, 0.02f);
    EXPECT_NEAR(ambient, 0.3f, 0.02f);

    RenderSettings::setSkyColors({0.2f, 0.4f, 0.8f, 1}, {0.2f, 0.4f, 0.8f, 1});
    RenderSettings::setSkyExposure(1);
    const Color full = frame().at(5, 5);
    RenderSettings::setSkyExposure(0.5f);
    const Color halfSky = frame().at(5, 5);
    EXPECT_NEAR(full.b, 0.8f, 0.02f);
    EXPECT_NEAR(halfSky.b, 0.4f, 0.02f);
}

TEST_F(Render, TheShownCameraIsTheDeepestActiveOne) {
    Camera* front = nullptr;
    scene([&](SceneBuilder& b) {
        camera(b).depth = 0;
        GameObject& other = b.create("Other");
        other.transform().setLocalPosition({0, 1, 10});
        other.transform().setLocalEulerAngles({0, 180, 0});  // looks back along -z
        front = &other.addComponent<Camera>();
        front->depth = 1;
        shape(b, "Red", Mesh::box({1, 1, 1}), {1, 0, 0, 1}, {0, 1, 0}, true);
        shape(b, "Blue", Mesh::box({1, 1, 1}), {0, 0, 1, 1}, {0, 1, 5}, true);
    });
    EXPECT_LT(diff(frame().at(kW / 2, kH / 2), {0, 0, 1}), 0.02f);
    front->gameObject().setActive(false);
    EXPECT_LT(diff(frame().at(kW / 2, kH / 2), {1, 0, 0}), 0.02f);
}

TEST_F(Render, SeeThroughColoursBlendAndParticlesShow) {
    scene([](SceneBuilder& b) {
        camera(b);
        RenderSettings::setSkyExposure(0);
        shape(b, "Glass", Mesh::box({1, 1, 1}), {1, 1, 1, 0.5f}, {-1.5f, 1, 0}, true);
        GameObject& fx = b.create("Confetti");
        fx.transform().setLocalPosition({1.5f, 1, 0});
        auto& p = fx.addComponent<ParticleEffect>();
        p.colors = {{1, 0.5f, 0, 1}};
        p.count = 200;
        p.speed = 0.0f;
        p.gravity = 0;
        p.size = 0.3f;
        p.lifetime = 100;
    });
    const FrameImage& f = frame();
    EXPECT_NEAR(at(f, project({-1.5f, 1, 0})).r, 0.5f, 0.03f);
    EXPECT_LT(diff(at(f, project({1.5f, 1, 0})), {1, 0.5f, 0}), 0.05f);
}

TEST_F(Render, NoCameraDrawsBlack) {
    scene([](SceneBuilder& b) { shape(b, "Red", Mesh::box({1, 1, 1}), {1, 0, 0, 1}, {0, 0, 0}, true); });
    EXPECT_LT(diff(frame().at(kW / 2, kH / 2), {0, 0, 0}), 0.01f);
}

// The sky is not shaded where solid boxes hide it (its rows there are cut
// off), and the picture stays the same pixel for pixel: each case is drawn
// with its boxes, then with copies of their meshes not marked as filling
// their box (nothing is cut), and both frames must match.
TEST_F(Render, SkyHiddenByBoxesIsCutWithThePictureUnchanged) {
    struct Block {
        Vec3 size, pos, euler{}, scale{1, 1, 1};
    };
    const struct {
        const char* name;
        std::vector<Block> blocks;
        bool cut;  // the sky is drawn in more calls, around the cover
    } cases[] = {
        {"wall across the horizon", {{{40, 6, 0.5f}, {0, 1, 5}}}, true},
        {"turned wall", {{{60, 6, 0.5f}, {0, 1, 8}, {0, 25, 0}}}, true},
        {"two walls one over the other", {{{40, 2, 0.5f}, {0, 3.2f, 5}}, {{40, 3, 0.5f}, {0, 0.5f, 6}}}, true},
        {"a bar above the horizon, the sky under it open", {{{40, 1.2f, 0.5f}, {0, 3.5f, 5}}}, true},
        {"a narrow post", {{{0.5f, 6, 0.5f}, {0, 1, 5}}}, false},
        {"a wall through the camera", {{{40, 6, 20}, {0, 1, -3}}}, false},
        {"a mirrored wall", {{{40, 6, 0.5f}, {0, 1, 5}, {}, {-1, 1, 1}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameImage drawn[2];
        int calls[2] = {};
        for (int marked = 0; marked < 2; ++marked) {
            engine = std::make_unique<Engine>();
            scene([&](SceneBuilder& b) {
                camera(b);
                b.create("Sun").addComponent<Light>();
                for (const Block& k : c.blocks) {
                    auto mesh = std::make_shared<Mesh>(*Mesh::box(k.size));
                    mesh->fillsBox = marked == 1;
                    GameObject& o = shape(b, "Block", mesh, {0.6f, 0.5f, 0.4f, 1}, k.pos);
                    o.transform().setLocalEulerAngles(k.euler);
                    o.transform().setLocalScale(k.scale);
                }
            });
            drawn[marked] = frame();
            calls[marked] = backend().drawCalls();
        }
        ASSERT_EQ(drawn[0].rgba.size(), drawn[1].rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn[0].rgba.size(); i += 4)
            differing += std::memcmp(&drawn[0].rgba[i], &drawn[1].rgba[i], 4) != 0;
        EXPECT_EQ(differing, 0u);
        if (c.cut)
            EXPECT_GT(calls[1], calls[0]);
        else
            EXPECT_EQ(calls[1], calls[0]);
    }
}

// The 3D view is smoothed, multisampled or filtered: a slanted edge of a
// bright box on a black sky steps through colours in between along its
// length. (The interface over it is not: its shapes keep their exact
// coverage, see the Ui tests.)
TEST_F(Render, EdgesOfTheViewAreSmoothed) {
    const struct {
        Antialias mode;
        int samples;
    } cases[] = {{Antialias::Multisample, 4}, {Antialias::EdgeFilter, 1}, {Antialias::None, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine = std::make_unique<Engine>();
        scene([](SceneBuilder& b) {
            camera(b);
            RenderSettings::setSkyExposure(0);
            GameObject& box = shape(b, "Red", Mesh::box({2, 2, 2}), {1, 0, 0, 1}, {0, 1, 0}, true);
            box.transform().setLocalEulerAngles({0, 0, 30});
        });
        backend().setAntialias(c.mode);
        const FrameImage& f = frame();
        backend().setAntialias(Antialias::Automatic);
        keep(f, "smoothed_edges_" + std::to_string(int(c.mode)));
        int between = 0, edges = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 1; x < kW; ++x) {
                const float a = f.at(x - 1, y).r, b = f.at(x, y).r;
                if (std::fabs(a - b) < 0.05f) continue;
                ++edges;
                between += (a > 0.08f && a < 0.92f) || (b > 0.08f && b < 0.92f);
            }
        EXPECT_GT(edges, 100);
        if (c.mode == Antialias::None)
            EXPECT_LT(between, edges / 10) << "of " << edges << " edge pixels";
        else
            EXPECT_GT(between, edges * 3 / 4) << "of " << edges << " edge pixels";
        EXPECT_EQ(backend().antialiasUsed(), c.mode);
        EXPECT_EQ(backend().samples(), c.samples);
        // Inside and around the box the colours are as drawn.
        EXPECT_LT(diff(at(f, project({0, 1, 0})), {1, 0, 0}), 0.02f);
        EXPECT_LT(diff(f.at(5, 5), {0, 0, 0}), 0.02f);
    }
}

namespace {

// The warm-up draws one of each thing a frame draws (the sky, solid,
// see-through and glowing meshes, particles, opaque and see-through shapes,
// text) and leaves no trace: the frame drawn after it is the frame drawn
// before it, pixel for pixel, with the interface over the view.
TEST_F(Render, AWarmUpReachesEveryDrawAndLeavesNoTrace) {
    scene([](SceneBuilder& b) {
        camera(b);
        shape(b, "Crate", Mesh::box({1, 1, 1}), {0.8f, 0.4f, 0.2f, 1}, {-1, 1, 0}, false);
        shape(b, "Glass", Mesh::box({1, 1, 1}), {1, 1, 1, 0.5f}, {1, 1, 0}, true);
        GameObject& canvas = b.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& label = b.create("Label", &canvas);
        label.addComponent<UiRect>().size = {400, 100};
        label.addComponent<Text>().text = "Ready";
    });
    const FrameImage before = frame();
    backend().warmUp();
    // sky, solid, see-through, particles; opaque shapes, see-through shapes, glyphs
    EXPECT_GE(backend().warmUpDrawCalls(), 7);
    const FrameImage& after = frame();
    ASSERT_EQ(after.width, before.width);
    EXPECT_TRUE(after.rgba == before.rgba);
}

// Counting the fragments a frame shades (for the overdraw rows of bench/run):
// off, nothing is counted; on, a ball in the view adds about the pixels it
// covers to the 3D view's count, a label counts in the interface's, and the
// picture is the same as without counting.
TEST_F(Render, FragmentsShadedAreCountedPassByPassAndLeaveThePictureAlone) {
    auto build = [](bool ball) {
        return [ball](SceneBuilder& b) {
            camera(b);
            if (ball) shape(b, "Ball", Mesh::sphere(0.5f, 16, 24), {0.9f, 0.2f, 0.2f, 1}, {0, 1, 0}, true);
            GameObject& canvas = b.create("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& label = b.create("Label", &canvas);
            label.addComponent<UiRect>().size = {400, 100};
            label.addComponent<Text>().text = "Ready";
        };
    };
    backend().setAntialias(Antialias::None);
    scene(build(true));
    const FrameImage plain = frame();
    const WindowedBackend::Fragments off = backend().fragmentsDrawn();
    EXPECT_EQ(off.view, -1);
    EXPECT_EQ(off.interface, -1);
    if (!backend().countFragments(true)) GTEST_SKIP() << "this GL cannot count fragments";
    const FrameImage& counted = frame();
    EXPECT_TRUE(counted.rgba == plain.rgba) << "counting changed the picture";
    const WindowedBackend::Fragments with = backend().fragmentsDrawn();
    scene(build(false));
    frame();
    const WindowedBackend::Fragments without = backend().fragmentsDrawn();
    backend().countFragments(false);
    // The ball's disc: radius 0.5 at 5 m, a 60 degree view over kH pixels.
    const double r = 0.5 / std::sqrt(25.0 - 0.25) / std::tan(30 * kDegToRad) * kH / 2;
    const double disc = 3.14159265 * r * r;
    EXPECT_NEAR(double(with.view - without.view), disc, disc * 0.15);
    EXPECT_GT(with.interface, 0);
    EXPECT_EQ(with.interface, without.interface);
    EXPECT_GT(without.view, int64_t(kW) * kH / 4) << "the sky and the clear's horizon";
}

}  // namespace
