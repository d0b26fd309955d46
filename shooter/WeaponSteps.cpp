/*
 * Works on the fields a weapon passes in by reference and reaches the fire button, the extra
 * bullet and slow motion through live instances. The kick is a sequence: addRecoil tilts the model
 * over a few frames and then calls back, which is where the weapon can start removeRecoil. Bullet
 * counts are changed by loadAllowance, refillMagazine and takeExtraBullet, while the counter
 * functions only display what they are given. Scene objects are looked up again after each wait,
 * since they may be gone by the next frame.
 */
#include "shooter/WeaponSteps.h"

#include <string>

#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"

namespace weaponsteps {

namespace {

// Both times are in seconds and span only a few frames: at 60 frames a second the kick loop runs
// three times and the return loop twice.
constexpr float kKickTime = 0.035f;
constexpr float kReturnTime = 0.02f;

}  // namespace

void setFireButtonInteractable(bool on) {
    if (auto* ui = UiManager_GamePlay::instance.get())
        if (auto* b = ui->fire_Button.get()) b->interactable = on;
}

void setFireFill(float amount) {
    if (auto* ui = UiManager_GamePlay::instance.get())
        if (auto* img = ui->fireButton_fillImage.get()) img->setFillAmount(amount);
}

// Time is counted with deltaTime, so the fill slows down together with the game. A duration of 0
// or less skips the loop, and with it the division, and the weapon is ready at once.
fh::Sequence lerpFillImage(float duration, bool& readyToShoot) {
    float elapsed = 0;
    while (elapsed < duration) {
        setFireFill(fh::clamp01(elapsed / duration));
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    // The loop stops short of a full button, so the end is set by hand: with a duration of 0.1 and
    // frames of 0.04 it shows 0, 0.4 and 0.8, then 1 here.
    setFireFill(1);
    readyToShoot = true;
    setFireButtonInteractable(true);
}

fh::Sequence addRecoil(const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& upRecoil,
                       std::function<void()> then) {
    float elapsed = 0;
    while (elapsed < kKickTime) {
        if (auto* model = weaponModel.get()) {
            // The share is added to the angles the model has now, not to its rest rotation, so the
            // shares of successive frames pile up.
            const fh::Vec3 c = model->transform().localEulerAngles();
            model->transform().setLocalEulerAngles(c + upRecoil * fh::clamp01(elapsed / kKickTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    if (auto* model = weaponModel.get())
        model->transform().setLocalEulerAngles(model->transform().localEulerAngles() + upRecoil);
    // Reached only when the kick runs to its end; a kick stopped by holdStillInSlowMotion never
    // calls back.
    if (then) then();
}

fh::Sequence removeRecoil(const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& originalRotation) {
    float elapsed = 0;
    while (elapsed < kReturnTime) {
        if (auto* model = weaponModel.get()) {
            const fh::Vec3 c = model->transform().localEulerAngles();
            model->transform().setLocalEulerAngles(c + (originalRotation - c) * fh::clamp01(elapsed / kReturnTime));
        }
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    // Sets the rest rotation outright, so no tilt is left over whatever angle the kick had
    // reached.
    if (auto* model = weaponModel.get()) model->transform().setLocalEulerAngles(originalRotation);
}

// With an allowance of 10 and a magazine of 6, 6 are loaded and 4 stay in reserve. With an
// allowance of 4 the magazine itself becomes 4 and the reserve 0. The size is negated in 64 bits
// so that the negation cannot overflow.
void loadAllowance(int32_t allowance, int32_t& megazineSize, int32_t& inMagazine, int32_t& reserve) {
    if (megazineSize < allowance) {
        inMagazine = megazineSize;
        reserve = fh::addSaturating(allowance, -int64_t{megazineSize});
    } else {
        megazineSize = allowance;
        inMagazine = allowance;
        reserve = 0;
    }
}

// From a magazine of 6 and a reserve of 10, the first refill loads 6 and leaves 4; the next
// shrinks the magazine to 4 and empties the reserve. The smaller size is written back to the
// weapon and applies to later refills too.
void refillMagazine(int32_t& megazineSize, int32_t& inMagazine, int32_t& reserve) {
    if (megazineSize < reserve) {
        inMagazine = megazineSize;
        reserve -= megazineSize;
    } else {
        megazineSize = reserve;
        inMagazine = reserve;
        reserve = 0;
    }
}

void writeCounter(const fh::Ref<fh::Text>& counter, int32_t inMagazine, int32_t megazineSize, bool leadingSpace) {
    if (auto* c = counter.get())
        c->text = std::string(leadingSpace ? " " : "") + std::to_string(inMagazine) + " / " +
                  std::to_string(megazineSize);
}

// The red stays when writeCounter later replaces the text; takeExtraBullet is what turns the
// counter white again.
void showNoAmmo(const fh::Ref<fh::Text>& counter) {
    if (auto* c = counter.get()) {
        c->color = fh::Color::red();
        c->text = "No Ammo left!";
    }
    setFireFill(0);
}

void placeCrosshair(std::optional<fh::RayHit>& hit, fh::Vec3 origin, fh::Vec3 dir,
                    const fh::Ref<fh::GameObject>& croshair) {
    // A miss clears the stored hit but leaves the crosshair where the last hit put it.
    hit = fh::Physics::raycast(origin, dir);
    if (hit)
        if (auto* mark = croshair.get()) mark->transform().setPosition(hit->point);
}

void placeCrosshairAlongMuzzle(std::optional<fh::RayHit>& hit, const fh::Ref<fh::Camera>& cam,
                               const fh::Ref<fh::GameObject>& muzzle, const fh::Ref<fh::GameObject>& croshair) {
    auto* c = cam.get();
    auto* m = muzzle.get();
    if (c && m) placeCrosshair(hit, c->transform().position(), m->transform().forward(), croshair);
}

void holdStillInSlowMotion(fh::Component& weapon, fh::SequenceHandle& recoilRun,
                           const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& originalRotation) {
    auto* tm = timeManager::instance.get();
    if (!(tm && tm->slowMotion)) return;
    // The kick has to stop before the model is reset, or its next frame would tilt the model
    // again. A running removeRecoil may go on, as it heads for the same rotation.
    if (recoilRun) weapon.stop(recoilRun);
    if (auto* model = weaponModel.get()) model->transform().setLocalEulerAngles(originalRotation);
}

bool takeExtraBullet(int32_t& reserve, const fh::Ref<fh::Text>& counter) {
    auto* lm = LevelManager::Instance.get();
    if (!(lm && lm->giveExtraBullet)) return false;
    reserve = fh::addSaturating(reserve, 1);
    if (auto* c = counter.get()) c->color = fh::Color::white();
    // Clearing the flag makes one grant count once, though this is called again later.
    lm->giveExtraBullet = false;
    return true;
}

void shotHits(const fh::Ref<fh::AudioSource>& gunShot, const fh::Ref<fh::Camera>& cam,
              const fh::Ref<fh::GameObject>& muzzle, fh::Vec3 hitPoint) {
    // The sound comes before the check below, so it plays even when no bullet can be spawned.
    if (auto* src = gunShot.get()) src->play();
    auto* ui = UiManager_GamePlay::instance.get();
    auto* c = cam.get();
    auto* m = muzzle.get();
    if (!(ui && c && m)) return;
    const fh::Quat facing = fh::Quat::lookRotation(c->transform().forward(), fh::Vec3::up());
    if (auto* bullet = fh::spawn(ui->bullet_Template, m->transform().position(), facing))
        if (auto* move = bullet->getComponent<MoveBullet>()) move->hitPoint = hitPoint;
}

void shakeAndFlash(fh::Component& weapon, const fh::Ref<CamShake>& camShake, float duration, float magnitude,
                   const fh::Ref<fh::GameObject>& muzzle, const fh::Template& muzzleFlash) {
    if (auto* shake = camShake.get()) weapon.run(shake->Shake(duration, magnitude));
    if (auto* m = muzzle.get()) fh::spawn(muzzleFlash, m->transform().position(), fh::Quat::identity());
}

}  // namespace weaponsteps
