#include "practice/practiseweapon.h"

#include <string>

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"

fh::Live<practiseweapon> practiseweapon::instance;
FH_LIVE(practiseweapon, instance)

namespace {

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
        const int32_t allowance = lm->levelAmmopractise;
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

void practiseweapon::update() {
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
}

void practiseweapon::Shot() {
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

void practiseweapon::resetShot() {
    if (bulletLefts_Megazine <= 0 && availableAmmo <= 0) {
        // Spent: nothing refills the practice allowance.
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

void practiseweapon::Reload() {
    reloading = true;
    invoke("ReloadFinished", reloadTime);
}

void practiseweapon::ReloadFinished() {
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

void practiseweapon::onShootButton_Click() {
    setFireButtonInteractable(false);
    shooting = true;
    if (auto* gm = GameManager::instance.get()) gm->Playerfire = true;
}

void practiseweapon::onShootButton_Up() { shooting = false; }

void practiseweapon::onReloadButton_Click() {
    if (bulletLefts_Megazine < megazineSize && !reloading) Reload();
}

void practiseweapon::onAimButton_Click() { readyToShoot = !readyToShoot; }

void practiseweapon::writeCounter(bool leadingSpace) {
    if (auto* counter = megazine_Counter.get())
        counter->text = std::string(leadingSpace ? " " : "") + std::to_string(bulletLefts_Megazine) + " / " +
                        std::to_string(megazineSize);
}

fh::Sequence practiseweapon::addRecoil() {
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

fh::Sequence practiseweapon::removeRecoil() {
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

fh::Sequence practiseweapon::lerpFillImage(float duration) {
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
