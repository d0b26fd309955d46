/*
 * Fits the shared weapon flow to the duel: bullets come from levelAmmo, a magazine that stays
 * empty ends the turn, and the first aim press may start a tutorial. That press runs two sequences
 * side by side, one showing the panels and one setting LevelManager's Timestopper, the flag that
 * start() clears and the tutorial check reads.
 */
#include "shooter/weaponSystem.h"

#include "duel/LevelManager.h"
#include "economy/StoredKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

fh::Live<weaponSystem> weaponSystem::instance;
FH_LIVE(weaponSystem, instance)

// [SECTION] fields and operations by name

void weaponSystem::describe(fh::Describe& d) {
    describeSceneValues(d);
    d.field("Tutorialpanel", Tutorialpanel);
    d.field("aimTutorial", aimTutorial);
    d.field("shootTutorial", shootTutorial);
    d.field("RightShoot", RightShoot);
    d.field("WrongShoot", WrongShoot);
    d.field("Fire", Fire);
    d.field("availableAmmo", availableAmmo);
    describeRunState(d);
    d.field("timerMegazineToCheckEmptyState", timerMegazineToCheckEmptyState);
    // The value lives in LevelManager; the weapon only forwards the name and holds no copy.
    d.field("Timestopper", LevelManager::forwarded(&LevelManager::Timestopper));

    describeOperations(d);
    d.op("AimTUT", [this] { run(AimTUT()); });
    d.op("stop", [this] { run(stop()); });
}

// [SECTION] lifecycle

void weaponSystem::awake() { timerMegazineToCheckEmptyState = 2; }

void weaponSystem::start() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    if (auto* lm = needs(LevelManager::Instance)) lm->Timestopper = false;
    PlayerWeapon::start();
}

int32_t weaponSystem::allowance(const LevelManager& lm) const { return lm.levelAmmo; }

// An empty magazine ends the turn once it has stayed empty for the countdown.
void weaponSystem::whileEmpty() { endTurnWhenEmpty(timerMegazineToCheckEmptyState, 5); }

// [SECTION] control handlers

void weaponSystem::onAimButton_Click() {
    // The aim tutorial runs once per device, in a duel whose clocks still stand.
    auto* lm = needs(LevelManager::Instance);
    // The key's presence counts, not its value. A missing LevelManager does not block the
    // tutorial.
    if (!fh::Prefs::hasKey(keys::OnlyFirstTime) && !(lm && lm->Timestopper)) {
        fh::Log::error("Aim Button is Clicked");
        // Stored before the sequences start, so another press cannot start them again, even if
        // they are cut short.
        fh::Prefs::setInt(keys::OnlyFirstTime, 1);
        run(AimTUT());
        run(stop());
    }
    PlayerWeapon::onAimButton_Click();
}

// [SECTION] timed sequences

fh::Sequence weaponSystem::AimTUT() {
    // Counted in waited seconds, the aim panel shows from 0 to 5 and the shoot panel from 6.5 to
    // 11.5; Fire is hidden from 5 to 11.5.
    show(Tutorialpanel, true);
    show(aimTutorial, true);
    co_await fh::wait(5.0f);
    show(Tutorialpanel, false);
    show(aimTutorial, false);
    show(Fire, false);
    co_await fh::wait(1.5f);
    show(Tutorialpanel, true);
    show(shootTutorial, true);
    co_await fh::wait(5.0f);
    show(Fire, true);
    show(Tutorialpanel, false);
    show(shootTutorial, false);
}

fh::Sequence weaponSystem::stop() {
    // Matches the first wait in AimTUT(), so the flag is set about when the aim panel closes.
    co_await fh::wait(5.0f);
    if (auto* lm = needs(LevelManager::Instance)) lm->Timestopper = true;
}
