// Cutaways: while one plays the world's time is held (no clock, step, frame
// call, sequence, delayed call or physics moves), it is drawn from the
// reel's own frames, and the world goes on where it stood when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core_probe.h"
#include "platform/Cutaway.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Still.h"

using namespace fh;
using coretest::journal;
using coretest::journalCount;
using coretest::Probe;

namespace {

// A reel of `seconds` that notes each frame it is asked for.
class CountingReel : public CutawayReel {
public:
    explicit CountingReel(float seconds) : seconds_(seconds) {}
    float length() const override { return seconds_; }
    void frame(float t, CutawayFrame& out) const override {
        asked.push_back(t);
        out.backdrop = &backdrop;
        out.view.position = {0, 2, -5};
    }
    const CutawayOverlay& overlay() const override { return overlay_; }
    mutable std::vector<float> asked;
    Still backdrop;

private:
    float seconds_;
    CutawayOverlay overlay_;
};

EngineConfig withCutaways(bool on) {
    EngineConfig c;
    c.fixedFrameTime = 0.25f;
    c.cutaways = on;
    return c;
}

// What the world's clocks and walks have done.
struct WorldMarks {
    double time, unscaled;
    int frames, updates, ticks;
    float height;
    bool operator==(const WorldMarks&) const = default;
};

// A component with a repeating call and a sequence, and a falling body.
struct World3 {
    Probe* probe = nullptr;
    GameObject* ball = nullptr;
    World3() {
        journal().clear();
        probe = &createObject("O").addComponent<Probe>();
        probe->invokeRepeating("Tick", 0.25f, 0.25f);
        probe->run(probe->steps(1.0f));
        ball = &createObject("Ball");
        ball->transform().setPosition({0, 10, 0});
        ball->addComponent<SphereCollider>().radius = 0.1f;
        ball->addComponent<Rigidbody>();
    }
    WorldMarks marks() const {
        return {Time::time(), Time::unscaledTime(), Time::frameCount(), journalCount("O.update"), probe->ticks,
                ball->transform().position().y};
    }
};

TEST(Cutaways, HoldTheWorldAndGoOnWhereItStood) {
    WorldMarks plain{};
    {
        Engine e(withCutaways(false));
        World3 w;
        for (int i = 0; i < 4; ++i) e.frame();
        plain = w.marks();
    }
    Engine e(withCutaways(true));
    World3 w;
    for (int i = 0; i < 3; ++i) e.frame();
    auto reel = std::make_shared<CountingReel>(1.0f);
    ASSERT_TRUE(Cutaway::play(reel));
    EXPECT_EQ(Cutaway::started(), 1);
    ASSERT_NE(Cutaway::frame(), nullptr);
    EXPECT_EQ(Cutaway::frame()->backdrop, &reel->backdrop);
    const WorldMarks held = w.marks();
    // 1 s of real frames of 0.25 s: three held frames, and the fourth, in
    // which the reel ends, is the world's next.
    for (int i = 0; i < 3; ++i) {
        e.frame();
        EXPECT_TRUE(Cutaway::playing());
        EXPECT_EQ(w.marks(), held) << "held frame " << i;
    }
    EXPECT_EQ(reel->asked, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
    e.frame();
    EXPECT_FALSE(Cutaway::playing());
    EXPECT_EQ(Cutaway::frame(), nullptr);
    // The world after four frames of its own, as without the cutaway.
    EXPECT_EQ(w.marks(), plain);
    EXPECT_GT(plain.ticks, 0);
    EXPECT_LT(plain.height, 10);
}

TEST(Cutaways, ASkipLetsTheWorldGoOnInThatFrame) {
    Engine e(withCutaways(true));
    World3 w;
    e.frame();
    ASSERT_TRUE(Cutaway::play(std::make_shared<CountingReel>(4.0f)));
    e.frame();
    EXPECT_FLOAT_EQ(Cutaway::elapsed(), 0.25f);
    const WorldMarks held = w.marks();
    Cutaway::skip();
    EXPECT_FALSE(Cutaway::playing());
    e.frame();
    EXPECT_EQ(Time::frameCount(), held.frames + 1);
    EXPECT_DOUBLE_EQ(Time::time(), held.time + 0.25);
    EXPECT_EQ(Cutaway::elapsed(), 0);
}

struct Refusal {
    const char* why;
    bool enabled;
    float length;
    bool onePlaying;
};

TEST(CutawayRefusals, NothingPlaysWhenOffWithoutALengthOrOverAnother) {
    for (const Refusal& c : {Refusal{"cutaways off", false, 1, false}, Refusal{"no length", true, 0, false},
                             Refusal{"a length that is not a number", true, std::nanf(""), false},
                             Refusal{"one already playing", true, 1, true}}) {
        Engine e(withCutaways(c.enabled));
        if (c.onePlaying) {
            ASSERT_TRUE(Cutaway::play(std::make_shared<CountingReel>(1)));
        }
        EXPECT_FALSE(Cutaway::play(std::make_shared<CountingReel>(c.length))) << c.why;
        EXPECT_EQ(Cutaway::started(), c.onePlaying ? 1 : 0) << c.why;
        EXPECT_FALSE(Cutaway::play(nullptr)) << c.why;
    }
    EXPECT_FALSE(Cutaway::playing()) << "no engine, no cutaway";
    // The setting turned off in the run: refused; turned on: played.
    Engine e(withCutaways(true));
    Cutaway::setEnabled(false);
    EXPECT_FALSE(Cutaway::play(std::make_shared<CountingReel>(1)));
    Cutaway::setEnabled(true);
    EXPECT_TRUE(Cutaway::play(std::make_shared<CountingReel>(1)));
}

TEST(Stills, KeepWhatIsShownAndBlendOneLookBetweenTwoMoments) {
    Engine e;
    GameObject& root = createObject("Root");
    GameObject& shownPart = createObject("Shown", &root);
    shownPart.addComponent<MeshRenderer>().mesh = Mesh::box({1, 1, 1});
    GameObject& hidden = createObject("Hidden", &root);
    hidden.addComponent<MeshRenderer>().mesh = Mesh::box({1, 1, 1});
    hidden.setActive(false);
    GameObject& left = createObject("LeftOut", &root);
    left.addComponent<MeshRenderer>().mesh = Mesh::box({1, 1, 1});

    Still a;
    a.add(root, [&](const GameObject& o) { return &o == &left; });
    ASSERT_EQ(a.shapes.size(), 1u);
    EXPECT_EQ(a.shapes[0].model[13], 0);
    shownPart.transform().setPosition({0, 2, 0});
    Still b;
    b.add(root, [&](const GameObject& o) { return &o == &left; });
    Still mid;
    Still::between(a, b, 0.25f, mid);
    ASSERT_EQ(mid.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(mid.shapes[0].model[13], 0.5f);
    // A still outlives what it shows.
    destroy(&root);
    e.frame();
    EXPECT_EQ(a.shapes[0].mesh->indices.empty(), false);
    // Two stills of different things: the nearer one.
    Still other;
    Still::between(a, other, 0.75f, mid);
    EXPECT_EQ(mid.shapes.size(), 1u);
}

}  // namespace
