// The player's duel weapon: one real bullet per shot from a small magazine
// (the shared weapon flow of PlayerWeapon), the duel allowance, the end of the
// turn once the magazine has stayed empty and the once-per-device aim
// tutorial. It clears the clock gate `Timestopper` as it starts and raises it
// after the tutorial; the gate is the turn controller's, shown here under the
// weapon's name.
//
// Control handlers (bound in the scene): onShootButton_Click (fire control
// pressed), onShootButton_Up (fire control released), onReloadButton_Click,
// onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmo,
// giveExtraBullet, runTimer, switchTurns, Timestopper, Playerfire),
// UiManager_GamePlay (fire_Button, fireButton_fillImage, bullet_Template),
// timeManager (slowMotion).
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "shooter/PlayerWeapon.h"

class weaponSystem : public PlayerWeapon {
    FH_COMPONENT(weaponSystem)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<weaponSystem> instance;

    // Scene values (no defaults of their own).
    fh::Ref<fh::GameObject> Tutorialpanel;
    fh::Ref<fh::GameObject> aimTutorial;
    fh::Ref<fh::GameObject> shootTutorial;
    fh::Ref<fh::GameObject> RightShoot;
    fh::Ref<fh::GameObject> WrongShoot;
    fh::Ref<fh::GameObject> Fire;

    // Run-time state.
    int32_t availableAmmo = 0;  // reserve, not yet in the magazine

private:
    float timerMegazineToCheckEmptyState = 2;

public:
    // Control handler: the aim tutorial the first time, then the sight.
    void onAimButton_Click() override;

    // Our own stop() sequence hides the base's stop(handle); keep both.
    using fh::Component::stop;

    void awake() override;
    void start() override;
    void describe(fh::Describe& d) override;

private:
    int32_t& reserve() override { return availableAmmo; }
    int32_t allowance(const LevelManager& lm) const override;
    void whileEmpty() override;

    fh::Sequence AimTUT();
    fh::Sequence stop();
};
