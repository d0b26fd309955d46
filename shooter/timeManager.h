// Slow motion: the plain burst (doSlowMotion) and the hold-breath ability
// (doSlowMotion_breath), which also halves the look speed and then cools down.
// Both lower the global time scale; it climbs back to 1 in real time.
//
// Control handlers: doSlowMotion, doSlowMotion_breath (both disable
// UiManager_GamePlay.holdbreath_Button). Writes playerController.mouseSenstivity.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class timeManager : public fh::Component {
    FH_COMPONENT(timeManager)
public:
    // Registered at creation; a second copy destroys its own scene object.
    static fh::Live<timeManager> instance;

    // Scene values; public so that the scene builders can set them.
    float slowDownFactor = 0.05f;        // time scale at the start of a slow motion
    float slowDownLength = 2;            // recovery: the scale rises 1/length per real second
    float breath_slowDownLength = 2;     // recovery length during the hold-breath ability

private:
    float originalSlowdownLength = 2;

public:
    bool slowMotion = false;  // a plain slow motion is running; the weapons hold still

private:
    float breathHold_resetTimer = 10;  // cool-down, game seconds
    bool breathAbilityUsing = false;
    bool canUseBreathAbility = true;
    float timer = 0;

public:
    // Control handlers.
    void doSlowMotion();
    void doSlowMotion_breath();

    void awake() override;
    void start() override;
    void update() override;
    void describe(fh::Describe& d) override;

private:
    void recover();
};
