#include "shooter/weaponSystem.h"

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "shooter/CamShake.h"
#include "shooter/WeaponSteps.h"

fh::Live<weaponSystem> weaponSystem::instance;
FH_LIVE(weaponSystem, instance)

namespace {

void show(const fh::Ref<fh::GameObject>& obj, bool shown) {
    if (auto* o = obj.get()) o->setActive(shown);
}

}  // namespace

// [SECTION] fields and operations by name

void weaponSystem::describe(fh::Describe& d) {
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
    d.field("Tutorialpanel", Tutorialpanel);
    d.field("aimTutorial", aimTutorial);
    d.field("shootTutorial", shootTutorial);
    d.field("RightShoot", RightShoot);
    d.field("WrongShoot", WrongShoot);
    d.field("Fire", Fire);
    d.field("availableAmmo", availableAmmo);
    d.field("bulletLefts_Megazine", bulletLefts_Megazine);
    d.field("audioSrc_GunShot", audioSrc_GunShot);
    d.field("originalRotation", originalRotation);
    d.field("timerMegazineToCheckEmptyState", timerMegazineToCheckEmptyState);
    d.field("Timestopper", Timestopper);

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
    d.op("AimTUT", [this] { run(AimTUT()); });
    d.op("stop", [this] { run(stop()); });
}

// [SECTION] lifecycle

void weaponSystem::awake() { timerMegazineToCheckEmptyState = 2; }

void weaponSystem::start() {
    instance = this;
    Timestopper = false;

    if (auto* lm = LevelManager::Instance.get()) {
        const int32_t allowance = lm->levelAmmo;
        weaponsteps::loadAllowance(allowance, megazineSize, bulletLefts_Megazine, availableAmmo);
    }
    writeCounter(true);

    audioSrc_GunShot = gameObject().getComponent<fh::AudioSource>();
    if (auto* model = weapon_Model.get()) originalRotation = model->transform().localEulerAngles();
}

void weaponSystem::update() {
    Shot();

    weaponsteps::placeCrosshairAlongMuzzle(rayHit_Crosshair, FpsCamera, attackPoint, croshair);

    weaponsteps::holdStillInSlowMotion(*this, recoilRun_, weapon_Model, originalRotation);

    if (weaponsteps::takeExtraBullet(availableAmmo, megazine_Counter)) {
        // A refill already on its way takes the extra bullet along; a second one
        // landing after it would empty the freshly loaded magazine again.
        if (!reloading) Reload();
        run(lerpFillImage(reloadTime - 0.1f));
    }

    if (bulletLefts_Megazine > 0) return;
    // An empty magazine ends the turn once it has stayed empty for the countdown.
    timerMegazineToCheckEmptyState -= fh::Time::deltaTime();
    if (timerMegazineToCheckEmptyState < 0) {
        timerMegazineToCheckEmptyState = 5;
        if (auto* lm = LevelManager::Instance.get()) {
            availableAmmo = lm->levelAmmo;
            lm->runTimer = false;
            lm->switchTurns();
        }
    }
}

// [SECTION] shots and reloads

void weaponSystem::Shot() {
    if (!shooting || !readyToShoot || reloading || bulletLefts_Megazine <= 0) return;
    readyToShoot = false;

    auto* muzzle = attackPoint.get();
    rayHit.reset();
    if (muzzle) rayHit = fh::Physics::raycast(muzzle->transform().position(), muzzle->transform().forward());

    if (rayHit) {
        if (auto* hitObj = rayHit->object.get()) fh::Log::info(hitObj->name);
        weaponsteps::shotHits(audioSrc_GunShot, FpsCamera, attackPoint, rayHit->point);
        recoilRun_ = run(addRecoil());
        fh::spawn(bulletHole_Graphic, rayHit->point, fh::Quat::euler(0, 180, 0));
    }

    weaponsteps::shakeAndFlash(*this, camShake, camShakeDuration, camShakeMagnitude, attackPoint, muzzleFlash_Graphic);

    bulletLefts_Megazine -= 1;
    writeCounter(false);
    resetShot();
}

bool weaponSystem::aimRay(fh::Vec3& origin, fh::Vec3& dir) const {
    auto* muzzle = attackPoint.get();
    if (!muzzle) return false;
    origin = muzzle->transform().position();
    dir = muzzle->transform().forward();
    return true;
}

void weaponSystem::resetShot() {
    if (bulletLefts_Megazine <= 0 && availableAmmo <= 0) {
        // Spent: the fire button stays off until an extra bullet arrives.
        weaponsteps::showNoAmmo(megazine_Counter);
        return;
    }
    if (bulletLefts_Megazine <= 0) {
        Reload();
        run(lerpFillImage(reloadTime - 0.1f));
        return;
    }
    run(lerpFillImage(timeBetweenShots));
}

void weaponSystem::Reload() {
    reloading = true;
    invoke("ReloadFinished", reloadTime);
}

void weaponSystem::ReloadFinished() {
    weaponsteps::refillMagazine(megazineSize, bulletLefts_Megazine, availableAmmo);
    writeCounter(true);
    reloading = false;
}

// [SECTION] control handlers

void weaponSystem::onShootButton_Click() {
    weaponsteps::setFireButtonInteractable(false);
    shooting = true;
    if (auto* gm = GameManager::instance.get()) gm->Playerfire = true;
}

void weaponSystem::onShootButton_Up() { shooting = false; }

void weaponSystem::onReloadButton_Click() {
    if (bulletLefts_Megazine < megazineSize && !reloading) Reload();
}

void weaponSystem::onAimButton_Click() {
    // The aim tutorial runs once per device, in a duel whose clocks still stand.
    if (!fh::Prefs::hasKey("OnlyFirstTime") && !Timestopper) {
        fh::Log::error("Aim Button is Clicked");
        fh::Prefs::setInt("OnlyFirstTime", 1);
        run(AimTUT());
        run(stop());
    }
    readyToShoot = !readyToShoot;
}

void weaponSystem::writeCounter(bool leadingSpace) {
    weaponsteps::writeCounter(megazine_Counter, bulletLefts_Megazine, megazineSize, leadingSpace);
}

// [SECTION] timed sequences

fh::Sequence weaponSystem::addRecoil() {
    return weaponsteps::addRecoil(weapon_Model, upRecoil, [this] { run(removeRecoil()); });
}

fh::Sequence weaponSystem::removeRecoil() {
    return weaponsteps::removeRecoil(weapon_Model, originalRotation);
}

fh::Sequence weaponSystem::lerpFillImage(float duration) {
    return weaponsteps::lerpFillImage(duration, readyToShoot);
}

fh::Sequence weaponSystem::AimTUT() {
    show(Tutorialpanel, true);
    show(aimTutorial, true);
    co_await fh::wait(5.0f);
    show(Tutorialpanel, false);
    show(aimTutorial, false);
    show(Fire, false);
    co_await fh::wait(1.5f);
    show(Tutorialpanel, true);
    show(shootTutorial, true);
    co_await fh::wait(5.0f);
    show(Fire, true);
    show(Tutorialpanel, false);
    show(shootTutorial, false);
}

fh::Sequence weaponSystem::stop() {
    co_await fh::wait(5.0f);
    Timestopper = true;
}
