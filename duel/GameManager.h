// The match end: the verdict after the opponent's turn, the payout of a won bet,
// and a few pieces of shared duel state.
//
// Owns: the verdict (once per scene load), the stored points reset at the
// scene's start, the stake taken for this duel, the welcome panel's
// confirmation and the last broken target. The player's fire flag is the turn
// controller's, shown here as Playerfire.
// Reads: Shooting::instance (once, TPSView when the opponent's clock ends the
// match), AdsHandler::AdsInstance (HideBannerAd), "Playerscore", "AIscore",
// "PlayerPoints".
// Tells (DuelEvents): the verdict's screen, the welcome panel's confirmation.
// Read by: the turn controller (EndGame), the opponent's gun (FinsihGame), the
// bullet (DestroyedObj), the bet panel (staked), the menu controller
// (thingstooff), the welcome panel's control (okbutton).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class GameManager : public fh::Component {
    FH_COMPONENT(GameManager)
public:
    static fh::Live<GameManager> instance;

    fh::Ref<fh::GameObject> DestroyedObj;  // the last broken target
    fh::Ref<fh::GameObject> Ai_TpsCam;
    std::vector<fh::Ref<fh::GameObject>> thingstooff;  // duel-only objects
    bool onlyoneTime = true;  // the win payout is still to be made

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void onAppQuit() override;

    // Called by the turn controller when the opponent's clock reaches 0.
    void EndGame();
    // The verdict, started by the opponent's end-of-turn view.
    fh::Sequence FinsihGame();
    // Control handlers.
    void Childfound();
    void okbutton();

    // The bet panel took this stake for the duel: a win pays it back twice.
    void staked(int32_t stake);

private:
    bool verdictStarted = false;  // this scene load's duel has had its verdict
    int32_t stake_ = 0;           // none without a bet: nothing to pay back
};
