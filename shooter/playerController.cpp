/*
 * While canMove holds, each frame puts the rig's first child at the ground's height, turns input
 * into pitch and yaw, and writes those angles to the object UiManager_GamePlay holds as
 * cameraBase. Aim() starts one of two timed sequences that swap the cameras and control sets and
 * set cameraBase, which the look step reads afresh each frame. Change stamps let the ground and
 * look steps skip writes that would change nothing.
 */
#include "shooter/playerController.h"

#include <algorithm>

#include "duel/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

fh::Live<playerController> playerController::instance;
FH_LIVE(playerController, instance)

namespace {

// Half-widths of the look cone: an X_Axis of 17 is cut to 15, a Y_Axis of -12 to -10.
constexpr float kPitchLimit = 15;
constexpr float kYawLimit = 10;

}  // namespace

void playerController::describe(fh::Describe& d) {
    d.field("canMove", canMove);
    d.field("mouseSenstivity", mouseSenstivity);
    d.field("X_Axis", X_Axis);
    d.field("Y_Axis", Y_Axis);
    d.field("anim_Player", anim_Player);
    d.field("SpeedModifier", SpeedModifier);
    d.field("isFPS", isFPS);

    d.op("Aim", [this] { Aim(); });
    d.op("startTPS", [this] { run(startTPS()); });
    d.op("startFPS", [this] { run(startFPS()); });
}

void playerController::awake() {
    fh::claimLive(instance, *this, fh::LiveClaim::FirstStays);
}

void playerController::start() {
    canMove = true;
    if (auto* ui = needs(UiManager_GamePlay::instance)) show(ui->gamePlayPanel_Ai, false);
}

void playerController::update() {
    // Stops feet, input and look together; a view switch already running is not held by it.
    if (!canMove) return;
    groundSnap();
    readInput();
    lookRotation();
}

void playerController::groundSnap() {
    // The ray follows the rig's own down, so a tilted rig casts a tilted ray.
    const fh::Vec3 down = -transform().up();
    hit = fh::Physics::raycast(transform().position(), down);
    if (!hit) return;
    auto* ground = hit->object.get();
    // Only the object the ray reports counts: if that is not tagged "Ground", the feet keep their
    // place.
    if (!ground || ground->tag != "Ground") return;
    // The child stands at the ground object's own height, not at the ray's contact point.
    if (auto* feet = gameObject().child(0)) {
        // Once putting them down changed nothing, doing it again on the same
        // ground with neither moved since would change nothing either.
        const uint64_t before = feet->transform().changeStamp();
        // Another child, another ground or a move of either breaks the match, and the height is
        // written again.
        if (feetSet_.get() == feet && groundSet_.get() == ground && before == feetStamp_ &&
            ground->transform().changeStamp() == groundStamp_)
            return;
        // Only the height changes: feet at (3, 1, 5) over ground at height 0.2 go to (3, 0.2, 5).
        fh::Vec3 p = feet->transform().position();
        p.y = ground->transform().position().y;
        feet->transform().setPosition(p);
        // With a stamp of 7 before and 8 after, 0 is stored; next frame the write leaves 8 at 8, 8
        // is stored, and later frames return early.
        const uint64_t after = feet->transform().changeStamp();
        feetSet_ = feet->ref();
        groundSet_ = ground->ref();
        feetStamp_ = after == before ? after : 0;  // 0 is no stamp: a move is checked again next frame
        groundStamp_ = ground->transform().changeStamp();
    }
}

void playerController::readInput() {
    if (fh::Input::touchCount() == 0) {
        // A divisor of 0 would turn the look into infinities; such a frame turns nothing.
        if (mouseSenstivity == 0) return;
        // A larger divisor means a slower look: a full axis value of 1 adds 1 at divisor 1, but
        // 0.5 at divisor 2.
        Y_Axis += fh::Input::getAxis("Horizontal") / mouseSenstivity;
        X_Axis -= fh::Input::getAxis("Vertical") / mouseSenstivity;
        return;
    }
    touch = fh::Input::getTouch(0);
    // A drag shifts the rig and leaves the angles alone: 50 pixels at a SpeedModifier of 0.01 move
    // it 0.5 units.
    if (touch.phase == fh::TouchPhase::Moved)
        transform().translate({touch.deltaPosition.x * SpeedModifier, touch.deltaPosition.y * SpeedModifier, 0});
    X_Axis = std::clamp(X_Axis, -kPitchLimit, kPitchLimit);
    Y_Axis = std::clamp(Y_Axis, -kYawLimit, kYawLimit);
}

void playerController::lookRotation() {
    // Axis input leaves readInput() unclamped, so it is bounded here before use. The clamped value
    // is stored, so pushing on at the limit builds up nothing that must be undone first.
    X_Axis = std::clamp(X_Axis, -kPitchLimit, kPitchLimit);
    Y_Axis = std::clamp(Y_Axis, -kYawLimit, kYawLimit);
    auto* ui = needs(UiManager_GamePlay::instance);
    fh::GameObject* look = ui ? ui->cameraBase.get() : nullptr;
    // Without a view the angles are kept, and they apply once cameraBase is set.
    if (!look) return;
    fh::Transform& t = look->transform();
    // The same angles on a view that nothing has turned or moved since: setting
    // them again would change nothing.
    if (lookSet_.get() == look && X_Axis == lookX_ && Y_Axis == lookY_ && t.changeStamp() == lookStamp_) return;
    t.setRotation(fh::Quat::euler(X_Axis, Y_Axis, 0));
    lookSet_ = look->ref();
    lookX_ = X_Axis;
    lookY_ = Y_Axis;
    // Read after the write, so that this rotation does not count as an outside change next frame.
    lookStamp_ = t.changeStamp();
}

void playerController::Aim() {
    // isFPS changes at the end of a sequence, so the choice follows the last switch that finished.
    if (isFPS)
        run(startTPS());
    else
        run(startFPS());
}

fh::Sequence playerController::startFPS() {
    if (auto* anim = wired(anim_Player, "anim_Player")) anim->setBool("Aim", true);
    // The aim animation gets half a second before the cameras swap; the UI is looked up only
    // afterwards, so the sequence holds no pointer across the wait.
    co_await fh::wait(0.5f);
    if (auto* ui = needs(UiManager_GamePlay::instance)) {
        ui->cameraBase = ui->Fps_Cam;
        show(ui->Tps_Cam, false);
        show(ui->Fps_Cam, true);
        show(ui->Tps_Controller, false);
        show(ui->Fps_Controller, true);
        if (auto* fire = ui->fire_Button.get()) fire->interactable = true;
        if (auto* breath = ui->holdbreath_Button.get()) breath->gameObject().setActive(true);
    }
    isFPS = true;
}

// Unlike startFPS(), the cameras swap before the wait; the fire and breath buttons are withdrawn
// after it.
fh::Sequence playerController::startTPS() {
    if (auto* ui = needs(UiManager_GamePlay::instance)) {
        ui->cameraBase = ui->Fps_Cam;
        show(ui->Fps_Cam, false);
        show(ui->Tps_Cam, true);
        show(ui->Fps_Controller, false);
        show(ui->Tps_Controller, true);
    }
    if (auto* anim = wired(anim_Player, "anim_Player")) anim->setBool("Aim", true);
    co_await fh::wait(0.01f);
    if (auto* anim = wired(anim_Player, "anim_Player")) anim->setBool("Aim", false);
    if (auto* ui = needs(UiManager_GamePlay::instance)) {
        if (auto* fire = ui->fire_Button.get()) fire->interactable = false;
        if (auto* breath = ui->holdbreath_Button.get()) breath->gameObject().setActive(false);
    }
    isFPS = false;
}
