// The turn controller of the practice scene: the duel controller's turns and
// scoring with a clock that runs on frame time (shown as minutes:seconds),
// lower strike thresholds, no match end and no tutorial hints.
//
// Control handlers (offered to the scene): switchTurns, scoreDecider,
// updateCurrentLevel. Everything else runs from its own frame step and
// timed sequences.
//
// Reads: UiManager_GamePlay (levelTimer_Text, Message_Text, score texts,
// panels, cameras), playerController (canMove, startTPS), "PlayerDifficulty".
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

class LevelManagerPractise : public fh::Component {
    FH_COMPONENT(LevelManagerPractise)
public:
    static fh::Live<LevelManagerPractise> Instance;

    int32_t Points_Player = 0;
    int32_t Points_AI = 0;
    int32_t strikeRate = 0;  // scoring hits in a row this turn
    bool player_Turn = true;
    bool ai_Turn = false;
    int32_t currentLevel = 1;
    float levelTimer_Seconds = 30;    // the player's clock
    float levelTimer_SecondsAi = 30;  // the opponent's clock

private:
    float initialLevelTimer = 0;  // the player's clock as the scene started

public:
    int32_t levelAmmo = 3;
    int32_t levelAmmopractise = 300;
    int32_t WatermelonScore = 100;
    int32_t ChalkScore = 500;
    int32_t FireStickScore = 1000;
    bool giveExtraBullet = false;
    bool runTimer = true;  // cleared at start; set when the practice round is shown
    fh::Ref<fh::Image> PlayerTimeSlider;
    fh::Ref<fh::Image> AiTimeSlider;
    fh::Template Easy;
    fh::Template Medium;
    fh::Template Hard;
    fh::Ref<fh::GameObject> SpwamPos;

private:
    bool NewOnce = true;  // one hand-over per scene load

public:
    std::vector<fh::Ref<fh::GameObject>> OldThings;  // hidden at the hand-over
    std::vector<fh::Ref<fh::GameObject>> destroyedObjects_List;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

    void switchTurns();
    void scoreDecider(int32_t score);
    void updateCurrentLevel();
    // The hand-over to the opponent.
    fh::Sequence startAiTurn();
    // One slice of the opponent's clock; one is started on every frame of its turn.
    fh::Sequence AiTiimer();
    // Brings in a copy of the `Easy` opponent 2 s after it is started.
    fh::Sequence DestroyObj();

    // The clock as shown: minutes ":" seconds, two digits each.
    static std::string clockText(float seconds);

private:
    // `DestroyObj` has run for the opponent's turn: once per turn, or every
    // frame would bring in one more opponent without end.
    bool opponentBroughtIn_ = false;
    void spawnOpponent();
    void showMessage(const std::string& text);
    fh::Sequence hideMessageLater();
};
