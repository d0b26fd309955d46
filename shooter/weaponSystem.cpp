#include "shooter/weaponSystem.h"

#include <string>

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"

fh::Live<weaponSystem> weaponSystem::instance;
FH_LIVE(weaponSystem, instance)

namespace {

void show(const fh::Ref<fh::GameObject>& obj, bool shown) {
    if (auto* o = obj.get()) o->setActive(shown);
}

void setFireButtonInteractable(bool on) {
    if (auto* ui = UiManager_GamePlay::instance.get())
        if (auto* b = ui->fire_Button.get()) b->interactable = on;
}

void setFireFill(float amount) {
    if (auto* ui = UiManager_GamePlay::instance.get())
        if (auto* img = ui->fireButton_fillImage.get()) img->setFillAmount(amount);
}

constexpr float kKickTime = 0.035f;
constexpr float kReturnTime = 0.02f;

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
        if (megazineSize < allowance) {
            bulletLefts_Megazine = megazineSize;
            availableAmmo = fh::addSaturating(allowance, -int64_t{megazineSize});
        } else {
            megazineSize = allowance;
            bulletLefts_Megazine = allowance;
            availableAmmo = 0;
        }
    }
    writeCounter(true);

    audioSrc_GunShot = gameObject().getComponent<fh::AudioSource>();
    if (auto* model = weapon_Model.get()) originalRotation = model->transform().localEulerAngles();
}

void weaponSystem::update() {
    Shot();

    if (auto* cam = FpsCamera.get()) {
        if (auto* muzzle = attackPoint.get()) {
            rayHit_Crosshair = fh::Physics::raycast(cam->transform().position(), muzzle->transform().forward());
            if (rayHit_Crosshair)
                if (auto* mark = croshair.get()) mark->transform().setPosition(rayHit_Crosshair->point);
        }
    }

    // No kick while the game runs slowed down.
    if (auto* tm = timeManager::instance.get(); tm && tm->slowMotion) {
        if (recoilRun_) stop(recoilRun_);
        if (auto* model = weapon_Model.get()) model->transform().setLocalEulerAngles(originalRotation);
    }

    auto* lm = LevelManager::Instance.get();
    if (lm && lm->giveExtraBullet) {
        availableAmmo = fh::addSaturating(availableAmmo, 1);
        // A refill already on its way takes the extra bullet along; a second one
        // landing after it would empty the freshly loaded magazine again.
        if (!reloading) Reload();
        run(lerpFillImage(reloadTime - 0.1f));
        if (auto* counter = megazine_Counter.get()) counter->color = fh::Color::white();
        lm->giveExtraBullet = false;
    }

    if (bulletLefts_Megazine > 0) return;
    // An empty magazine ends the turn once it has stayed empty for the countdown.
    timerMegazineToCheckEmptyState -= fh::Time::deltaTime();
    if (timerMegazineToCheckEmptyState < 0) {
        timerMegazineToCheckEmptyState = 5;
        if (lm) {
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
        if (auto* src = audioSrc_GunShot.get()) src->play();
        auto* ui = UiManager_GamePlay::instance.get();
        auto* cam = FpsCamera.get();
        if (ui && cam) {
            const fh::Quat facing = fh::Quat::lookRotation(cam->transform().forward(), fh::Vec3::up());
            if (auto* bullet = fh::spawn(ui->bullet_Template, muzzle->transform().position(), facing))
                if (auto* move = bullet->getComponent<MoveBullet>()) move->hitPoint = rayHit->point;
        }
        recoilRun_ = run(addRecoil());
        fh::spawn(bulletHole_Graphic, rayHit->point, fh::Quat::euler(0, 180, 0));
    }

    if (auto* shake = camShake.get()) run(shake->Shake(camShakeDuration, camShakeMagnitude));
    if (muzzle) fh::spawn(muzzleFlash_Graphic, muzzle->transform().position(), fh::Quat::identity());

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
        if (auto* counter = megazine_Counter.get()) {
            counter->color = fh::Color::red();
            counter->text = "No Ammo left!";
        }
        setFireFill(0);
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
    // A refill always loads a full magazine; what was left in it is dropped.
    if (megazineSize < availableAmmo) {
        bulletLefts_Megazine = megazineSize;
        availableAmmo -= megazineSize;
    } else {
        megazineSize = availableAmmo;
        bulletLefts_Megazine = availableAmmo;
        availableAmmo = 0;
    }
    writeCounter(true);
    reloading = false;
}

// [SECTION] control handlers

void weaponSystem::onShootButton_Click() {
    setFireButtonInteractable(false);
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
    if (auto* counter = megazine_Counter.get())
        counter->text = std::string(leadingSpace ? " " : "") + std::to_string(bulletLefts_Megazine) + " / " +
                        std::to_string(megazineSize);
}

// [SECTION] timed sequences

fh::Sequence weaponSystem::addRecoil() {
    float elapsed = 0;
    while (elapsed < kKickTime) {
        if (auto* model = weapon_Model.get()) {
            const fh::Vec3 c = model->transform().localEulerAngles();
            model->transform().setLocalEulerAngles(c + upRecoil * fh::clamp01(elapsed / kKickTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    if (auto* model = weapon_Model.get())
        model->transform().setLocalEulerAngles(model->transform().localEulerAngles() + upRecoil);
    run(removeRecoil());
}

fh::Sequence weaponSystem::removeRecoil() {
    float elapsed = 0;
    while (elapsed < kReturnTime) {
        if (auto* model = weapon_Model.get()) {
            const fh::Vec3 c = model->transform().localEulerAngles();
            model->transform().setLocalEulerAngles(c + (originalRotation - c) * fh::clamp01(elapsed / kReturnTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    if (auto* model = weapon_Model.get()) model->transform().setLocalEulerAngles(originalRotation);
}

fh::Sequence weaponSystem::lerpFillImage(float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        setFireFill(fh::clamp01(elapsed / duration));
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    setFireFill(1);
    readyToShoot = true;
    setFireButtonInteractable(true);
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
