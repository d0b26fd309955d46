/*
 * Runs the player's gun from button press to turn end. The press handler raises `shooting`;
 * update() polls Shot() each frame, which fires when the weapon is ready, loaded and not
 * refilling, then leaves resetShot() to choose between a pause, a refill and the spent state. Two
 * flags gate the next shot: readyToShoot, raised again by lerpFillImage() as the fire button
 * fills, and reloading, lowered by ReloadFinished(). Rounds move from reserve(), a reference
 * written in place, into bulletLefts_Megazine. The kick runs beside this as addRecoil() followed
 * by removeRecoil().
 */
#include "shooter/PlayerWeapon.h"

#include <string>

#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "shooter/BulletCam.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"

namespace {

constexpr float kKickTime = 0.035f;
constexpr float kReturnTime = 0.02f;

// The fire button on the gameplay canvas.
void setFireButtonInteractable(fh::Component& by, bool on) {
    if (auto* ui = by.needs(UiManager_GamePlay::instance))
        if (auto* b = ui->fire_Button.get()) b->interactable = on;
}

void setFireFill(fh::Component& by, float amount) {
    if (auto* ui = by.needs(UiManager_GamePlay::instance))
        if (auto* img = ui->fireButton_fillImage.get()) img->setFillAmount(amount);
}

}  // namespace

// [SECTION] stored keys and operations

void PlayerWeapon::describeSceneValues(fh::Describe& d) {
    d.field("reloadTime", reloadTime);
    d.field("timeBetweenShots", timeBetweenShots);
    d.field("megazineSize", megazineSize);
    d.field("shooting", shooting);
    d.field("readyToShoot", readyToShoot);
    d.field("reloading", reloading);
    d.field("FpsCamera", FpsCamera);
    d.field("attackPoint", attackPoint);
    d.field("croshair", croshair);
    d.field("weapon_Model", weapon_Model);
    d.field("upRecoil", upRecoil);
    d.field("muzzleFlash_Graphic", muzzleFlash_Graphic);
    d.field("bulletHole_Graphic", bulletHole_Graphic);
    d.field("camShake", camShake);
    d.field("camShakeMagnitude", camShakeMagnitude);
    d.field("camShakeDuration", camShakeDuration);
    d.field("megazine_Counter", megazine_Counter);
}

void PlayerWeapon::describeRunState(fh::Describe& d) {
    d.field("bulletLefts_Megazine", bulletLefts_Megazine);
    d.field("audioSrc_GunShot", audioSrc_GunShot);
    d.field("originalRotation", originalRotation);
}

void PlayerWeapon::describeOperations(fh::Describe& d) {
    d.op("onShootButton_Click", [this] { onShootButton_Click(); });
    d.op("onShootButton_Up", [this] { onShootButton_Up(); });
    d.op("onReloadButton_Click", [this] { onReloadButton_Click(); });
    d.op("onAimButton_Click", [this] { onAimButton_Click(); });
    d.op("Shot", [this] { Shot(); });
    d.op("Reload", [this] { Reload(); });
    d.op("ReloadFinished", [this] { ReloadFinished(); });
    d.op("resetShot", [this] { resetShot(); });
    d.op("addRecoil", [this] { recoilRun_ = run(addRecoil()); });
    d.op("removeRecoil", [this] { run(removeRecoil()); });
    d.opFloat("lerpFillImage", [this](float duration) { run(lerpFillImage(duration)); });
}

// [SECTION] lifecycle

void PlayerWeapon::start() {
    // The first magazine from the allowance; a magazine larger than the
    // allowance shrinks to it.
    if (auto* lm = needs(LevelManager::Instance)) {
        // With a magazine of 6, an allowance of 20 loads 6 and leaves 14 in reserve; an allowance
        // of 4 cuts the magazine size to 4, loads 4 and leaves 0.
        const int32_t all = allowance(*lm);
        if (megazineSize < all) {
            bulletLefts_Megazine = megazineSize;
            reserve() = fh::addSaturating(all, -int64_t{megazineSize});
        } else {
            megazineSize = all;
            bulletLefts_Megazine = all;
            reserve() = 0;
        }
    }
    writeCounter(true);

    audioSrc_GunShot = gameObject().getComponent<fh::AudioSource>();
    // The rest pose has to be read before a kick can tilt the model, since removeRecoil() and
    // holdStillInSlowMotion() write it back.
    if (auto* model = wired(weapon_Model, "weapon_Model")) originalRotation = model->transform().localEulerAngles();
}

void PlayerWeapon::update() {
    // Runs before the slow-motion check below, so a kick started by this shot is already in
    // recoilRun_ and is stopped in the same frame.
    Shot();

    fh::Vec3 origin, dir;
    if (crosshairRay(origin, dir)) {
        rayHit_Crosshair = fh::Physics::raycast(origin, dir);
        if (rayHit_Crosshair)
            if (auto* mark = wired(croshair, "croshair")) mark->transform().setPosition(rayHit_Crosshair->point);
    }

    holdStillInSlowMotion();
    takeExtraBullet();

    if (bulletLefts_Megazine <= 0) whileEmpty();
}

void PlayerWeapon::endTurnWhenEmpty(float& countdown, float rearm) {
    // The countdown belongs to the caller and is lowered in place, so it measures seconds only if
    // this is called once per frame. At exactly 0 it waits one more frame.
    countdown -= fh::Time::deltaTime();
    if (countdown >= 0) return;
    countdown = rearm;
    if (auto* lm = needs(LevelManager::Instance)) {
        reserve() = lm->levelAmmo;
        lm->runTimer = false;
        lm->switchTurns();
    }
}

// No kick while the game runs slowed down: the running kick stops and the
// model rests.
void PlayerWeapon::holdStillInSlowMotion() {
    auto* tm = needs(timeManager::instance);
    if (!(tm && tm->slowMotion)) return;
    if (recoilRun_) stop(recoilRun_);
    if (auto* model = wired(weapon_Model, "weapon_Model")) model->transform().setLocalEulerAngles(originalRotation);
}

// Takes the extra bullet the strike bonus hands out into the reserve.
void PlayerWeapon::takeExtraBullet() {
    auto* lm = needs(LevelManager::Instance);
    if (!(lm && lm->giveExtraBullet)) return;
    reserve() = fh::addSaturating(reserve(), 1);
    if (auto* c = wired(megazine_Counter, "megazine_Counter")) c->color = fh::Color::white();
    lm->giveExtraBullet = false;
    // A refill already on its way takes the extra bullet along; a second one
    // landing after it would empty the freshly loaded magazine again.
    if (extraBulletRefills() && !reloading) Reload();
    // Runs with or without a refill: in the spent state readyToShoot is false, and this is what
    // raises it again.
    run(lerpFillImage(reloadTime - 0.1f));
}

// [SECTION] shots and refills

bool PlayerWeapon::aimRay(fh::Vec3& origin, fh::Vec3& dir) const {
    auto* muzzle = attackPoint.get();
    if (!muzzle) return false;
    origin = muzzle->transform().position();
    dir = muzzle->transform().forward();
    return true;
}

// Same direction as aimRay() but starting at the camera, so the two rays run parallel and the mark
// can sit beside the point a shot hits. The outputs are untouched when this returns false.
bool PlayerWeapon::crosshairRay(fh::Vec3& origin, fh::Vec3& dir) const {
    auto* cam = FpsCamera.get();
    auto* muzzle = attackPoint.get();
    if (!(cam && muzzle)) return false;
    origin = cam->transform().position();
    dir = muzzle->transform().forward();
    return true;
}

void PlayerWeapon::Shot() {
    if (!shooting || !readyToShoot || reloading || bulletLefts_Megazine <= 0) return;
    // Cleared first, so a held button fires once per fill of the fire button, not once per frame.
    readyToShoot = false;

    // Without the reset, a shot with no muzzle set would reuse the previous hit.
    rayHit.reset();
    fh::Vec3 origin, dir;
    if (aimRay(origin, dir)) rayHit = fh::Physics::raycast(origin, dir);

    if (rayHit) {
        if (namesWhatItHits())
            if (auto* hitObj = rayHit->object.get()) fh::Log::info(hitObj->name);
        // The shot sounds and a bullet leaves the muzzle, facing the camera's
        // view, for the hit point.
        if (auto* src = wired(audioSrc_GunShot, "audioSrc_GunShot")) src->play();
        auto* ui = needs(UiManager_GamePlay::instance);
        auto* cam = FpsCamera.get();
        auto* muzzle = attackPoint.get();
        if (ui && cam && muzzle) {
            const fh::Quat facing = fh::Quat::lookRotation(cam->transform().forward(), fh::Vec3::up());
            if (auto* bullet = fh::spawn(ui->bullet_Template, muzzle->transform().position(), facing)) {
                if (auto* move = bullet->getComponent<MoveBullet>()) move->hitPoint = rayHit->point;
                // Called straight after the spawn, because follow() records the bullet's current
                // position as the start of its path and its forward as the aim.
                if (auto* replay = BulletCam::instance.get()) replay->follow(*bullet);
            }
        }
        recoilRun_ = run(addRecoil());
        fh::spawn(bulletHole_Graphic, rayHit->point, fh::Quat::euler(0, 180, 0));
    }

    // Every shot, hit or miss: the camera shakes and the muzzle flashes.
    if (auto* shake = wired(camShake, "camShake")) run(shake->Shake(camShakeDuration, camShakeMagnitude));
    if (auto* muzzle = wired(attackPoint, "attackPoint"))
        fh::spawn(muzzleFlash_Graphic, muzzle->transform().position(), fh::Quat::identity());

    // Counted off before resetShot(), which tests the new count: a shot with 1 left brings it to 0
    // and leads to a refill or the spent state.
    bulletLefts_Megazine -= 1;
    writeCounter(false);
    resetShot();
}

void PlayerWeapon::resetShot() {
    if (bulletLefts_Megazine <= 0 && reserve() <= 0) {
        // Spent: red "No Ammo left!" and an empty fire button, until an extra
        // bullet arrives (nothing refills the practice allowance).
        if (auto* c = wired(megazine_Counter, "megazine_Counter")) {
            c->color = fh::Color::red();
            c->text = "No Ammo left!";
        }
        // No fill sequence starts on this path, so readyToShoot stays false and Shot() keeps
        // returning early.
        setFireFill(*this, 0);
        return;
    }
    if (bulletLefts_Megazine <= 0) {
        Reload();
        // The fill ends 0.1 s before the refill: with a reloadTime of 1.5 the button is full after
        // about 1.4 s, while `reloading` still holds Shot() back until ReloadFinished(). A
        // reloadTime of 0.1 or less fills it at once.
        run(lerpFillImage(reloadTime - 0.1f));
        return;
    }
    run(lerpFillImage(timeBetweenShots));
}

void PlayerWeapon::Reload() {
    // Raised at once, so that Shot(), the reload button and takeExtraBullet() hold off while the
    // refill is pending.
    reloading = true;
    invoke("ReloadFinished", reloadTime);
}

// A refill always loads a full magazine from the reserve; what was left in it
// is dropped.
void PlayerWeapon::ReloadFinished() {
    // With size 6 and 8 in reserve, the first refill loads 6 and leaves 2; the next lowers the
    // size to 2, loads 2 and leaves 0.
    int32_t& left = reserve();
    if (megazineSize < left) {
        bulletLefts_Megazine = megazineSize;
        left -= megazineSize;
    } else {
        megazineSize = left;
        bulletLefts_Megazine = left;
        left = 0;
    }
    writeCounter(true);
    reloading = false;
}

// " 5 / 6" after a refill, "5 / 6" after a shot.
void PlayerWeapon::writeCounter(bool leadingSpace) {
    // The second number is the magazine size, not the reserve, so it falls when a refill shrinks
    // the magazine.
    if (auto* c = wired(megazine_Counter, "megazine_Counter"))
        c->text = std::string(leadingSpace ? " " : "") + std::to_string(bulletLefts_Megazine) + " / " +
                  std::to_string(megazineSize);
}

// [SECTION] control handlers

void PlayerWeapon::onShootButton_Click() {
    setFireButtonInteractable(*this, false);
    // Stays up until onShootButton_Up(), so holding the button lets update() fire again each time
    // the weapon becomes ready.
    shooting = true;
    if (auto* lm = needs(LevelManager::Instance)) lm->Playerfire = true;
}

void PlayerWeapon::onShootButton_Up() { shooting = false; }

void PlayerWeapon::onReloadButton_Click() {
    if (bulletLefts_Megazine < megazineSize && !reloading) Reload();
}

void PlayerWeapon::onAimButton_Click() { readyToShoot = !readyToShoot; }

// [SECTION] timed sequences

// Tilts the model by upRecoil over the kick time, then brings it back.
fh::Sequence PlayerWeapon::addRecoil() {
    float elapsed = 0;
    while (elapsed < kKickTime) {
        if (auto* model = wired(weapon_Model, "weapon_Model")) {
            const fh::Vec3 c = model->transform().localEulerAngles();
            model->transform().setLocalEulerAngles(c + upRecoil * fh::clamp01(elapsed / kKickTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    if (auto* model = wired(weapon_Model, "weapon_Model"))
        model->transform().setLocalEulerAngles(model->transform().localEulerAngles() + upRecoil);
    run(removeRecoil());
}

fh::Sequence PlayerWeapon::removeRecoil() {
    float elapsed = 0;
    while (elapsed < kReturnTime) {
        if (auto* model = wired(weapon_Model, "weapon_Model")) {
            const fh::Vec3 c = model->transform().localEulerAngles();
            // Blends from the current angle, not the one the return began at: at 0.01 s of 0.02 s,
            // half of what remains is covered.
            model->transform().setLocalEulerAngles(c + (originalRotation - c) * fh::clamp01(elapsed / kReturnTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    // Written exactly, so leftover tilt does not add up from shot to shot.
    if (auto* model = wired(weapon_Model, "weapon_Model")) model->transform().setLocalEulerAngles(originalRotation);
}

// The fire button fills over `duration`, then the weapon may shoot again.
fh::Sequence PlayerWeapon::lerpFillImage(float duration) {
    float elapsed = 0;
    // A duration of 0 or less skips the loop, and with it the division, and the weapon is ready at
    // once.
    while (elapsed < duration) {
        setFireFill(*this, fh::clamp01(elapsed / duration));
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    setFireFill(*this, 1);
    readyToShoot = true;
    setFireButtonInteractable(*this, true);
}
