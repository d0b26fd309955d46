// A second variant of the player's weapon: aims from the camera with a fixed
// offset instead of from the muzzle, draws on the practice allowance, and
// leaves its scene for scene 3 the first time its magazine is empty.
// Otherwise it is the duel weapon: the same handlers, reload, refill, kick,
// shake, counter texts and spent state.
//
// Control handlers (bound in the scene): onShootButton_Click,
// onShootButton_Up, onReloadButton_Click, onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmopractise,
// levelAmmo, giveExtraBullet, runTimer, switchTurns), UiManager_GamePlay
// (fire_Button, fireButton_fillImage, bullet_Template), GameManager
// (Playerfire), timeManager (slowMotion).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class CamShake;

class weaponSystem1 : public fh::Component {
    FH_COMPONENT(weaponSystem1)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<weaponSystem1> instance;

    static constexpr int kTargetScene = 3;

    // Scene values.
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
    // Aim offset in world axes, added to the camera's forward direction.
    float x = 0;
    float y = 0;

    // Run-time state.
    int32_t pmAmmo = 0;                // reserve, not yet in the magazine
    int32_t bulletLefts_Megazine = 0;  // in the magazine
    fh::Ref<fh::AudioSource> audioSrc_GunShot;

private:
    fh::Vec3 originalRotation{};
    std::optional<fh::RayHit> rayHit;
    std::optional<fh::RayHit> rayHit_Crosshair;
    float timerMegazineToCheckEmptyState = 2;
    bool once = true;  // scene 3 is asked for once

public:
    // Control handlers.
    void onShootButton_Click();
    void onShootButton_Up();
    void onReloadButton_Click();
    void onAimButton_Click();

    // Fires one bullet if the weapon may; called every frame.
    void Shot();
    // The direction of the shot and crosshair rays: camera forward + (x, y, 0).
    fh::Vec3 aimDirection() const;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    fh::SequenceHandle recoilRun_;  // the running addRecoil, stopped in slow motion

    void Reload();
    void ReloadFinished();
    void resetShot();
    void writeCounter(bool leadingSpace);

    fh::Sequence addRecoil();
    fh::Sequence removeRecoil();
    fh::Sequence lerpFillImage(float duration);
};
