// What the two turn controllers (LevelManager, LevelManagerPractise) share:
// the points of both sides and the strike run, the allowances and points per
// kind, the stored level, the hand-over of the range to the opponent, the
// opponent picked by difficulty, the strike-bonus messages and the score
// labels. Each controller keeps its name, its stored keys, its describe() and
// its own clock, and fills in the hooks where it differs: when a strike pays,
// whether the extra bullet is handed out, what the hand-over clears and brings
// in, and what follows once both turns are over.
//
// Owns: the hand-over sequence and the message's hide timer, both ended with
// the controller.
// Reads: UiManager_GamePlay::instance (levelTimer_Text, Message_Text, the
// score texts, the turn panels and cameras), playerController::instance
// (canMove, startTPS), "PlayerDifficulty", "currentLevel".
// Read by: nothing through this class; each controller is read by its own name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class TurnController : public fh::Component {
public:
    int32_t Points_Player = 0;
    int32_t Points_AI = 0;
    int32_t strikeRate = 0;  // scoring hits in a row this turn
    bool player_Turn = true;
    bool ai_Turn = false;
    int32_t currentLevel = 1;
    float levelTimer_Seconds = 60;    // the player's clock (scene value)
    float levelTimer_SecondsAi = 60;  // the opponent's clock (scene value)

protected:
    float initialLevelTimer = 0;  // the player's clock as the turns started

public:
    int32_t levelAmmo = 3;
    int32_t levelAmmopractise = 300;
    int32_t WatermelonScore = 100;
    int32_t ChalkScore = 500;
    int32_t FireStickScore = 1000;
    bool giveExtraBullet = false;  // taken by the first weapon that sees it
    bool runTimer = true;          // cleared at start
    fh::Ref<fh::Image> PlayerTimeSlider;
    fh::Ref<fh::Image> AiTimeSlider;
    fh::Template Easy;
    fh::Template Medium;
    fh::Template Hard;
    fh::Ref<fh::GameObject> SpwamPos;  // where the opponent comes in

    void start() override;

    // Called by the weapon when its magazine stayed empty, and by the time-out
    // check: the first call in the player's turn hands the range over.
    void switchTurns();
    // Called by the bullet on every broken target with that kind's points;
    // the points it added to the side whose turn it is (a bonus included).
    int32_t scoreDecider(int32_t score);
    // Control handler: nothing in the game calls it.
    void updateCurrentLevel();
    // The hand-over to the opponent.
    fh::Sequence startAiTurn();

protected:
    // The stored keys every controller has, in their order.
    void describeTurns(fh::Describe& d);

    // The one hand-over of the turns: true until it has started.
    virtual bool& handOverPending() = 0;
    // Both turns are over and the time-out check calls again.
    virtual void bothTurnsOver() = 0;
    // Step 0 of the hand-over, before the player's clock is marked.
    virtual void clearPlayerRange() {}
    // The opponent comes onto the range (spawnOpponent, by default).
    virtual void bringInOpponent();
    // The strike runs that pay 100 more points and the extra bullet.
    virtual int32_t bonusPointsStrike() const = 0;
    virtual int32_t extraBulletStrike() const = 0;
    virtual bool extraBulletHandedOut() const { return true; }
    // The opponent's points also redraw the player's label on the opponent's panel.
    virtual bool showsBothOnOpponentTurn() const { return false; }
    // Each change of points goes to the log.
    virtual bool logsPoints() const { return false; }
    // A shown strike message hides itself 2 s later.
    virtual bool messageHides() const { return true; }

    // The stored difficulty picks the opponent; any other word spawns none.
    void spawnOpponent();
    void showMessage(const std::string& text);
    fh::Sequence hideMessageLater();

    // The clock label of the gameplay hub, when there is one.
    static void writeTimerText(const std::string& text, fh::Color color);
    static void writeTimerText(const std::string& text);
};
