// The player's body and view in a duel: third-person view or first-person
// sight, the look within a small cone from the two input axes, sideways and
// up/down drags of the rig, and the rig's first child kept on the ground.
//
// Reads through UiManager_GamePlay::instance: cameraBase, Fps_Cam,
// Fps_Controller, Tps_Cam, Tps_Controller, fire_Button, holdbreath_Button,
// gamePlayPanel_Ai.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

class playerController : public fh::Component {
    FH_COMPONENT(playerController)
public:
    // Registered at creation; a second copy destroys its own scene object.
    static fh::Live<playerController> instance;

    bool canMove = true;        // cleared by the turn controllers at the hand-over
    float mouseSenstivity = 1;  // divisor of the axis look input

private:
    float X_Axis = 0;  // pitch, -15..15
    float Y_Axis = 0;  // yaw, -10..10

public:
    fh::Ref<fh::Animator> anim_Player;

private:
    std::optional<fh::RayHit> hit;  // latest ground ray
    fh::Touch touch;                // first touch of this frame

public:
    float SpeedModifier = 0.01f;  // world units per pixel of drag

private:
    bool isFPS = false;

public:
    // The aim control (through UiManager_GamePlay.AimButton): toggles the view.
    void Aim();
    // Back to the third-person view. Run it on this controller:
    // pc->run(pc->startTPS()).
    fh::Sequence startTPS();

    void awake() override;
    void start() override;
    void update() override;
    void describe(fh::Describe& d) override;

private:
    fh::Sequence startFPS();
    void groundSnap();
    void readInput();
    void lookRotation();

    // The look as last set: the view, its angles, and its change stamp after the set.
    fh::Ref<fh::GameObject> lookSet_;
    float lookX_ = 0, lookY_ = 0;
    uint64_t lookStamp_ = 0;
    // The feet as last put on the ground and the ground, with their change
    // stamps once putting them down changed nothing (0 until then).
    fh::Ref<fh::GameObject> feetSet_, groundSet_;
    uint64_t feetStamp_ = 0, groundStamp_ = 0;
};
