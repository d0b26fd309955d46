// Slow motion and its recovery, the hold-breath ability and its cool-down, and
// the camera shake returning to rest.
#include <cmath>
#include <string>

#include "duel/UiManager_GamePlay.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "shooter/CamShake.h"
#include "shooter/playerController.h"
#include "shooter/timeManager.h"
#include "tests/game/test_shooter_support.h"

using namespace shooter_test;

namespace {

// Owns the shakes, as a weapon does.
class ShakeRunner : public fh::Component {
    FH_COMPONENT(ShakeRunner)
public:
    fh::Ref<CamShake> shake;
    // Runs the shake on this component, not on the camera that holds CamShake, so the sequence
    // goes on when the camera is destroyed. With an empty reference nothing starts.
    void go(float duration, float magnitude) {
        if (auto* s = shake.get()) run(s->Shake(duration, magnitude));
    }
};

// x and y lie outside the 0.1 jitter used below, so a shaken position cannot be mistaken for the
// rest position. z differs from 0 to show that a shake keeps it.
constexpr fh::Vec3 kRest{0.3f, 0.4f, -2};

class ShooterTimeTest : public SceneFixture {
protected:
    // Builds a new scene and points the members below at its objects, so pointers taken from an
    // earlier build must not be used afterwards. breathLength is the recovery length of the
    // hold-breath slow motion.
    void build(float breathLength = 2) {
        startScene([this, breathLength](fh::SceneBuilder& b) {
            auto& hubObj = b.create("Hub");
            hub = &hubObj.addComponent<UiManager_GamePlay>();
            breath = &b.create("BreathButton", &hubObj).addComponent<fh::Button>();
            hub->holdbreath_Button = breath;

            pc = &b.create("Player").addComponent<playerController>();
            tm = &b.create("TimeManager").addComponent<timeManager>();
            tm->breath_slowDownLength = breathLength;

            auto& rig = b.create("CamRig");
            rig.transform().setPosition({5, 1, 0});
            cam = &b.create("Cam", &rig);
            cam->transform().setLocalPosition(kRest);
            cam->addComponent<fh::Camera>();
            runner = &b.create("Weapon").addComponent<ShakeRunner>();
            runner->shake = &cam->addComponent<CamShake>();
        });
    }
    // The time scale is global and would carry over into the next test. A test that loops over
    // cases calls this itself and the framework calls it once more at the end, hence the check
    // that an engine exists.
    void TearDown() override {
        if (fh::Engine::exists()) fh::Time::setTimeScale(1);
        SceneFixture::TearDown();
    }
    bool canUseBreath() { return field<bool>(*tm, "canUseBreathAbility"); }
    bool breathUsing() { return field<bool>(*tm, "breathAbilityUsing"); }
    // Frames until the time scale is back at 1 (at most `limit`); returns how many ran.
    int framesUntilNormal(int limit) {
        int n = 0;
        // The exact comparison works because the recovery ends on exactly 1. The limit keeps the
        // loop finite if the scale stays elsewhere, as under a pause.
        while (fh::Time::timeScale() != 1.0f && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    UiManager_GamePlay* hub = nullptr;
    fh::Button* breath = nullptr;
    playerController* pc = nullptr;
    timeManager* tm = nullptr;
    fh::GameObject* cam = nullptr;
    ShakeRunner* runner = nullptr;
};

}  // namespace

TEST_F(ShooterTimeTest, ListsEveryFieldAndHandlerByName) {
    build();
    Fields f(*tm);
    for (const char* n : {"slowDownFactor", "slowDownLength", "breath_slowDownLength", "originalSlowdownLength",
                          "slowMotion", "breathHold_resetTimer", "breathAbilityUsing", "canUseBreathAbility",
                          "timer"})
        EXPECT_TRUE(f.hasField(n)) << n;
    EXPECT_TRUE(f.hasOp("doSlowMotion"));
    EXPECT_TRUE(f.hasOp("doSlowMotion_breath"));
}

TEST_F(ShooterTimeTest, SlowMotionRecoversToExactlyOneInRealTime) {
    build();
    frames(1);
    tm->doSlowMotion();
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), 0.05f);
    EXPECT_TRUE(tm->slowMotion);
    EXPECT_FALSE(breath->interactable);
    frames(1);
    // With a recovery length of 2 the scale rises by 1/2 per real second, so one frame adds 0.5/60
    // and gives about 0.0583. If the step were scaled by game time it would be twenty times
    // smaller at the start.
    EXPECT_NEAR(fh::Time::timeScale(), 0.05f + 0.5f / 60, 1e-5f);

    // 0.5 per real second: 1.9 s, about 114 frames.
    const int n = framesUntilNormal(200);
    // 1.9 s is 114 frames and one has already run, which leaves about 113. The margin takes up
    // rounding in the summed steps.
    EXPECT_GE(n, 111);
    EXPECT_LE(n, 115);
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_FALSE(tm->slowMotion);
    EXPECT_TRUE(breath->interactable);
}

TEST_F(ShooterTimeTest, HoldBreathSlowsTheLookThenCoolsDownInGameTime) {
    build(2);
    frames(1);
    tm->doSlowMotion_breath();
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), 0.05f);
    // The sensitivity stays at 2 beyond the slow motion itself and falls back to 1 when the
    // cool-down ends.
    EXPECT_EQ(pc->mouseSenstivity, 2);
    EXPECT_TRUE(breathUsing());
    EXPECT_FALSE(canUseBreath());
    EXPECT_FALSE(breath->interactable);

    tm->doSlowMotion();  // ignored while holding breath
    EXPECT_FALSE(tm->slowMotion);

    framesUntilNormal(200);
    // The scale reaches 1 first. One more frame is allowed for the breath flag and the borrowed
    // recovery length to be put back.
    frames(1);
    EXPECT_FALSE(breathUsing());
    EXPECT_EQ(tm->slowDownLength, 2);
    EXPECT_FALSE(breath->interactable);  // the cool-down gives it back

    tm->doSlowMotion_breath();  // ignored during the cool-down
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_EQ(pc->mouseSenstivity, 2);

    // About 1 s of game time passed in the 1.9 s of recovery: the cool-down ends near 10.9 s.
    seconds(10.6f - 1.95f);
    EXPECT_FALSE(canUseBreath());
    EXPECT_EQ(pc->mouseSenstivity, 2);
    seconds(0.5f);
    EXPECT_TRUE(canUseBreath());
    EXPECT_EQ(pc->mouseSenstivity, 1);
    EXPECT_TRUE(breath->interactable);
    EXPECT_EQ(field<float>(*tm, "timer"), 0);
}

TEST_F(ShooterTimeTest, BreathRecoveryUsesItsOwnLength) {
    // A length of 4 differs from the plain length of 2, so the test can tell which one drives the
    // recovery. 3.8 s at 60 frames per second is 228 frames.
    build(4);
    frames(1);
    tm->doSlowMotion_breath();
    EXPECT_EQ(tm->slowDownLength, 4);
    const int n = framesUntilNormal(400);  // 0.95 / 0.25 per second: 3.8 s
    EXPECT_GE(n, 225);
    EXPECT_LE(n, 230);
    frames(1);
    EXPECT_EQ(tm->slowDownLength, 2);
}

TEST_F(ShooterTimeTest, PlainSlowMotionEndingInTheCoolDownGivesBackAButtonThatDoesNothing) {
    build();
    frames(1);
    tm->doSlowMotion_breath();
    framesUntilNormal(200);
    frames(1);
    // Plain slow motion is refused while the breath is held but accepted during the cool-down that
    // follows.
    tm->doSlowMotion();
    EXPECT_TRUE(tm->slowMotion);
    framesUntilNormal(200);
    // The button and canUseBreathAbility are separate states: the end of the plain slow motion
    // turns the button on, while the ability still waits for its cool-down. doSlowMotion_breath
    // goes by the ability, so the call below leaves the scale at 1.
    EXPECT_TRUE(breath->interactable);
    EXPECT_FALSE(canUseBreath());
    tm->doSlowMotion_breath();
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_EQ(pc->mouseSenstivity, 2);
}

struct OverrideCase {
    const char* name;
    float writtenScale;
    bool breath;  // the hold-breath slow motion, else the plain one
};

// Fault mended: a pause used to be undone by the recovery, the game running
// again under the pause panel. Now a pause, like a resume, ends the recovery
// at the next frame and holds; a resume after it gives normal speed.
TEST_F(ShooterTimeTest, APauseOrAResumeDuringRecoveryEndsItAndThePauseHolds) {
    const OverrideCase cases[] = {
        {"pause", 0, false},
        {"resume", 1, false},
        {"pauseBreath", 0, true},
        {"resumeBreath", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        frames(1);
        if (c.breath)
            tm->doSlowMotion_breath();
        else
            tm->doSlowMotion();
        frames(10);
        // After ten frames the recovery stands near 0.05 + 10 * 0.5/60 = 0.13, so both 0 and 1
        // differ clearly from the value it last wrote.
        fh::Time::setTimeScale(c.writtenScale);
        frames(1);
        EXPECT_FALSE(tm->slowMotion);
        EXPECT_FALSE(breathUsing());
        EXPECT_EQ(tm->slowDownLength, field<float>(*tm, "originalSlowdownLength"));
        // Longer than the 114 frames of a full recovery with length 2, so a recovery still running
        // would have changed the written scale by now.
        frames(200);
        EXPECT_EQ(fh::Time::timeScale(), c.writtenScale) << "the written scale holds";
        fh::Time::setTimeScale(1);
        frames(5);
        EXPECT_EQ(fh::Time::timeScale(), 1.0f);
        TearDown();
    }
}

TEST_F(ShooterTimeTest, ARecoveryOfNoLengthEndsAtOnce) {
    build();
    // A length of zero has no finite rate of 1/length. The recovery must still land on exactly 1
    // within one frame.
    tm->slowDownLength = 0;
    frames(1);
    tm->doSlowMotion();
    frames(1);
    EXPECT_EQ(fh::Time::timeScale(), 1.0f);
    EXPECT_FALSE(tm->slowMotion);
}

TEST_F(ShooterTimeTest, ASecondTimeManagerRemovesItself) {
    build();
    auto* extra = &fh::createObject("ExtraTime");
    extra->addComponent<timeManager>();
    // The frame lets the second manager remove itself. The instance must still be the first one,
    // which the hub and the tests hold.
    frames(1);
    EXPECT_EQ(timeManager::instance.get(), tm);
    EXPECT_EQ(engine().world().componentsOfClass("timeManager").size(), 1u);
}

TEST_F(ShooterTimeTest, ShakeJittersAroundTheParentOriginAndReturnsToRest) {
    build();
    frames(1);
    runner->go(0.2f, 0.1f);
    bool moved = false;
    // The first pass looks before a frame has run, so go itself must have placed the first jitter.
    // The loop covers 11/60 = 0.183 s of the 0.2 s shake, and the two frames after it pass the
    // end.
    for (int i = 0; i < 11; ++i) {
        const fh::Vec3 p = cam->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 0.1f);
        EXPECT_LE(std::fabs(p.y), 0.1f);
        EXPECT_EQ(p.z, kRest.z);
        moved = moved || !(p == kRest);
        frames(1);
    }
    EXPECT_TRUE(moved);
    frames(2);
    EXPECT_EQ(cam->transform().localPosition(), kRest);
}

TEST_F(ShooterTimeTest, ShakeOfNoLengthPutsTheCameraBackAtOnce) {
    build();
    frames(1);
    runner->go(0, 0.5f);
    EXPECT_EQ(cam->transform().localPosition(), kRest);
    runner->go(-1, 0.5f);
    EXPECT_EQ(cam->transform().localPosition(), kRest);
}

TEST_F(ShooterTimeTest, ShakeRunsOnGameTime) {
    build();
    frames(1);
    fh::Time::setTimeScale(0.05f);
    runner->go(0.2f, 0.1f);  // close to 4 s of real time
    // At a scale of 0.05 these 3.5 s are 0.175 s of game time, still inside the shake. With the
    // next 0.7 s it comes to 0.21 s, past its 0.2 s.
    seconds(3.5f);
    EXPECT_FALSE(cam->transform().localPosition() == kRest);
    seconds(0.7f);
    EXPECT_EQ(cam->transform().localPosition(), kRest);
}

TEST_F(ShooterTimeTest, OverlappingShakesLeaveTheLaterOnesStartingPoint) {
    build();
    frames(1);
    runner->go(0.2f, 0.1f);
    frames(3);
    const fh::Vec3 inside = cam->transform().localPosition();
    // The second shake takes the jittered position as its starting point. The first ends earlier
    // and restores the rest position, but the second goes on and restores its own start last.
    runner->go(0.2f, 0.1f);
    seconds(0.5f);
    EXPECT_EQ(cam->transform().localPosition(), inside);
}

TEST_F(ShooterTimeTest, ShakeOutlivingItsCameraDoesNoHarm) {
    build();
    frames(1);
    runner->go(1, 0.1f);
    frames(3);
    // The sequence lives on the weapon object and outlasts the camera. The 70 frames are about
    // 1.17 s, so the 1 s shake runs through its end with its target gone.
    fh::destroy(cam);
    frames(70);
    EXPECT_EQ(engine().world().componentsOfClass("CamShake").size(), 0u);
}
