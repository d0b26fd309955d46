/*
 * Runs the opponent's gun from update(): each frame checks for the end of the turn, tries a shot,
 * takes up an extra bullet and counts down on an empty magazine. ShotBot() pays each shot from
 * availableAmmo, while isshooting and reloading hold the next one back until DelayInFire() or
 * ReloadFinished() releases them. At zero ammo or a spent clock Checkstate() starts TPSView(),
 * which swaps the views and passes on to the match end.
 */
#include "duel/Shooting.h"

#include <string>

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "shooter/weaponSystem.h"

fh::Live<Shooting> Shooting::instance;
FH_LIVE(Shooting, instance)

namespace {

bool isTargetTag(const std::string& tag) { return tag == "Chalk" || tag == "Watermelon" || tag == "FireStick"; }

}  // namespace

void Shooting::describe(fh::Describe& d) {
    d.field("AI_TpsController", AI_TpsController);
    d.field("AI_TpsCam", AI_TpsCam);
    d.field("AI_FpsController", AI_FpsController);
    d.field("reloadTime", reloadTime);
    d.field("hitPoint", hitPoint);
    d.field("speed", speed);
    d.field("Raypoint", Raypoint);
    d.field("range", range);
    d.field("isshooting", isshooting);
    d.field("reloading", reloading);
    d.field("megazine_Counter_Ai", megazine_Counter_Ai);
    d.field("bulletLefts_Megazine", bulletLefts_Megazine);
    d.field("availableAmmo", availableAmmo);
    d.field("megazineSize", megazineSize);
    d.field("muzzleFlash_Graphic", muzzleFlash_Graphic);
    d.field("bulletHole_Graphic", bulletHole_Graphic);
    d.field("timerMegazineToCheckEmptyState", timerMegazineToCheckEmptyState);
    d.field("once", once);

    d.op("Checkstate", [this] { Checkstate(); });
    d.op("TPSView", [this] { run(TPSView()); });
    d.op("ShotBot", [this] { ShotBot(); });
    d.op("ReloadFinished", [this] { ReloadFinished(); });
    d.op("DelayInFire", [this] { run(DelayInFire()); });
    d.opFloat("lerpFillImage", [this](float duration) { run(lerpFillImage(duration)); });
}

void Shooting::start() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    // The direction is normalized, so the push has the size of speed at any distance; an object
    // without a Rigidbody gets none.
    if (auto* rb = gameObject().getComponent<fh::Rigidbody>()) {
        rb->addForce(fh::normalize(hitPoint - transform().position()) * float(speed));
    }
    isshooting = true;
    if (auto* lm = needs(LevelManager::Instance)) availableAmmo = lm->levelAmmo;
    bulletLefts_Megazine = megazineSize;
    writeCounter(true);
}

void Shooting::update() {
    auto* lm = needs(LevelManager::Instance);
    Checkstate();
    // Checkstate() has already run in this frame, so the shot that spends the last round ends the
    // turn on the next one.
    if (availableAmmo != 0) ShotBot();

    if (lm && lm->giveExtraBullet) {
        availableAmmo = fh::addSaturating(availableAmmo, 1);
        reload();
        run(lerpFillImage(reloadTime - 0.1f));
        if (auto* t = wired(megazine_Counter_Ai, "megazine_Counter_Ai")) t->color = fh::Color::white();
        // Cleared at once, or the same grant would add a round again on the next frame.
        lm->giveExtraBullet = false;
    }

    if (bulletLefts_Megazine <= 0) {
        timerMegazineToCheckEmptyState -= fh::Time::deltaTime();
        if (timerMegazineToCheckEmptyState < 0) {
            if (lm) availableAmmo = lm->levelAmmo;
            reload();
            timerMegazineToCheckEmptyState = 2;
            if (lm) lm->runTimer = false;
        }
    }
}

void Shooting::Checkstate() {
    auto* lm = needs(LevelManager::Instance);
    // Under one second already counts as out: 0.9 ends the turn, 1.0 does not.
    const bool clockOut = lm && lm->levelTimer_SecondsAi < 1;
    if (once && (availableAmmo == 0 || clockOut)) {
        run(TPSView());
        // TPSView() waits 4 s while update() goes on, so without this flag each frame would start
        // another one.
        once = false;
    }
}

void Shooting::ShotBot() {
    if (!(isshooting && bulletLefts_Megazine >= 1 && !reloading)) return;
    auto* muzzle = Raypoint.get();
    if (!muzzle) return;
    const fh::Vec3 origin = muzzle->transform().position();
    const fh::Vec3 forward = muzzle->transform().forward();
    auto hit = fh::Physics::raycast(origin, forward, range);
    if (!hit) return;

    auto* target = hit->object.get();
    if (target && isTargetTag(target->tag)) {
        availableAmmo -= 1;
        auto* ui = needs(UiManager_GamePlay::instance);
        if (ui && ui->bullet_Template) {
            if (auto* bullet = fh::spawn(ui->bullet_Template, origin, muzzle->transform().rotation())) {
                if (auto* mb = bullet->getComponent<MoveBullet>()) mb->hitPoint = hit->point;
            }
        }
        run(DelayInFire());
        if (auto* w = weaponSystem::instance.get()) {  // its gunshot: none in the practice scene
            if (auto* src = w->audioSrc_GunShot.get()) src->play();
        }
        if (bulletHole_Graphic) fh::spawn(bulletHole_Graphic, hit->point, fh::Quat::euler(0, 180, 0));
        if (muzzleFlash_Graphic) fh::spawn(muzzleFlash_Graphic, origin, fh::Quat::identity());
    }
    // Reached after a hit on anything within range, target or not, so the counter loses its prefix
    // even when no shot is fired.
    writeCounter(false);
}

void Shooting::reload() {
    reloading = true;
    // Called back by name, the one describe() registers, so the two strings must stay equal.
    invoke("ReloadFinished", reloadTime);
}

void Shooting::ReloadFinished() {
    // With 10 rounds and a magazine size of 6, 4 stay in reserve; with 4 rounds and a size of 6,
    // the size itself drops to 4 and the reserve to 0.
    if (megazineSize < availableAmmo) {
        availableAmmo -= megazineSize;
    } else {
        megazineSize = availableAmmo;
        availableAmmo = 0;
    }
    bulletLefts_Megazine = megazineSize;
    writeCounter(true);
    reloading = false;
}

fh::Sequence Shooting::DelayInFire() {
    isshooting = false;
    co_await fh::wait(1.0f);
    isshooting = true;
}

fh::Sequence Shooting::lerpFillImage(float duration) {
    float elapsed = 0;
    // A duration of zero or less skips the loop, so nothing is divided by it and the fill goes
    // straight to full.
    while (elapsed < duration) {
        auto* ui = needs(UiManager_GamePlay::instance);
        if (auto* fill = ui ? ui->fireButton_fillImage.get() : nullptr) fill->setFillAmount(elapsed / duration);
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    auto* ui = needs(UiManager_GamePlay::instance);
    if (!ui) co_return;
    if (auto* fill = ui->fireButton_fillImage.get()) fill->setFillAmount(1);
    if (auto* button = ui->fire_Button.get()) button->interactable = true;
}

// Does not look at once: a caller that skips testing and clearing it can start the view a second
// time.
fh::Sequence Shooting::TPSView() {
    co_await fh::wait(4.0f);
    show(AI_TpsController, true);
    show(AI_TpsCam, true);
    show(AI_FpsController, false);
    // The verdict belongs to the match end, so it runs on even if hiding the
    // first-person rig has just hidden this opponent too.
    if (auto* gm = GameManager::instance.get()) gm->run(gm->FinsihGame());  // the practice scene has no match end
}

void Shooting::writeCounter(bool withPrefix) {
    auto* t = megazine_Counter_Ai.get();
    if (!t) return;
    // The first number is availableAmmo, not the rounds in the magazine: 3 rounds and a size of 1
    // read 3 / 1, then 2 / 1 after a shot.
    const std::string counts = std::to_string(availableAmmo) + " / " + std::to_string(megazineSize);
    t->text = withPrefix ? "Bullets: " + counts : counts;
}
