// The computer opponent's gun: fires a real bullet whenever its muzzle ray lies
// on a target (at most once a second), and ends the opponent's turn when its
// rounds are spent or its clock runs out.
//
// Owns: the opponent's magazine and reserve, its counter text and its
// end-of-turn view (once per opponent).
// Reads: LevelManager::Instance (levelAmmo, giveExtraBullet,
// levelTimer_SecondsAi, runTimer), GameManager::instance (FinsihGame),
// UiManager_GamePlay::instance (bullet_Template, the fire button and its
// fill), weaponSystem::instance (audioSrc_GunShot, the shot's sound).
// Read by: the match end (once, TPSView), the benchmarks.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class Shooting : public fh::Component {
    FH_COMPONENT(Shooting)
public:
    // The most recently started opponent.
    static fh::Live<Shooting> instance;

    fh::Ref<fh::GameObject> AI_TpsController;
    fh::Ref<fh::GameObject> AI_TpsCam;
    fh::Ref<fh::GameObject> AI_FpsController;
    float reloadTime = 1;
    fh::Vec3 hitPoint{};  // target of the launch push
    int32_t speed = 0;    // size of the launch push
    fh::Ref<fh::GameObject> Raypoint;  // the muzzle
    float range = 20;
    bool isshooting = false;  // false for 1 s after each shot
    bool reloading = false;
    fh::Ref<fh::Text> megazine_Counter_Ai;
    int32_t bulletLefts_Megazine = 0;
    int32_t availableAmmo = 3;
    int32_t megazineSize = 1;
    fh::Template muzzleFlash_Graphic;
    fh::Template bulletHole_Graphic;

private:
    float timerMegazineToCheckEmptyState = 2;

public:
    bool once = true;  // the turn's end has not been started yet

    void describe(fh::Describe& d) override;
    void start() override;
    void update() override;

    // Ends the opponent's turn when due.
    void Checkstate();
    // The end-of-turn view; also started by GameManager.EndGame.
    fh::Sequence TPSView();

private:
    void ShotBot();
    void reload();
    void ReloadFinished();
    fh::Sequence DelayInFire();
    fh::Sequence lerpFillImage(float duration);
    void writeCounter(bool withPrefix);
};
