/*
 * Lowers the global time scale on request and lets update() raise it again frame by frame. Two
 * flags record which slow motion is running; both recover through slowDownLength, which the breath
 * ability replaces and update() restores from the value start() saved. The breath ability also
 * doubles the look divisor until its cool-down ends.
 */
#include "shooter/timeManager.h"

#include "duel/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "shooter/playerController.h"

fh::Live<timeManager> timeManager::instance;
FH_LIVE(timeManager, instance)

namespace {

void setBreathButtonInteractable(fh::Component& by, bool on) {
    if (auto* ui = by.needs(UiManager_GamePlay::instance))
        if (auto* b = ui->holdbreath_Button.get()) b->interactable = on;
}

// Multiplies the current value, so each doubling needs exactly one halving: 3 becomes 6, then 3
// again.
void scaleLookDivisor(fh::Component& by, float factor) {
    if (auto* pc = by.needs(playerController::instance)) pc->mouseSenstivity *= factor;
}

}  // namespace

void timeManager::describe(fh::Describe& d) {
    d.field("slowDownFactor", slowDownFactor);
    d.field("slowDownLength", slowDownLength);
    d.field("breath_slowDownLength", breath_slowDownLength);
    d.field("originalSlowdownLength", originalSlowdownLength);
    d.field("slowMotion", slowMotion);
    d.field("breathHold_resetTimer", breathHold_resetTimer);
    d.field("breathAbilityUsing", breathAbilityUsing);
    d.field("canUseBreathAbility", canUseBreathAbility);
    d.field("timer", timer);

    d.op("doSlowMotion", [this] { doSlowMotion(); });
    d.op("doSlowMotion_breath", [this] { doSlowMotion_breath(); });
}

void timeManager::awake() {
    fh::claimLive(instance, *this, fh::LiveClaim::FirstStays);
}

void timeManager::start() { originalSlowdownLength = slowDownLength; }

void timeManager::update() {
    // A pause (scale 0) ends a running recovery, as a write of 1 does: the
    // recovery would otherwise run the game again under the pause panel.
    const bool paused = fh::Time::timeScale() == 0.0f;
    if (slowMotion) {
        if (!paused) recover();
        // The exact comparison works because recover() clamps the scale, so its last step lands on
        // 1 itself.
        if (paused || fh::Time::timeScale() == 1.0f) {
            setBreathButtonInteractable(*this, true);
            slowMotion = false;
        }
    }
    if (breathAbilityUsing) {
        if (!paused) recover();
        // The button stays off: the cool-down gives it back.
        if (paused || fh::Time::timeScale() == 1.0f) {
            breathAbilityUsing = false;
            slowDownLength = originalSlowdownLength;
        }
    }
    if (!canUseBreathAbility) {
        // Counting starts with the breath press, not after the recovery. Scaled time is added, so
        // the timer creeps during slow motion and stands still in a pause.
        timer += fh::Time::deltaTime();
        if (timer >= breathHold_resetTimer) {
            // Undoes the doubling made in doSlowMotion_breath().
            scaleLookDivisor(*this, 0.5f);
            setBreathButtonInteractable(*this, true);
            canUseBreathAbility = true;
            timer = 0;
        }
    }
}

// The scale climbs back in real time, so the recovery itself is not slowed.
void timeManager::recover() {
    // A length of zero or less restores full speed in one step and avoids the division.
    float scale = 1;
    if (slowDownLength > 0)
        scale = fh::clamp01(fh::Time::timeScale() + (1 / slowDownLength) * fh::Time::unscaledDeltaTime());
    // With length 2 and scale 0.05, a real frame of 0.02 seconds adds 0.01; the whole climb takes
    // about 1.9 real seconds.
    fh::Time::setTimeScale(scale);
}

void timeManager::doSlowMotion() {
    // A plain burst is ignored during the breath ability, so it cannot restart that recovery from
    // slowDownFactor.
    if (breathAbilityUsing) return;
    setBreathButtonInteractable(*this, false);
    fh::Time::setTimeScale(slowDownFactor);
    slowMotion = true;
}

void timeManager::doSlowMotion_breath() {
    // Refused from one press until the cool-down ends, which keeps the look divisor from being
    // doubled twice.
    if (!canUseBreathAbility) return;
    setBreathButtonInteractable(*this, false);
    fh::Time::setTimeScale(slowDownFactor);
    slowDownLength = breath_slowDownLength;
    scaleLookDivisor(*this, 2);
    breathAbilityUsing = true;
    canUseBreathAbility = false;
}
