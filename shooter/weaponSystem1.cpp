/*
 * Runs a weapon that fires along the camera's view from a small magazine refilled out of a
 * reserve. The fire handlers set a flag that Shot() reads on each update(). A shot clears
 * readyToShoot, takes a bullet and ends in resetShot(), which picks the pause to the next shot, a
 * reload or the spent state. Reload() holds fire until ReloadFinished() has refilled the magazine
 * from pmAmmo. start() has to load the magazine before the first update(), which takes an empty
 * one as the cue to leave the scene.
 */
#include "shooter/weaponSystem1.h"

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "shooter/CamShake.h"
#include "shooter/WeaponSteps.h"

fh::Live<weaponSystem1> weaponSystem1::instance;
FH_LIVE(weaponSystem1, instance)

void weaponSystem1::describe(fh::Describe& d) {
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
    d.field("x", x);
    d.field("y", y);
    d.field("pmAmmo", pmAmmo);
    d.field("bulletLefts_Megazine", bulletLefts_Megazine);
    d.field("audioSrc_GunShot", audioSrc_GunShot);
    d.field("originalRotation", originalRotation);
    d.field("timerMegazineToCheckEmptyState", timerMegazineToCheckEmptyState);
    d.field("once", once);

    d.op("onShootButton_Click", [this] { onShootButton_Click(); });
    d.op("onShootButton_Up", [this] { onShootButton_Up(); });
    d.op("onReloadButton_Click", [this] { onReloadButton_Click(); });
    d.op("onAimButton_Click", [this] { onAimButton_Click(); });
    d.op("Shot", [this] { Shot(); });
    d.op("Reload", [this] { Reload(); });
    d.op("ReloadFinished", [this] { ReloadFinished(); });
    d.op("resetShot", [this] { resetShot(); });
    // The handle is kept because update() passes it to the slow-motion hold, which has to reach a
    // running kick.
    d.op("addRecoil", [this] { recoilRun_ = run(addRecoil()); });
    d.op("removeRecoil", [this] { run(removeRecoil()); });
    d.opFloat("lerpFillImage", [this](float duration) { run(lerpFillImage(duration)); });
}

void weaponSystem1::awake() {
    timerMegazineToCheckEmptyState = 2;
    once = true;
}

void weaponSystem1::start() {
    instance = this;

    if (auto* lm = LevelManager::Instance.get()) {
        const int32_t allowance = lm->levelAmmopractise;
        weaponsteps::loadAllowance(allowance, megazineSize, bulletLefts_Megazine, pmAmmo);
    }
    writeCounter(true);

    audioSrc_GunShot = gameObject().getComponent<fh::AudioSource>();
    // Read once, before a shot can kick the model: removeRecoil() and the slow-motion hold are
    // both given it as the rest pose.
    if (auto* model = weapon_Model.get()) originalRotation = model->transform().localEulerAngles();
}

void weaponSystem1::update() {
    // The first empty magazine leaves for the target scene, reserve or not.
    if (bulletLefts_Megazine <= 0 && once) {
        // Cleared before the load, so later frames with an empty magazine don't ask for the scene
        // again. A magazine emptied by Shot() below is noticed here one frame later.
        once = false;
        fh::SceneManager::load(kTargetScene);
    }

    Shot();

    if (auto* cam = FpsCamera.get())
        weaponsteps::placeCrosshair(rayHit_Crosshair, cam->transform().position(), aimDirection(), croshair);

    weaponsteps::holdStillInSlowMotion(*this, recoilRun_, weapon_Model, originalRotation);

    // The extra bullet waits in the reserve for the next reload.
    if (weaponsteps::takeExtraBullet(pmAmmo, megazine_Counter)) run(lerpFillImage(reloadTime - 0.1f));

    if (bulletLefts_Megazine > 0) return;
    timerMegazineToCheckEmptyState -= fh::Time::deltaTime();
    if (timerMegazineToCheckEmptyState < 0) {
        // Rearmed before the turn switches: left below zero, it would switch turns again on each
        // following empty frame.
        timerMegazineToCheckEmptyState = 2;
        if (auto* lm = LevelManager::Instance.get()) {
            pmAmmo = lm->levelAmmo;
            lm->runTimer = false;
            lm->switchTurns();
        }
    }
}

// Shot() and the crosshair share this direction, so the mark follows the bullet's line. Looking
// along (0, 0, 1) with x = 0.1 and y = 0.05 gives (0.1, 0.05, 1), which isn't a unit vector.
fh::Vec3 weaponSystem1::aimDirection() const {
    auto* cam = FpsCamera.get();
    if (!cam) return fh::Vec3::forward();
    return cam->transform().forward() + fh::Vec3{x, y, 0};
}

void weaponSystem1::Shot() {
    if (!shooting || !readyToShoot || reloading || bulletLefts_Megazine <= 0) return;
    readyToShoot = false;

    auto* cam = FpsCamera.get();
    // Forget the last shot's hit first: without a camera no new ray is cast, and the old point
    // would get another hole.
    rayHit.reset();
    if (cam) rayHit = fh::Physics::raycast(cam->transform().position(), aimDirection());

    if (rayHit) {
        weaponsteps::shotHits(audioSrc_GunShot, FpsCamera, attackPoint, rayHit->point);
        recoilRun_ = run(addRecoil());
        fh::spawn(bulletHole_Graphic, rayHit->point, fh::Quat::euler(0, 180, 0));
    }

    weaponsteps::shakeAndFlash(*this, camShake, camShakeDuration, camShakeMagnitude, attackPoint, muzzleFlash_Graphic);

    // A miss costs a bullet too. The count has to drop before resetShot(), which decides by it.
    bulletLefts_Megazine -= 1;
    writeCounter(false);
    resetShot();
}

void weaponSystem1::resetShot() {
    // Tested first, because the next check would also match and start a reload with nothing in
    // reserve. Magazine 0 and reserve 0 is spent, 0 and 2 reloads, 1 and 0 just waits
    // timeBetweenShots.
    if (bulletLefts_Megazine <= 0 && pmAmmo <= 0) {
        // Spent: the fire button stays off until an extra bullet arrives.
        weaponsteps::showNoAmmo(megazine_Counter);
        return;
    }
    if (bulletLefts_Megazine <= 0) {
        Reload();
        // The fill is 0.1 s shorter than the reload: 1.9 s for a reloadTime of 2.
        run(lerpFillImage(reloadTime - 0.1f));
        return;
    }
    run(lerpFillImage(timeBetweenShots));
}

void weaponSystem1::Reload() {
    reloading = true;
    invoke("ReloadFinished", reloadTime);
}

void weaponSystem1::ReloadFinished() {
    weaponsteps::refillMagazine(megazineSize, bulletLefts_Megazine, pmAmmo);
    writeCounter(true);
    reloading = false;
}

void weaponSystem1::onShootButton_Click() {
    weaponsteps::setFireButtonInteractable(false);
    // No bullet leaves here; it takes an update() in which the other checks of Shot() pass too.
    shooting = true;
    if (auto* gm = GameManager::instance.get()) gm->Playerfire = true;
}

void weaponSystem1::onShootButton_Up() { shooting = false; }

void weaponSystem1::onReloadButton_Click() {
    if (bulletLefts_Megazine < megazineSize && !reloading) Reload();
}

void weaponSystem1::onAimButton_Click() { readyToShoot = !readyToShoot; }

void weaponSystem1::writeCounter(bool leadingSpace) {
    weaponsteps::writeCounter(megazine_Counter, bulletLefts_Megazine, megazineSize, leadingSpace);
}

fh::Sequence weaponSystem1::addRecoil() {
    // The way back starts through the callback as a run of its own, so recoilRun_ goes on naming
    // the kick.
    return weaponsteps::addRecoil(weapon_Model, upRecoil, [this] { run(removeRecoil()); });
}

fh::Sequence weaponSystem1::removeRecoil() {
    return weaponsteps::removeRecoil(weapon_Model, originalRotation);
}

fh::Sequence weaponSystem1::lerpFillImage(float duration) {
    return weaponsteps::lerpFillImage(duration, readyToShoot);
}
