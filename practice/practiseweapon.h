// The player's weapon for in-scene practice on the duel range: the duel
// weapon with the practice allowance (300 bullets) and nothing of a duel: it
// never ends a turn, runs no tutorial and has no clock gate.
//
// Control handlers (bound to the practice controls): onShootButton_Click,
// onShootButton_Up, onReloadButton_Click, onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmopractise,
// giveExtraBullet), UiManager_GamePlay (fire_Button, fireButton_fillImage,
// bullet_Template), GameManager (Playerfire), timeManager (slowMotion).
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

class practiseweapon : public fh::Component {
    FH_COMPONENT(practiseweapon)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<practiseweapon> instance;

    // Scene values.
    float reloadTime = 0;
    float timeBetweenShots = 0;
    int32_t megazineSize = 0;
    bool shooting = false;
    bool readyToShoot = false;
    bool reloading = false;
    fh::Ref<fh::Camera> FpsCamera;
    fh::Ref<fh::GameObject> attackPoint;  // the muzzle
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
    int32_t availableAmmo = 0;         // reserve, not yet in the magazine
    int32_t bulletLefts_Megazine = 0;  // in the magazine
    fh::Ref<fh::AudioSource> audioSrc_GunShot;

private:
    fh::Vec3 originalRotation{};
    std::optional<fh::RayHit> rayHit;
    std::optional<fh::RayHit> rayHit_Crosshair;

public:
    // Control handlers.
    void onShootButton_Click();
    void onShootButton_Up();
    void onReloadButton_Click();
    void onAimButton_Click();

    // Fires one bullet if the weapon may; called at the start of every frame.
    void Shot();

    void describe(fh::Describe& d) override;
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
