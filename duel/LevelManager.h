// The turn controller of a duel: the player's turn, the hand-over to the
// opponent (the shared flow of TurnController), the two 1-second turn clocks,
// the time-out, the match end by the opponent's clock and the strike bonuses.
// It is also where the duel's constants live (rounds per side, points per kind).
//
// Owns: both sides' points and the strike run, the two clocks and their bars,
// the targets standing at the start and the respawned copies, the hand-over.
// It also keeps the duel's state that the weapon and the menus set: the clock
// gate, whether the duel has been shown, whether practice was chosen and the
// player's fire flag. They are shown under the names the weapon, the menu
// controller and the match end have always shown them by
// (weaponSystem.Timestopper, inGameUiManager.once and PraticeMode,
// GameManager.Playerfire), through forwarded().
//
// Reads: GameManager::instance (EndGame), UiManager_GamePlay::instance (clock
// and score texts, the turn panels and cameras), playerController::instance
// (canMove, startTPS), weaponSystem::instance (its tutorial hint panels).
// Read by: the weapons (levelAmmo, levelAmmopractise, giveExtraBullet,
// runTimer, switchTurns, Timestopper, Playerfire), the opponent's weapon
// Shooting (levelAmmo, giveExtraBullet, levelTimer_SecondsAi), the bullet
// (scoreDecider, strikeRate, the tutorial hints, Playerfire), the respawner
// (clones, Timestopper), the menu controller (runTimer, duelShown,
// PraticeMode, Timestopper).
#pragma once

#include <cstdint>
#include <vector>

#include "duel/TurnController.h"
#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class LevelManager : public TurnController {
    FH_COMPONENT(LevelManager)
public:
    static fh::Live<LevelManager> Instance;

    bool once = true;  // the opponent's clock may end the match once
    fh::Ref<fh::Text> TimeOutText;

    // The clock gate: the two clocks, the time-out and the respawns run only
    // while it is set. The weapon clears it as it starts and raises it 5 s
    // after the aim tutorial; choosing practice raises it.
    bool Timestopper = false;
    // The duel has been shown (the menu's set-up is over): the player's clock
    // runs only then.
    bool duelShown = false;
    // Practice was chosen in the menu: no extra bullet, messages stay up.
    bool PraticeMode = false;
    // Raised by the player's fire button; a broken watermelon counts it for
    // the mission and clears it.
    bool Playerfire = false;

    // One of the flags above, under the name another component shows it by.
    static fh::ForwardedFlag forwarded(bool LevelManager::*flag);

private:
    bool DoOnce = true;  // one hand-over per duel
    bool timedOut = false;  // the time-out acts once per run of the player's clock

public:
    std::vector<fh::Ref<fh::GameObject>> OldThings;  // targets standing at the start
    std::vector<fh::Ref<fh::GameObject>> clones;     // respawned copies

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

    // Clears the player's targets from the range (step 0 of the hand-over).
    void Destorryitems();
    // Tutorial hint panels, started by the bullet.
    fh::Sequence FireRight();
    fh::Sequence Firewrong();
    // The two 1-second clock ticks.
    void PlayerTimer();
    void AiPlayerTimer();
    fh::Sequence OffTimerText();

private:
    bool& handOverPending() override { return DoOnce; }
    void bothTurnsOver() override;
    void clearPlayerRange() override { Destorryitems(); }
    // After the 13th scoring hit in a row 100 more points, after the 14th the
    // extra bullet (not in in-scene practice).
    int32_t bonusPointsStrike() const override { return 13; }
    int32_t extraBulletStrike() const override { return 14; }
    bool extraBulletHandedOut() const override;
    bool showsBothOnOpponentTurn() const override { return true; }
    // In in-scene practice the message stays up.
    bool messageHides() const override;
};
