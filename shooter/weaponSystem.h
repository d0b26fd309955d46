// The player's duel weapon: one real bullet per shot from a small magazine,
// the bullet counter, the fire-button fill, the crosshair, the kick and shake,
// the once-per-device aim tutorial, and the clock gate `Timestopper`.
//
// Control handlers (bound in the scene): onShootButton_Click (fire control
// pressed), onShootButton_Up (fire control released), onReloadButton_Click,
// onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmo,
// giveExtraBullet, runTimer, switchTurns), UiManager_GamePlay (fire_Button,
// fireButton_fillImage, bullet_Template), GameManager (Playerfire),
// timeManager (slowMotion).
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
#include "shooter/CamShake.h"

class weaponSystem : public fh::Component {
    FH_COMPONENT(weaponSystem)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<weaponSystem> instance;

    // Scene values (no defaults of their own).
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
    fh::Ref<fh::GameObject> Tutorialpanel;
    fh::Ref<fh::GameObject> aimTutorial;
    fh::Ref<fh::GameObject> shootTutorial;
    fh::Ref<fh::GameObject> RightShoot;
    fh::Ref<fh::GameObject> WrongShoot;
    fh::Ref<fh::GameObject> Fire;

    // Run-time state.
    int32_t availableAmmo = 0;         // reserve, not yet in the magazine
    int32_t bulletLefts_Megazine = 0;  // in the magazine
    fh::Ref<fh::AudioSource> audioSrc_GunShot;

private:
    fh::Vec3 originalRotation{};
    std::optional<fh::RayHit> rayHit;
    std::optional<fh::RayHit> rayHit_Crosshair;
    float timerMegazineToCheckEmptyState = 2;

public:
    bool Timestopper = false;  // the duel clocks and respawns run only while set

    // Control handlers.
    void onShootButton_Click();
    void onShootButton_Up();
    void onReloadButton_Click();
    void onAimButton_Click();

    // Fires one bullet if the weapon may; called at the start of every frame.
    void Shot();

    // The ray a shot flies along (muzzle position, muzzle forward); false
    // without a muzzle.
    bool aimRay(fh::Vec3& origin, fh::Vec3& dir) const;

    // Our own stop() sequence hides the base's stop(handle); keep both.
    using fh::Component::stop;

    void awake() override;
    void start() override;
    void update() override;
    void describe(fh::Describe& d) override;

private:
    fh::SequenceHandle recoilRun_;  // the running addRecoil, stopped in slow motion

    void Reload();
    void ReloadFinished();
    void resetShot();
    void writeCounter(bool leadingSpace);

    fh::Sequence addRecoil();
    fh::Sequence removeRecoil();
    fh::Sequence lerpFillImage(float duration);
    fh::Sequence AimTUT();
    fh::Sequence stop();
};
