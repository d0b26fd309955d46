// The practice builders: the in-scene practice objects of scene 1, the ad and
// analytics services that scene 1 carries, and the scene values of the
// practice weapons and the practice scene.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "scenes/MainSceneParts.h"

// The practice weapon rig with its own controls, hidden until practice is
// chosen (fills MainSceneParts::practiceWeaponRig). Runs before the menus.
void buildMainPractice(MainSceneParts& p);
// The ad controller (only while none is live: it survives scene loads), the
// analytics start-up and the reward button on the shop panel. Runs after the menus.
void buildMainServices(MainSceneParts& p);

// What both practice weapons (practiseweapon, weaponSystem1) take from the
// player's rig: the sight camera, the muzzle, the crosshair, the model, the
// shake and the shot effects, with the practice kick and shake sizes.
template <class Weapon>
void wireToPlayerRig(Weapon& w, const MainSceneParts& p);

// Sort order of the in-scene practice controls: above the display hub's
// canvas, beneath the menu canvas (10) and its pause panels.
constexpr int kPracticeControlsOrder = 5;

namespace tuning::practice {
// The in-scene practice weapon (the allowance is the duel controller's 300).
constexpr float reloadTime = 1.0f;
constexpr float timeBetweenShots = 0.3f;
constexpr int32_t megazineSize = 10;
constexpr fh::Vec3 upRecoil{-4, 0, 0};
constexpr float camShakeMagnitude = 0.03f;
constexpr float camShakeDuration = 0.12f;

// The practice scene's clocks.
constexpr float playerClock = 30;
constexpr float aiClock = 30;
// The count shown while the "GET READY" panel stands (its set-up's wait).
constexpr float countIn = 3;

// The second weapon, in the practice scene: one magazine is one round.
constexpr float weapon1ReloadTime = 1.0f;
constexpr float weapon1TimeBetweenShots = 0.3f;
constexpr int32_t weapon1MegazineSize = 10;
constexpr float aimOffsetX = 0;  // the camera sight looks where the muzzle does
constexpr float aimOffsetY = 0;

// The ad service's identifiers for this game.
constexpr const char* androidGameId = "5512731";
constexpr const char* iOSGameId = "5512730";
}  // namespace tuning::practice

template <class Weapon>
void wireToPlayerRig(Weapon& w, const MainSceneParts& p) {
    using namespace tuning::practice;
    w.readyToShoot = false;  // the first aim makes it ready
    w.upRecoil = upRecoil;
    w.camShakeMagnitude = camShakeMagnitude;
    w.camShakeDuration = camShakeDuration;
    w.FpsCamera = p.fpsCamera;
    if (p.muzzle) w.attackPoint = p.muzzle->ref();
    if (p.crosshair) w.croshair = p.crosshair->ref();
    if (p.weaponModel) w.weapon_Model = p.weaponModel->ref();
    w.camShake = p.camShake;
    w.muzzleFlash_Graphic = p.muzzleFlash;
    w.bulletHole_Graphic = p.bulletHole;
}
