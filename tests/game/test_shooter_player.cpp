// The player controller: the look within its cone from the two axes, drags,
// the ground snap and the switch between third person and the sight.
#include <functional>
#include <string>
#include <vector>

#include "duel/UiManager_GamePlay.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "shooter/playerController.h"
#include "tests/game/test_shooter_support.h"

using namespace shooter_test;

namespace {

// Options for build(); a test names just the ones it changes, as in build({.ground = false}), and
// the rest keep the usual rig: a floor tagged "Ground" and one controller.
struct RigSetup {
    bool ground = true;
    const char* groundTag = "Ground";
    bool secondController = false;
};

class ShooterPlayerTest : public SceneFixture {
protected:
    // Registers and starts the fixture scene without running a frame, so a test can still set
    // fields such as mouseSenstivity before the first step. The options are captured by value
    // because the builder function is handed over to the scene registry. Each call points hub,
    // rig, pc, anim and feet at the new scene's objects.
    void build(RigSetup s = {}) {
        startScene([this, s](fh::SceneBuilder& b) {
            auto& hubObj = b.create("Hub");
            hub = &hubObj.addComponent<UiManager_GamePlay>();
            auto object = [&b](const char* name) { return b.create(name).ref(); };
            hub->Tps_Controller = object("Tps_Controller");
            hub->Tps_Cam = object("Tps_Cam");
            hub->Fps_Controller = object("Fps_Controller");
            hub->Fps_Cam = object("Fps_Cam");
            hub->gamePlayPanel_Ai = object("gamePlayPanel_Ai");
            hub->Arrowbtn = object("Arrowbtn");
            hub->fire_Button = &b.create("FireButton", &hubObj).addComponent<fh::Button>();
            hub->holdbreath_Button = &b.create("BreathButton", &hubObj).addComponent<fh::Button>();

            if (s.ground) {
                auto& ground = b.create("Floor");
                ground.tag = s.groundTag;
                // The box is 1 high and centred on the origin of its object, so it spans y -2.5 to
                // -1.5, and it reaches 5 units each way in x and z, well past the feet at (0.5,
                // 0.3).
                ground.transform().setPosition({0, -2, 0});
                ground.addComponent<fh::BoxCollider>().size = {10, 1, 10};
            }

            rig = &b.create("Player");
            pc = &rig->addComponent<playerController>();
            // Scales drags: a touch delta of 10 moves the rig by 10 * 0.01 = 0.1 units.
            pc->SpeedModifier = 0.01f;
            anim = &rig->addComponent<fh::Animator>();
            pc->anim_Player = anim;
            // The feet must stay the rig's first child, since that is the child the controller
            // puts on the ground. The rig stands at the origin, so this local position is also the
            // world position, and 0.25 is the height the feet keep when no ground is found.
            feet = &b.create("Feet", rig);
            feet->transform().setLocalPosition({0.5f, 0.25f, 0.3f});

            // Created after the rig, so that the rig's controller is the first to claim
            // playerController::instance.
            if (s.secondController) {
                second = &b.create("SecondPlayer");
                second->addComponent<playerController>();
            }
        });
    }
    // Tests that loop over cases call this at the end of each case, and gtest calls it once more
    // after the body, so it has to cope with there being no engine. The axes and touches go back
    // to rest so that one case's input does not steer the next.
    void TearDown() override {
        if (fh::Engine::exists()) {
            fh::Input::setAxis("Horizontal", 0);
            fh::Input::setAxis("Vertical", 0);
            fh::Input::setTouches({});
        }
        SceneFixture::TearDown();
    }
    // Looks the value up by the name the component lists in describe(). An unlisted name throws,
    // and so does a listed one of another type, so renaming the field breaks these helpers at run
    // time, not at compile time.
    float pitch() { return field<float>(*pc, "X_Axis"); }
    float yaw() { return field<float>(*pc, "Y_Axis"); }
    bool isFPS() { return field<bool>(*pc, "isFPS"); }
    // An unset reference counts as hidden, so EXPECT_FALSE(shown(...)) alone does not prove that
    // the object exists.
    static bool shown(const fh::Ref<fh::GameObject>& o) { return o.get() && o.get()->activeInHierarchy(); }
    bool breathShown() { return hub->holdbreath_Button.get()->gameObject().activeInHierarchy(); }
    bool fireOn() { return hub->fire_Button.get()->interactable; }

    // These point into the running scene, which owns the objects; do not use them after TearDown()
    // until build() has run again.
    UiManager_GamePlay* hub = nullptr;
    fh::GameObject* rig = nullptr;
    fh::GameObject* feet = nullptr;
    fh::GameObject* second = nullptr;
    playerController* pc = nullptr;
    fh::Animator* anim = nullptr;
};

}  // namespace

TEST_F(ShooterPlayerTest, ListsEveryFieldAndOperationByName) {
    build();
    Fields f(*pc);
    for (const char* n : {"canMove", "mouseSenstivity", "X_Axis", "Y_Axis", "anim_Player", "SpeedModifier", "isFPS"})
        EXPECT_TRUE(f.hasField(n)) << n;
    for (const char* n : {"Aim", "startTPS", "startFPS"}) EXPECT_TRUE(f.hasOp(n)) << n;
}

// Each frame adds horizontal / sensitivity to the yaw and subtracts vertical / sensitivity from
// the pitch, then limits yaw to 10 and pitch to 15 degrees either way. With {2, -1, 1} over 40
// frames both sums would reach -20, so the look stops at pitch -15 and yaw -10. With {0.5, 0.5, 0}
// over 4 frames the yaw is 4 * 0.5 / 0.5 = 4.
struct LookCase {
    float sensitivity, horizontal, vertical;
    int frameCount;
    float wantPitch, wantYaw;
};

TEST_F(ShooterPlayerTest, AxesTurnTheLookWithinItsCone) {
    const LookCase cases[] = {
        {1, 1, 0, 5, 0, 5},      {1, 1, 0, 10, 0, 10},     {1, 1, 0, 30, 0, 10},  // yaw limit after 10 frames
        {1, 0, 1, 15, -15, 0},   {1, 0, -1, 40, 15, 0},    // pitch limit after 15 frames
        {2, 1, 0, 10, 0, 5},     {2, -1, 1, 40, -15, -10},  // a larger divisor turns slower
        {0.5f, 0.5f, 0, 4, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sensitivity) + " " + std::to_string(c.horizontal) + " " +
                     std::to_string(c.vertical) + " x" + std::to_string(c.frameCount));
        build();
        pc->mouseSenstivity = c.sensitivity;
        fh::Input::setAxis("Horizontal", c.horizontal);
        fh::Input::setAxis("Vertical", c.vertical);
        frames(c.frameCount);
        EXPECT_NEAR(pitch(), c.wantPitch, 1e-4f);
        EXPECT_NEAR(yaw(), c.wantYaw, 1e-4f);
        // build() leaves cameraBase unset; after the frames it must be the sight's camera, even
        // though the rig is still in third person.
        auto* look = hub->cameraBase.get();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look, hub->Fps_Cam.get());
        // Comparing directions checks that the angles really reach the camera, not just that the
        // fields hold them.
        const fh::Vec3 want = fh::Quat::euler(c.wantPitch, c.wantYaw, 0) * fh::Vec3::forward();
        EXPECT_TRUE(near(look->transform().forward(), want));
        TearDown();
    }
}

TEST_F(ShooterPlayerTest, ATurnedLookMovesTheViewTowardsTheAxis) {
    build();
    fh::Input::setAxis("Horizontal", 1);
    fh::Input::setAxis("Vertical", 1);
    // Five frames give about 5 degrees on each axis, and sin(5°) is about 0.087, so 0.05 tests the
    // sign with some margin.
    frames(5);
    const fh::Vec3 f = hub->cameraBase.get()->transform().forward();
    EXPECT_GT(f.x, 0.05f);  // positive yaw turns right
    EXPECT_GT(f.y, 0.05f);  // "Vertical" up lifts the view
}

// A Moved touch shifts the rig in x and y by delta * SpeedModifier, so {-20, 5} gives {-0.2,
// 0.05}, and z stays. A Stationary touch moves nothing, even when it carries a delta.
struct TouchCase {
    const char* name;
    fh::TouchPhase phase;
    fh::Vec2 delta;
    fh::Vec3 wantMove;
};

TEST_F(ShooterPlayerTest, DragsMoveTheRigAndTouchesNeverTurnTheView) {
    const TouchCase cases[] = {
        {"drag right", fh::TouchPhase::Moved, {10, 0}, {0.1f, 0, 0}},
        {"drag up-left", fh::TouchPhase::Moved, {-20, 5}, {-0.2f, 0.05f, 0}},
        {"held still", fh::TouchPhase::Stationary, {10, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({.ground = false});
        frames(1);
        const fh::Vec3 before = rig->transform().position();
        // Set together with the touch, so the only frame with a live axis is also one with a
        // finger down; a yaw of 1 would show that the axis got through.
        fh::Input::setAxis("Horizontal", 1);
        fh::Input::setTouches({fh::Touch{0, c.phase, {300, 300}, c.delta}});
        frames(1);
        fh::Input::setTouches({});
        EXPECT_TRUE(near(rig->transform().position(), before + c.wantMove));
        EXPECT_EQ(yaw(), 0);  // the axes are ignored while a finger is down
        TearDown();
    }
}

struct GroundCase {
    const char* name;
    bool ground;
    const char* tag;
    float wantFeetY;
};

TEST_F(ShooterPlayerTest, FirstChildStandsAtTheGroundObjectsHeight) {
    const GroundCase cases[] = {
        {"ground", true, "Ground", -2},  // the object's origin, not the top face at -1.5
        {"other tag", true, "Untagged", 0.25f},
        {"nothing below", false, "Ground", 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({.ground = c.ground, .groundTag = c.tag});
        frames(2);
        // The snap replaces the height alone: x and z must stay as build() set them.
        EXPECT_TRUE(near(feet->transform().position(), {0.5f, c.wantFeetY, 0.3f}));
        TearDown();
    }
}

// A still look and still feet are not set again each frame; anything that
// moves the view, the feet or the ground between frames is still answered at
// the next frame, as if they were.
struct StillCase {
    const char* name;
    // Runs between two frames, once the look and feet have settled; the single frame after it has
    // to put everything right.
    std::function<void(UiManager_GamePlay& hub, fh::GameObject& feet, fh::GameObject& ground)> disturb;
    float wantFeetY;
};

TEST_F(ShooterPlayerTest, AStillLookAndStillFeetFollowEveryDisturbance) {
    const StillCase cases[] = {
        {"view turned by someone else",
         [](UiManager_GamePlay& h, fh::GameObject&, fh::GameObject&) {
             // Leaves the controller's own angles untouched, so the next frame must notice that
             // the camera no longer matches them.
             h.cameraBase.get()->transform().setRotation(fh::Quat::euler(40, 40, 0));
         },
         -2},
        {"view's new parent turned",
         [](UiManager_GamePlay& h, fh::GameObject&, fh::GameObject& g) {
             h.cameraBase.get()->setParent(&g, true);
             // Turning the parent changes the view's world direction but not its local rotation,
             // so comparing local values alone would miss it.
             g.transform().setLocalEulerAngles({0, 30, 0});
         },
         -2},
        {"view switched", [](UiManager_GamePlay& h, fh::GameObject&, fh::GameObject&) { h.cameraBase = h.Tps_Cam; },
         -2},
        {"feet lifted",
         [](UiManager_GamePlay&, fh::GameObject& f, fh::GameObject&) { f.transform().setLocalPosition({0.5f, 3, 0.3f}); },
         -2},
        {"ground lowered",
         [](UiManager_GamePlay&, fh::GameObject&, fh::GameObject& g) { g.transform().setPosition({0, -2.5f, 0}); },
         -2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        fh::Input::setAxis("Horizontal", 1);
        // Brings the yaw to 4, inside the limit of 10, so the look to be restored differs from
        // that of an unturned camera.
        frames(4);
        fh::Input::setAxis("Horizontal", 0);
        frames(3);  // still from here on
        fh::GameObject* ground = nullptr;
        for (auto* o : fh::findAllWithTag("Ground")) ground = o;
        ASSERT_NE(ground, nullptr);
        c.disturb(*hub, *feet, *ground);
        frames(1);
        auto* look = hub->cameraBase.get();
        // Built from the current angles, which the disturbances do not touch; the camera has to
        // follow the fields, not the other way round.
        const fh::Vec3 want = fh::Quat::euler(pitch(), yaw(), 0) * fh::Vec3::forward();
        EXPECT_TRUE(near(look->transform().forward(), want));
        EXPECT_NEAR(feet->transform().position().y, c.wantFeetY, 1e-4f);
        TearDown();
    }
}

TEST_F(ShooterPlayerTest, StoppedControllerNeitherTurnsNorMoves) {
    build();
    fh::Input::setAxis("Horizontal", 1);
    frames(3);
    // Three frames have brought the yaw to exactly 3. From here neither the held axis nor the
    // drag, which would otherwise move the rig by 50 * 0.01 = 0.5, may have any effect.
    pc->canMove = false;
    const fh::Vec3 look = hub->cameraBase.get()->transform().forward();
    frames(5);
    fh::Input::setTouches({fh::Touch{0, fh::TouchPhase::Moved, {1, 1}, {50, 50}}});
    frames(1);
    EXPECT_EQ(yaw(), 3);
    EXPECT_TRUE(near(hub->cameraBase.get()->transform().forward(), look));
    EXPECT_TRUE(near(rig->transform().position(), {0, 0, 0}));
}

TEST_F(ShooterPlayerTest, AimSwitchesIntoTheSightAndBack) {
    build();
    frames(1);
    EXPECT_FALSE(shown(hub->gamePlayPanel_Ai));
    EXPECT_FALSE(fireOn());
    EXPECT_FALSE(breathShown());

    hub->AimButton();
    EXPECT_TRUE(anim->getBool("Aim"));
    EXPECT_FALSE(shown(hub->Arrowbtn));
    // The two waits bracket the delay of the switch: the animator flag and the arrow button change
    // within the press, but the view is still third person at 0.45 s and in the sight by 0.55 s.
    seconds(0.45f);
    EXPECT_FALSE(isFPS());
    EXPECT_TRUE(shown(hub->Tps_Cam));
    seconds(0.1f);
    EXPECT_TRUE(isFPS());
    EXPECT_TRUE(shown(hub->Fps_Cam));
    EXPECT_TRUE(shown(hub->Fps_Controller));
    EXPECT_FALSE(shown(hub->Tps_Cam));
    EXPECT_FALSE(shown(hub->Tps_Controller));
    EXPECT_TRUE(fireOn());
    EXPECT_TRUE(breathShown());
    EXPECT_EQ(hub->cameraBase.get(), hub->Fps_Cam.get());

    // Going back is not delayed: cameras and controllers swap within the call, while isFPS, the
    // animator flag and the buttons follow as the sequence finishes.
    pc->Aim();
    EXPECT_TRUE(shown(hub->Tps_Cam));
    EXPECT_TRUE(shown(hub->Tps_Controller));
    EXPECT_FALSE(shown(hub->Fps_Cam));
    EXPECT_FALSE(shown(hub->Fps_Controller));
    EXPECT_TRUE(fireOn());  // until the end of the step
    frames(2);
    EXPECT_FALSE(isFPS());
    EXPECT_FALSE(anim->getBool("Aim"));
    EXPECT_FALSE(fireOn());
    EXPECT_FALSE(breathShown());
}

TEST_F(ShooterPlayerTest, TheSequenceThatEndsLastDecidesTheView) {
    build();
    frames(1);
    pc->Aim();
    seconds(0.2f);
    // isFPS turns true only when the sequence ends, so a press 0.2 s into the wait starts the
    // sight sequence again instead of going back. By 0.8 s both have ended, and the view must be
    // the sight.
    pc->Aim();  // still third person: a second startFPS
    seconds(0.6f);
    EXPECT_TRUE(isFPS());
    EXPECT_TRUE(shown(hub->Fps_Cam));

    // The hand-over sends the view back while a sight sequence still waits.
    pc->Aim();
    // Lets the return to third person finish, so that the next Aim() starts a sight sequence and
    // not another return.
    frames(2);
    pc->Aim();
    seconds(0.1f);
    pc->canMove = false;
    // The sight sequence is only 0.1 s into its wait. startTPS() wins for now but does not cancel
    // it, and neither does canMove = false, so 0.5 s later the waiting sequence ends and takes the
    // view back to the sight.
    pc->run(pc->startTPS());
    frames(2);
    EXPECT_FALSE(isFPS());
    seconds(0.5f);
    EXPECT_TRUE(isFPS());
    EXPECT_TRUE(shown(hub->Fps_Cam));
}

TEST_F(ShooterPlayerTest, ASecondControllerRemovesItself) {
    build({.secondController = true});
    // The instance is already claimed while the scene is built, before any frame, and the later
    // controller must not replace it.
    EXPECT_EQ(playerController::instance.get(), pc);
    frames(1);
    EXPECT_EQ(playerController::instance.get(), pc);
    EXPECT_TRUE(engine().world().componentsOfClass("playerController").size() == 1u);
}
