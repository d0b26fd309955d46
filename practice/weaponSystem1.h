// A second variant of the player's weapon: aims from the camera with a fixed
// offset instead of from the muzzle, draws on the practice allowance, and
// leaves its scene for scene 3 the first time its magazine is empty.
// Otherwise it is the duel weapon (the shared flow of PlayerWeapon): the same
// handlers, reload, refill, kick, shake, counter texts and spent state.
//
// Control handlers (bound in the scene): onShootButton_Click,
// onShootButton_Up, onReloadButton_Click, onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmopractise,
// levelAmmo, giveExtraBullet, runTimer, switchTurns, Playerfire),
// UiManager_GamePlay (fire_Button, fireButton_fillImage, bullet_Template),
// timeManager (slowMotion).
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "shooter/PlayerWeapon.h"

class weaponSystem1 : public PlayerWeapon {
    FH_COMPONENT(weaponSystem1)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<weaponSystem1> instance;

    static constexpr int kTargetScene = 3;

    // Scene values: the aim offset in world axes, added to the camera's
    // forward direction.
    float x = 0;
    float y = 0;

    // Run-time state.
    int32_t pmAmmo = 0;  // reserve, not yet in the magazine

private:
    float timerMegazineToCheckEmptyState = 2;
    bool once = true;  // scene 3 is asked for once

public:
    // The shot and crosshair ray: from the camera along aimDirection(); false
    // without a camera.
    bool aimRay(fh::Vec3& origin, fh::Vec3& dir) const override;
    // The direction of the shot and crosshair rays: camera forward + (x, y, 0).
    fh::Vec3 aimDirection() const;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    int32_t& reserve() override { return pmAmmo; }
    int32_t allowance(const LevelManager& lm) const override;
    bool crosshairRay(fh::Vec3& origin, fh::Vec3& dir) const override { return aimRay(origin, dir); }
    bool namesWhatItHits() const override { return false; }
    // The extra bullet waits in the reserve for the next refill.
    bool extraBulletRefills() const override { return false; }
    void whileEmpty() override;
};
