// The turn controller of the practice scene: the duel controller's turns and
// scoring (the shared flow of TurnController) with a clock that runs on frame
// time (shown as minutes:seconds), lower strike thresholds, no match end and
// no tutorial hints.
//
// Control handlers (offered to the scene): switchTurns, scoreDecider,
// updateCurrentLevel. Everything else runs from its own frame step and
// timed sequences.
//
// Reads: UiManager_GamePlay (levelTimer_Text, Message_Text, score texts,
// panels, cameras), playerController (canMove, startTPS), "PlayerDifficulty".
#pragma once

#include <string>
#include <vector>

#include "duel/TurnController.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class LevelManagerPractise : public TurnController {
    FH_COMPONENT(LevelManagerPractise)
public:
    static fh::Live<LevelManagerPractise> Instance;

    LevelManagerPractise();

private:
    bool NewOnce = true;  // one hand-over per scene load

public:
    std::vector<fh::Ref<fh::GameObject>> OldThings;  // hidden at the hand-over
    std::vector<fh::Ref<fh::GameObject>> destroyedObjects_List;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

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

    bool& handOverPending() override { return NewOnce; }
    void bothTurnsOver() override;
    // The practice targets are only hidden, so they come back with the scene.
    void bringInOpponent() override;
    // After the 2nd scoring hit in a row 100 more points, after the 3rd the
    // extra bullet.
    int32_t bonusPointsStrike() const override { return 2; }
    int32_t extraBulletStrike() const override { return 3; }
    bool logsPoints() const override { return true; }
};
