// The turn controller of a duel: the player's turn, the hand-over to the
// opponent, the two turn clocks, the points of both sides and the strike bonuses.
// It is also where the duel's constants live (rounds per side, points per kind).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class LevelManager : public fh::Component {
    FH_COMPONENT(LevelManager)
public:
    static fh::Live<LevelManager> Instance;

    int32_t Points_Player = 0;
    int32_t Points_AI = 0;
    int32_t strikeRate = 0;  // scoring hits in a row this turn
    bool player_Turn = true;
    bool ai_Turn = false;
    int32_t currentLevel = 1;
    float levelTimer_Seconds = 60;    // the player's clock (scene value)
    float levelTimer_SecondsAi = 60;  // the opponent's clock (scene value)

private:
    float initialLevelTimer = 0;  // the player's clock as the duel started

public:
    int32_t levelAmmo = 3;
    int32_t levelAmmopractise = 300;
    int32_t WatermelonScore = 100;
    int32_t ChalkScore = 500;
    int32_t FireStickScore = 1000;
    bool giveExtraBullet = false;  // taken by the first weapon that sees it
    bool runTimer = true;          // arms the time-out check; cleared at start
    fh::Ref<fh::Image> PlayerTimeSlider;
    fh::Ref<fh::Image> AiTimeSlider;
    fh::Template Easy;
    fh::Template Medium;
    fh::Template Hard;
    bool once = true;  // the opponent's clock may end the match once
    fh::Ref<fh::GameObject> SpwamPos;
    fh::Ref<fh::Text> TimeOutText;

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

    // Called by the weapon when its magazine stayed empty, and by the time-out check.
    void switchTurns();
    // Called by the bullet on every broken target with that kind's points.
    void scoreDecider(int32_t score);
    // Clears the player's targets from the range (step 0 of the hand-over).
    void Destorryitems();
    // Tutorial hint panels, started by the bullet.
    fh::Sequence FireRight();
    fh::Sequence Firewrong();
    // Control handler: nothing in the game calls it.
    void updateCurrentLevel();
    // The two 1-second clock ticks.
    void PlayerTimer();
    void AiPlayerTimer();
    fh::Sequence OffTimerText();
    // The hand-over to the opponent.
    fh::Sequence startAiTurn();

private:
    void spawnOpponent();
    void showMessage(const std::string& text);
    fh::Sequence hideMessageLater();
};
