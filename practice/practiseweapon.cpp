/*
 * Runs a weapon that fires along the muzzle's forward direction for as long as the fire button is
 * held. Each frame update tries Shot, which passes its gates, clears readyToShoot, spends a bullet
 * and lets resetShot choose between the no-ammo notice, a reload and the pause between shots.
 * Reload only raises a flag and schedules ReloadFinished, which refills the magazine from the
 * reserve. Most of the effects are delegated to weaponsteps, while this class keeps the ammunition
 * counts and flags.
 */
#include "practice/practiseweapon.h"

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "shooter/CamShake.h"
#include "shooter/WeaponSteps.h"

fh::Live<practiseweapon> practiseweapon::instance;
FH_LIVE(practiseweapon, instance)

void practiseweapon::describe(fh::Describe& d) {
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
    d.field("availableAmmo", availableAmmo);
    d.field("bulletLefts_Megazine", bulletLefts_Megazine);
    d.field("audioSrc_GunShot", audioSrc_GunShot);
    d.field("originalRotation", originalRotation);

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

void practiseweapon::start() {
    instance = this;

    if (auto* lm = LevelManager::Instance.get()) {
        // The allowance is divided between magazine and reserve. With no live LevelManager both
        // counts keep the values they had.
        const int32_t allowance = lm->levelAmmopractise;
        weaponsteps::loadAllowance(allowance, megazineSize, bulletLefts_Megazine, availableAmmo);
    }
    writeCounter(true);

    audioSrc_GunShot = gameObject().getComponent<fh::AudioSource>();
    // Must be read before any recoil moves the model: removeRecoil and the slow-motion step both
    // use it as the rest rotation.
    if (auto* model = weapon_Model.get()) originalRotation = model->transform().localEulerAngles();
}

void practiseweapon::update() {
    // Comes first, so that a recoil started by this shot is already in recoilRun_ when the
    // slow-motion step below receives it.
    Shot();

    weaponsteps::placeCrosshairAlongMuzzle(rayHit_Crosshair, FpsCamera, attackPoint, croshair);

    weaponsteps::holdStillInSlowMotion(*this, recoilRun_, weapon_Model, originalRotation);

    if (weaponsteps::takeExtraBullet(availableAmmo, megazine_Counter)) {
        // A refill already on its way takes the extra bullet along; a second one
        // landing after it would empty the freshly loaded magazine again.
        if (!reloading) Reload();
        run(lerpFillImage(reloadTime - 0.1f));
    }
}

void practiseweapon::Shot() {
    // The reloading flag blocks fire even with bullets left: after a manual reload at 5 bullets,
    // nothing fires until ReloadFinished.
    if (!shooting || !readyToShoot || reloading || bulletLefts_Megazine <= 0) return;
    // Without this a held button would fire again on the next frame.
    readyToShoot = false;

    auto* muzzle = attackPoint.get();
    // If the muzzle is missing no new ray is cast, and the previous shot's hit would otherwise
    // count again.
    rayHit.reset();
    if (muzzle) rayHit = fh::Physics::raycast(muzzle->transform().position(), muzzle->transform().forward());

    // A miss skips the recoil and the bullet hole, but still flashes and costs a bullet below.
    if (rayHit) {
        if (auto* hitObj = rayHit->object.get()) fh::Log::info(hitObj->name);
        weaponsteps::shotHits(audioSrc_GunShot, FpsCamera, attackPoint, rayHit->point);
        recoilRun_ = run(addRecoil());
        fh::spawn(bulletHole_Graphic, rayHit->point, fh::Quat::euler(0, 180, 0));
    }

    weaponsteps::shakeAndFlash(*this, camShake, camShakeDuration, camShakeMagnitude, attackPoint, muzzleFlash_Graphic);

    // The count has to drop before resetShot, which judges by what is left: firing the last bullet
    // gives 0 and leads to a reload or the no-ammo notice.
    bulletLefts_Megazine -= 1;
    writeCounter(false);
    resetShot();
}

// For example, 0 in the magazine and 0 in reserve shows the notice, 0 and 60 reloads, and 12 left
// only runs the pause between shots. The test for both being empty must stay first, because the
// second test would match that case too and start a reload.
void practiseweapon::resetShot() {
    if (bulletLefts_Megazine <= 0 && availableAmmo <= 0) {
        // Spent: nothing refills the practice allowance.
        weaponsteps::showNoAmmo(megazine_Counter);
        return;
    }
    if (bulletLefts_Megazine <= 0) {
        Reload();
        // The fill is given 0.1 s less than the reload: with a reloadTime of 2 it gets 1.9 s.
        run(lerpFillImage(reloadTime - 0.1f));
        return;
    }
    run(lerpFillImage(timeBetweenShots));
}

// Makes no check for a running reload itself: update and onReloadButton_Click test the flag first,
// and Shot returns early while it is set. The finish is called by name, so a rename must change
// the string as well.
void practiseweapon::Reload() {
    reloading = true;
    invoke("ReloadFinished", reloadTime);
}

void practiseweapon::ReloadFinished() {
    weaponsteps::refillMagazine(megazineSize, bulletLefts_Megazine, availableAmmo);
    writeCounter(true);
    reloading = false;
}

void practiseweapon::onShootButton_Click() {
    weaponsteps::setFireButtonInteractable(false);
    // Stays set until onShootButton_Up, which is what makes a held button keep firing.
    shooting = true;
    if (auto* gm = GameManager::instance.get()) gm->Playerfire = true;
}

void practiseweapon::onShootButton_Up() { shooting = false; }

// With a megazineSize of 30, a press at 29 bullets reloads and a press at 30 does nothing.
void practiseweapon::onReloadButton_Click() {
    if (bulletLefts_Megazine < megazineSize && !reloading) Reload();
}

void practiseweapon::onAimButton_Click() { readyToShoot = !readyToShoot; }

// The flag is true from start and ReloadFinished and false after a shot.
void practiseweapon::writeCounter(bool leadingSpace) {
    weaponsteps::writeCounter(megazine_Counter, bulletLefts_Megazine, megazineSize, leadingSpace);
}

// The callback starts removeRecoil as a separate run, so recoilRun_ refers to the kick and not to
// the return.
fh::Sequence practiseweapon::addRecoil() {
    return weaponsteps::addRecoil(weapon_Model, upRecoil, [this] { run(removeRecoil()); });
}

fh::Sequence practiseweapon::removeRecoil() {
    return weaponsteps::removeRecoil(weapon_Model, originalRotation);
}

fh::Sequence practiseweapon::lerpFillImage(float duration) {
    return weaponsteps::lerpFillImage(duration, readyToShoot);
}
