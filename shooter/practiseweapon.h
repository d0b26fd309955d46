// The player's weapon for in-scene practice on the duel range: the duel
// weapon (the shared flow of PlayerWeapon) with the practice allowance (300
// bullets) and nothing of a duel: it never ends a turn, runs no tutorial and
// has no clock gate.
//
// Control handlers (bound to the practice controls): onShootButton_Click,
// onShootButton_Up, onReloadButton_Click, onAimButton_Click.
//
// Reads through single live instances: LevelManager (levelAmmopractise,
// giveExtraBullet, Playerfire), UiManager_GamePlay (fire_Button,
// fireButton_fillImage, bullet_Template), timeManager (slowMotion).
#pragma once

#include <cstdint>

#include "shooter/PlayerWeapon.h"

class practiseweapon : public PlayerWeapon {
    FH_COMPONENT(practiseweapon)
public:
    // Set just before the first frame; a later weapon takes it over.
    static fh::Live<practiseweapon> instance;

    // Run-time state.
    int32_t availableAmmo = 0;  // reserve, not yet in the magazine

    void describe(fh::Describe& d) override;
    void start() override;

private:
    int32_t& reserve() override { return availableAmmo; }
    int32_t allowance(const LevelManager& lm) const override;
};
