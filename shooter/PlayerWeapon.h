// What the player's three weapons (weaponSystem, practiseweapon, weaponSystem1)
// share: the scene values of a magazine weapon, the shot (ray, bullet, hole,
// kick, shake, flash), the refill and its arithmetic, the counter texts, the
// fire-button fill, the crosshair, the extra bullet, the spent state and the
// control handlers. Each weapon keeps its name, its stored keys and its
// describe(), and fills in the hooks where it differs: where its reserve and
// allowance come from, the rays it aims along, whether it names what it hits,
// whether an extra bullet starts a refill, and what an empty magazine does.
//
// Owns: the running kick (stopped in slow motion) and the refill timer, both
// ended with the weapon.
// Reads: LevelManager::Instance (the allowance, giveExtraBullet, runTimer,
// switchTurns, Playerfire), UiManager_GamePlay::instance (fire_Button,
// fireButton_fillImage, bullet_Template), timeManager::instance (slowMotion),
// BulletCam::instance (told of every bullet fired).
// Read by: nothing through this class; each weapon is read by its own name.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class CamShake;
class LevelManager;

class PlayerWeapon : public fh::Component {
public:
    // Scene values (no defaults of their own).
    float reloadTime = 0;
    float timeBetweenShots = 0;
    int32_t megazineSize = 0;
    bool shooting = false;
    bool readyToShoot = false;
    bool reloading = false;
    fh::Ref<fh::Camera> FpsCamera;
    fh::Ref<fh::GameObject> attackPoint;  // the muzzle: where the bullet leaves
    fh::Ref<fh::GameObject> croshair;
    fh::Ref<fh::GameObject> weapon_Model;
    fh::Vec3 upRecoil{};
    fh::Template muzzleFlash_Graphic;
    fh::Template bulletHole_Graphic;
    fh::Ref<CamShake> camShake;
    float camShakeMagnitude = 0;
    float camShakeDuration = 0;
    fh::Ref<fh::Text> megazine_Counter;

    // Run-time state.
    int32_t bulletLefts_Megazine = 0;  // in the magazine
    fh::Ref<fh::AudioSource> audioSrc_GunShot;

    // Control handlers.
    void onShootButton_Click();
    void onShootButton_Up();
    void onReloadButton_Click();
    virtual void onAimButton_Click();

    // Fires one bullet if the weapon may; called at the start of every frame.
    void Shot();

    // The ray a shot flies along: the muzzle's position and forward direction;
    // false without a muzzle.
    virtual bool aimRay(fh::Vec3& origin, fh::Vec3& dir) const;

    void start() override;
    void update() override;

protected:
    fh::Vec3 originalRotation{};
    std::optional<fh::RayHit> rayHit;
    std::optional<fh::RayHit> rayHit_Crosshair;

    // The reserve, not yet in the magazine, under the weapon's own name.
    virtual int32_t& reserve() = 0;
    // The bullets of a turn, from the turn controller.
    virtual int32_t allowance(const LevelManager& lm) const = 0;
    // The crosshair's ray: from the camera along the muzzle's forward
    // direction; false without either.
    virtual bool crosshairRay(fh::Vec3& origin, fh::Vec3& dir) const;
    // The name of each object hit goes to the log.
    virtual bool namesWhatItHits() const { return true; }
    // An extra bullet starts a refill (else it waits for the next one).
    virtual bool extraBulletRefills() const { return true; }
    // Called every frame the magazine is empty, after the shot.
    virtual void whileEmpty() {}

    // An empty magazine that has stayed empty for `countdown` ends the turn:
    // the reserve goes back to the duel allowance and the countdown restarts
    // from `rearm`.
    void endTurnWhenEmpty(float& countdown, float rearm);

    // The stored keys and operations every weapon has, in their order: the
    // scene values, the run-time state after the reserve, the operations.
    void describeSceneValues(fh::Describe& d);
    void describeRunState(fh::Describe& d);
    void describeOperations(fh::Describe& d);

    void Reload();
    void ReloadFinished();
    void resetShot();
    void writeCounter(bool leadingSpace);

    fh::Sequence addRecoil();
    fh::Sequence removeRecoil();
    fh::Sequence lerpFillImage(float duration);

private:
    fh::SequenceHandle recoilRun_;  // the running addRecoil, stopped in slow motion

    void holdStillInSlowMotion();
    void takeExtraBullet();
};
