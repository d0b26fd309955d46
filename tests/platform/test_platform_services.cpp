// Widgets, audio voices, random numbers and animators on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core_probe.h"
#include "platform/Animator.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/Widgets.h"

using namespace fh;

namespace {

// Exercises the platform layer on its headless backend: controls found by handler name, voices,
// seeded draws, animators, cameras, particles and shape meshes. Outside the mesh tests, each test
// declares its Engine first, because the objects, histories and random generator it then uses are
// reached through free functions and statics that take no engine. Tests about time start the
// engine with quarterSecondFrames() and step it with engine.frame(), so their expected values are
// worked out in steps of 0.25 s. The mesh tests need no engine and check the geometry, then the
// sharing of equal shapes.
TEST(Widgets, ButtonsAndSlidersAreFoundByHandlerName) {
    Engine engine;
    GameObject& hiddenPanel = createObject("Hidden");
    Button& hiddenPlay = createObject("Play", &hiddenPanel).addComponent<Button>();
    hiddenPlay.onClick.add("Menu.Play", [] {});
    hiddenPanel.setActive(false);
    Button& play = createObject("Play").addComponent<Button>();
    int clicks = 0, downs = 0, ups = 0;
    play.onClick.add("Menu.Play", [&] { ++clicks; });
    Button& fire = createObject("Fire").addComponent<Button>();
    fire.onDown.add("Weapon.FireDown", [&] { ++downs; });
    fire.onUp.add("Weapon.FireUp", [&] { ++ups; });
    Slider& volume = createObject("Volume").addComponent<Slider>();
    std::vector<float> heard;
    volume.onValueChanged.add("Menu.Volume", [&](float v) { heard.push_back(v); });

    EXPECT_EQ(findButtonFor("Menu.Play"), &play);
    EXPECT_EQ(findButtonFor("Weapon.FireUp"), &fire);
    EXPECT_EQ(findButtonFor("Menu.Nothing"), nullptr);
    EXPECT_EQ(findSliderFor("Menu.Volume"), &volume);
    play.gameObject().setActive(false);
    EXPECT_EQ(findButtonFor("Menu.Play"), nullptr);
    EXPECT_EQ(findButtonFor("Menu.Play", true), &hiddenPlay);
    play.gameObject().setActive(true);

    play.click();
    play.interactable = false;
    play.click();
    EXPECT_EQ(clicks, 1);
    fire.pointerUp();  // no press: no release
    fire.pointerDown();
    EXPECT_TRUE(fire.pressed());
    fire.pointerUp();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    volume.maxValue = 10;
    volume.setValue(4);
    volume.setValue(25);
    volume.setValue(-3);
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 0}));
}

// The limit counts characters, not bytes: "Zoë" is three characters but four bytes in UTF-8, so a
// cut after three bytes would split the last letter. The handler must hear the text as already
// cut.
TEST(Widgets, TextEntryCutsAtTheLimitInCharacters) {
    Engine engine;
    InputField& f = createObject("Name").addComponent<InputField>();
    std::string seen;
    f.onValueChanged.add("Profile.Name", [&](std::string s) { seen = s; });
    f.characterLimit = 3;
    f.setText("Zoë Quill");
    EXPECT_EQ(f.text, "Zoë");
    EXPECT_EQ(seen, "Zoë");
}

TEST(AudioVoices, ClipsEndByTimeUnlessLooping) {
    Engine engine(coretest::quarterSecondFrames());
    auto clip = std::make_shared<AudioClip>();
    clip->name = "shot";
    clip->sampleRate = 1000;
    clip->samples.assign(400, 0.0f);  // 0.4 s
    AudioSource& once = createObject("Gun").addComponent<AudioSource>();
    once.clip = clip;
    AudioSource& looped = createObject("Music").addComponent<AudioSource>();
    looped.clip = clip;
    looped.loop = true;
    once.play();
    looped.play();
    // A one-shot adds a voice beside the one from play() instead of replacing it, hence two voices
    // on this source.
    once.playOneShot(clip);
    EXPECT_EQ(once.voices().size(), 2u);
    // One frame plays 0.25 s of the 0.4 s clip, so it still sounds; the second reaches 0.5 s and
    // ends it, while the looping source carries on until stop().
    engine.frame();
    EXPECT_TRUE(once.isPlaying());
    engine.frame();
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    looped.stop();
    EXPECT_FALSE(looped.isPlaying());
    // The four entries are the two plays, the one-shot and the stop of "Music", in call order. A
    // clip that runs out by itself adds none. The assertion also guards the indexing below.
    ASSERT_EQ(Audio::history().size(), 4u);
    EXPECT_EQ(Audio::history()[2].kind, AudioEvent::Kind::OneShot);
    EXPECT_EQ(Audio::history()[3].source, "Music");
    Vibration::vibrate();
    EXPECT_EQ(Vibration::count(), 1);
}

TEST(RandomNumbers, SameSeedSameDrawsWithinTheirRanges) {
    Engine engine;  // the generator is the engine's
    // Integer and float draws alternate from one generator, so comparing two runs covers both
    // overloads and their order. The integer range leaves out its upper bound (-3 to 3 here),
    // while the float range may reach it.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            int n = Random::range(-3, 4);
            EXPECT_GE(n, -3);
            EXPECT_LT(n, 4);
            float f = Random::range(0.5f, 1.5f);
            EXPECT_GE(f, 0.5f);
            EXPECT_LE(f, 1.5f);
            out.push_back(float(n) + f);
        }
        return out;
    };
    Random::seed(42);
    auto a = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), a);
    Random::seed(43);
    EXPECT_NE(draw(), a);
    // An empty or reversed integer range yields its first argument.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST(Animators, ClipsMoveTheTreeLinearlyAndLoop) {
    Engine engine(coretest::quarterSecondFrames());
    GameObject& rig = createObject("Rig");
    GameObject& arm = createObject("Arm", &rig);
    Animator& anim = rig.addComponent<Animator>();
    // With no blending, the pose after a switch comes from the new clip alone, which makes the
    // exact angles below possible.
    anim.blend = 0;
    AnimClip sweep{"Sweep", 1, true, {}};
    // The track finds its target by the child's name under the rig. Turning 40 degrees in 1 s
    // gives 10 degrees for each quarter-second frame.
    sweep.tracks.push_back({"Arm", AnimTrack::Property::LocalEuler, {{0, {0, 0, 0}}, {1, {0, 40, 0}}}});
    AnimClip rest{"Rest", 1, false, {}};
    // The last key is at 0.5 s although the clip lasts 1 s: the first frame, at 0.25 s, is halfway
    // up at 0.5, and later frames keep the last key's value.
    rest.tracks.push_back({"Arm", AnimTrack::Property::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}});
    anim.clips = {rest, sweep};
    // The rule names the clip to play from the parameters, so the setBool below shows its effect
    // at the next frame.
    anim.rule = [](Animator& a) { return a.getBool("aiming") ? std::string("Sweep") : std::string("Rest"); };
    engine.frame();
    EXPECT_EQ(anim.currentClip(), "Rest");
    EXPECT_FLOAT_EQ(arm.transform().localPosition().y, 0.5f);
    engine.frame();
    engine.frame();
    EXPECT_FLOAT_EQ(arm.transform().localPosition().y, 1.0f);  // held at the end
    anim.setBool("aiming", true);
    engine.frame();
    EXPECT_EQ(anim.currentClip(), "Sweep");
    EXPECT_FLOAT_EQ(arm.transform().localEulerAngles().y, 10.0f);
    // Four more frames are exactly one clip length, so a looping clip is back at 10 degrees; one
    // that stopped would be held at 40.
    for (int i = 0; i < 4; ++i) engine.frame();
    EXPECT_FLOAT_EQ(arm.transform().localEulerAngles().y, 10.0f);  // looped round
    anim.setTrigger("shoot");
    EXPECT_TRUE(anim.consumeTrigger("shoot"));
    EXPECT_FALSE(anim.getTrigger("shoot"));
}

// A name is a parameter of each kind on its own; past the room made at the
// start, more of them still read back.
TEST(Animators, ParametersOfEachKindStandApart) {
    Engine engine;
    Animator& anim = createObject("Rig").addComponent<Animator>();
    anim.setBool("x", true);
    anim.setInteger("x", 7);
    EXPECT_FALSE(anim.getTrigger("x"));
    anim.setTrigger("x");
    // Clearing the bool must leave the integer and the trigger of the same name as they were.
    anim.setBool("x", false);
    EXPECT_FALSE(anim.getBool("x"));
    EXPECT_EQ(anim.getInteger("x"), 7);
    EXPECT_TRUE(anim.consumeTrigger("x"));
    // Consuming clears the trigger, so a second call finds nothing.
    EXPECT_FALSE(anim.consumeTrigger("x"));
    EXPECT_EQ(anim.getInteger("absent"), 0);
    EXPECT_FALSE(anim.consumeTrigger("absent"));
    // Values of i * 3 differ for each name, so a mix-up while the storage grows would show; the
    // last check confirms that an earlier parameter survived too.
    for (int i = 0; i < 40; ++i) anim.setInteger("n" + std::to_string(i), i * 3);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(anim.getInteger("n" + std::to_string(i)), i * 3);
    EXPECT_EQ(anim.getInteger("x"), 7);
}

TEST(Meshes, EveryShapeHasUnitNormalsAndValidTriangles) {
    for (auto mesh : {Mesh::box({1, 2, 3}), Mesh::sphere(0.5f), Mesh::cylinder(0.5f, 2), Mesh::capsule(0.3f, 2),
                      Mesh::plane(4, 4), Mesh::cone(0.5f, 1)}) {
        ASSERT_EQ(mesh->positions.size(), mesh->normals.size());
        ASSERT_FALSE(mesh->indices.empty());
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        for (uint32_t i : mesh->indices) EXPECT_LT(i, mesh->positions.size());
        for (Vec3 n : mesh->normals) EXPECT_NEAR(length(n), 1.0f, 1e-4f);
        // Triangles wind counter-clockwise seen from outside: their face normal
        // agrees with the vertex normals.
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
                 c = mesh->positions[mesh->indices[t + 2]];
            // For counter-clockwise corners this product points outward. Its length is twice the
            // triangle's area, so it is near zero when corners coincide and its direction then
            // means nothing.
            Vec3 face = cross(b - a, c - a);
            if (length(face) < 1e-7f) continue;  // a sliver at a pole
            EXPECT_GT(dot(face, mesh->normals[mesh->indices[t]]), 0.0f);
        }
    }
}

TEST(Cameras, TheShownCameraIsTheDeepestActiveOne) {
    Engine engine;
    Camera& main = createObject("Main").addComponent<Camera>();
    Camera& sight = createObject("Sight").addComponent<Camera>();
    // Both cameras still have the same depth here, so only the order of creation decides.
    EXPECT_EQ(Camera::shown(), &sight);  // tie: the later one
    main.depth = 1;
    EXPECT_EQ(Camera::shown(), &main);
    // An inactive camera is passed over even though its depth is the greatest.
    main.gameObject().setActive(false);
    EXPECT_EQ(Camera::shown(), &sight);
}

TEST(Particles, ABurstFliesUpInItsConeAndFadesOutAfterItsLifetime) {
    Engine engine(coretest::quarterSecondFrames());
    GameObject& o = createObject("Confetti");
    o.transform().setPosition({0, 2, 0});
    ParticleEffect& fx = o.addComponent<ParticleEffect>();  // plays on awake
    // The whole burst exists as soon as the component is added, before any frame has run.
    ASSERT_EQ(fx.particles().size(), size_t(fx.count));
    // The dot product of two unit vectors is the cosine of the angle between them, so lying within
    // the cone means a cosine of at least this one; the small margin allows for rounding.
    const float cosSpread = std::cos(fx.spreadDegrees * kDegToRad);
    for (auto& p : fx.particles()) EXPECT_GE(dot(normalize(p.velocity), Vec3::up()), cosSpread - 1e-4f);
    engine.frame();  // started; the first update moves them
    engine.frame();
    EXPECT_GT(fx.particles().front().position.y, 2.0f);
    // This makes eight frames, or 2 s, by which time the whole burst must have expired.
    for (int i = 0; i < 6; ++i) engine.frame();
    EXPECT_TRUE(fx.particles().empty());
}

TEST(AppServices, UrlsAreRecordedAndThePlatformIsDesktop) {
    Engine engine;
    EXPECT_EQ(App::platform(), RuntimePlatform::Desktop);
    App::openUrl("https://example.org/?page_id=1101");
    ASSERT_EQ(App::openedUrls().size(), 1u);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

}  // namespace

namespace {

// A shape is made once for each size: asked again with the same sizes it is
// the same mesh, and any size that differs (every one of its parameters)
// makes a mesh of its own, with that size.
TEST(Meshes, EachShapeIsMadeOnceForEachOfItsSizes) {
    using Make = std::function<std::shared_ptr<const Mesh>()>;
    // Each row pairs a shape with a variant that differs in a single size, so a parameter left out
    // of the lookup would fail under its own name.
    const struct {
        const char* name;
        Make same, other;
    } cases[] = {
        {"box x", [] { return Mesh::box({1, 2, 3}); }, [] { return Mesh::box({1.5f, 2, 3}); }},
        {"box y", [] { return Mesh::box({1, 2, 3}); }, [] { return Mesh::box({1, 2.5f, 3}); }},
        {"box z", [] { return Mesh::box({1, 2, 3}); }, [] { return Mesh::box({1, 2, 3.5f}); }},
        {"sphere radius", [] { return Mesh::sphere(0.5f, 8, 12); }, [] { return Mesh::sphere(0.7f, 8, 12); }},
        {"sphere rings", [] { return Mesh::sphere(0.5f, 8, 12); }, [] { return Mesh::sphere(0.5f, 6, 12); }},
        {"sphere segments", [] { return Mesh::sphere(0.5f, 8, 12); }, [] { return Mesh::sphere(0.5f, 8, 10); }},
        {"cylinder radius", [] { return Mesh::cylinder(0.5f, 2, 12); }, [] { return Mesh::cylinder(0.6f, 2, 12); }},
        {"cylinder height", [] { return Mesh::cylinder(0.5f, 2, 12); }, [] { return Mesh::cylinder(0.5f, 3, 12); }},
        {"cylinder segments", [] { return Mesh::cylinder(0.5f, 2, 12); }, [] { return Mesh::cylinder(0.5f, 2, 8); }},
        {"capsule", [] { return Mesh::capsule(0.5f, 2, 12); }, [] { return Mesh::capsule(0.5f, 2.5f, 12); }},
        {"plane", [] { return Mesh::plane(2, 3); }, [] { return Mesh::plane(2, 4); }},
        {"cone", [] { return Mesh::cone(0.5f, 1, 12); }, [] { return Mesh::cone(0.5f, 1, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holding all three pointers keeps the meshes alive during the comparison; otherwise a
        // freed mesh's address could be reused and look like a shared one.
        const auto a = c.same(), b = c.same(), other = c.other();
        EXPECT_EQ(a.get(), b.get());
        ASSERT_NE(a.get(), other.get());
        // Separate addresses are not enough: the vertices must differ too, which shows that the
        // changed size reached the geometry.
        EXPECT_TRUE(a->positions != other->positions);
    }
    // A cylinder and a cone of the same sizes are different shapes.
    EXPECT_NE(Mesh::cylinder(0.5f, 1, 12).get(), Mesh::cone(0.5f, 1, 12).get());
}

}  // namespace
