// Timed sequences and delayed calls on game time.
#include <gtest/gtest.h>

#include "core_probe.h"
#include "platform/Log.h"
#include "tests/TestSupport.h"

using namespace fh;
using coretest::journal;
using coretest::journalCount;
using coretest::journalHas;
using coretest::Probe;

namespace {

// Steps an engine by quarter-second frames and compares what sequences and delayed calls leave in
// the shared journal, or in the component's own counters. SetUp empties the journal because it
// outlives a test, while the Engine member is built anew for each one. Expected values are frame
// counts: game time per frame is 0.25 s times the time scale. Most tests start work on a
// component, run frames, then look at what has happened.
class Sequences : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Engine engine{coretest::quarterSecondFrames()};
    // Frames until `line` is in the journal (at most `limit`).
    int framesUntil(const std::string& line, int limit = 400) {
        // Runs a frame before looking, so a line that is already in the journal gives 1, not 0.
        // Callers clear the journal when an old line could match.
        for (int n = 1; n <= limit; ++n) {
            engine.frame();
            if (journalHas(line)) return n;
        }
        return -1;
    }
};

TEST_F(Sequences, FirstStepRunsAtOnce) {
    Probe& p = createObject("O").addComponent<Probe>();
    SequenceHandle h = p.run(p.steps(1.0f));
    EXPECT_TRUE(h);
    // No frame has run yet, so the first step must come from run() itself.
    EXPECT_EQ(journal(), (std::vector<std::string>{"O.awake", "O.s0"}));
}

struct ScaleCase {
    float scale;
    int frames;  // of 0.25 s until a 1 s wait ends
};

TEST_F(Sequences, WaitsStretchWithTheTimeScale) {
    // A 1 s wait takes 1 / (0.25 * scale) frames: at 0.5 a frame is worth 0.125 s, which makes 8,
    // and at 0.05 it is worth 0.0125 s, which makes 80.
    for (ScaleCase c : {ScaleCase{1, 4}, ScaleCase{0.5f, 8}, ScaleCase{2, 2}, ScaleCase{0.05f, 80}}) {
        // Without this the "O.s1" of the previous scale would end the next count after one frame.
        journal().clear();
        Time::setTimeScale(c.scale);
        Probe& p = createObject("O").addComponent<Probe>();
        p.run(p.steps(1.0f));
        EXPECT_EQ(framesUntil("O.s1"), c.frames) << "scale " << c.scale;
        EXPECT_EQ(framesUntil("O.s2"), 1) << "a frame wait is one frame";
        destroy(&p.gameObject());
    }
}

TEST_F(Sequences, WaitsFreezeAtTimeScaleZero) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.run(p.steps(0.5f));
    Time::setTimeScale(0);
    // Here -1 is the wanted answer: 100 frames pass and the wait never ends.
    EXPECT_EQ(framesUntil("O.s1", 100), -1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::setTimeScale(1);
    // The frozen frames counted for nothing, so the whole 0.5 s is still to run: two frames.
    EXPECT_EQ(framesUntil("O.s1"), 2);
}

TEST_F(Sequences, HidingStopsTheSequenceButNotTheDelayedCall) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.run(p.steps(1.0f));
    p.invoke("Tick", 2.0f);
    engine.frame();
    p.gameObject().setActive(false);
    // With the frame above this makes 21 frames, 5.25 s, well past both the 1 s wait and the 2 s
    // call.
    for (int i = 0; i < 20; ++i) engine.frame();
    EXPECT_FALSE(journalHas("O.s1"));
    EXPECT_EQ(p.ticks, 1);
    // A hidden object starts none.
    journal().clear();
    // Even with no wait to serve, run() gives back an empty handle and the first step leaves no
    // line.
    EXPECT_FALSE(p.run(p.steps(0)));
    EXPECT_TRUE(journal().empty());
}

TEST_F(Sequences, StopThroughTheHandleEndsItAndEmptiesTheHandle) {
    Probe& p = createObject("O").addComponent<Probe>();
    SequenceHandle h = p.run(p.steps(0.25f));
    p.stop(h);
    EXPECT_FALSE(h);
    // Four frames are 1 s, four times the wait, so a sequence still alive would have written
    // "O.s1".
    for (int i = 0; i < 4; ++i) engine.frame();
    EXPECT_FALSE(journalHas("O.s1"));
    EXPECT_EQ(engine.world().runningSequenceCount(), 0u);
}

TEST_F(Sequences, DestroyEndsSequencesAndDelayedCalls) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.run(p.steps(1.0f));
    p.invokeRepeating("Tick", 0.5f, 0.5f);
    destroy(&p.gameObject());
    // The counts are read after one more frame, so the test does not ask that destroy() clears
    // them on the spot.
    engine.frame();
    EXPECT_EQ(engine.world().runningSequenceCount(), 0u);
    EXPECT_EQ(engine.world().pendingInvokeCount(), 0u);
}

// A step that starts another sequence: the new one's first step runs at once,
// its later steps wait for the next walk.
class Chain : public Component {
    FH_COMPONENT(Chain)
public:
    Sequence outer() {
        co_await nextFrame();
        journal().push_back("outer");
        run(inner());
        journal().push_back("outer after run");
    }
    Sequence inner() {
        journal().push_back("inner 0");
        co_await nextFrame();
        journal().push_back("inner 1");
    }
};

TEST_F(Sequences, SequencesStartedDuringTheWalkWaitForTheNextOne) {
    Chain& c = createObject("C").addComponent<Chain>();
    c.run(c.outer());
    engine.frame();
    // The first frame resumes outer, and run() carries inner to its first co_await before it
    // returns, so "inner 0" lands between outer's two lines. "inner 1" must be absent although its
    // wait began during this same walk.
    EXPECT_EQ(journal(), (std::vector<std::string>{"outer", "inner 0", "outer after run"}));
    engine.frame();
    EXPECT_EQ(journal().back(), "inner 1");
}

TEST_F(Sequences, EveryDelayedCallIsItsOwnCall) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.invoke("Tick", 0.5f);
    p.invoke("Tick", 0.5f);
    engine.frame();
    EXPECT_EQ(p.ticks, 0);
    engine.frame();
    // Both calls fall due at 0.5 s, the second frame; asking twice for the same name does not
    // replace the first request.
    EXPECT_EQ(p.ticks, 2);
    for (int i = 0; i < 8; ++i) engine.frame();
    EXPECT_EQ(p.ticks, 2);
}

TEST_F(Sequences, RepeatingCallKeepsItsCadenceAndCancelStopsIt) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.invokeRepeating("Tick", 1.0f, 0.5f);
    for (int i = 0; i < 10; ++i) engine.frame();  // 2.5 s
    // The first call comes after the delay of 1 s, the others every 0.5 s. The times compare
    // exactly because quarters and halves have exact binary values.
    EXPECT_EQ(p.tickTimes, (std::vector<double>{1.0, 1.5, 2.0, 2.5}));
    p.cancelInvoke("Tick");
    for (int i = 0; i < 10; ++i) engine.frame();
    EXPECT_EQ(p.ticks, 4);
}

TEST_F(Sequences, RepeatingCallCatchesUpOnALongFrame) {
    Probe& p = createObject("O").addComponent<Probe>();
    p.invokeRepeating("Tick", 0.25f, 0.25f);
    Time::setTimeScale(4);  // one frame is 1 s of game time
    engine.frame();
    // Calls are due at 0.25, 0.5, 0.75 and 1.0 s, and a single frame has to make all four.
    EXPECT_EQ(p.ticks, 4);
}

TEST_F(Sequences, UnknownOperationIsLoggedAndNothingIsScheduled) {
    test_support::LogTap log;
    Probe& p = createObject("O").addComponent<Probe>();
    p.invoke("Nope", 1);
    p.invoke("Set", 1);  // takes an argument: not callable later
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The message must name both the component type and the operation asked for.
    EXPECT_NE(errors[0].find("Probe"), std::string::npos);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
    EXPECT_EQ(engine.world().pendingInvokeCount(), 0u);
}

class FixedCounter : public Component {
    FH_COMPONENT(FixedCounter)
public:
    int steps = 0;
    void fixedUpdate() override {
        ++steps;
        // Inside a fixed step deltaTime() reads as the step length, whatever the frame's own
        // length or the time scale.
        EXPECT_EQ(Time::deltaTime(), Time::kFixedStep);
    }
};

TEST_F(Sequences, PhysicsStepsFollowGameTimeAndFrameTimeIsCapped) {
    FixedCounter& f = createObject("F").addComponent<FixedCounter>();
    engine.frame();  // started here; its first steps come next frame
    EXPECT_EQ(f.steps, 0);
    for (int i = 0; i < 4; ++i) engine.frame();
    EXPECT_EQ(f.steps, 50);  // 1 s of game time in steps of 0.02 s
    Time::setTimeScale(2);
    engine.frame();
    // At scale 2 the frame is worth 0.5 s, which is 25 more steps of 0.02 s.
    EXPECT_EQ(f.steps, 75);
    Time::setTimeScale(0);
    engine.frame();
    EXPECT_EQ(f.steps, 75);

    engine.frame(1.0f);
    // A frame of 1 s is cut to a third of a second, even in unscaled time.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    Time::setTimeScale(500);
    // The time scale is clamped to 0 to 100 rather than refused.
    EXPECT_EQ(Time::timeScale(), 100.0f);
    Time::setTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
