// The match end: the verdict after the opponent's turn, the payout of a won bet,
// and a few pieces of shared duel state.
//
// Owns: the verdict (once per scene load), the stored points reset at the
// scene's start, the welcome panel's confirmation, the last broken target and
// the player's fire flag.
// Reads: inGameUiManager::instance (winscene, losescene, Tiescene,
// privacypolicy, showPanel), Betscenario::bs (Bet), Shooting::instance (once,
// TPSView when the opponent's clock ends the match), AdsHandler::AdsInstance
// (HideBannerAd), "Playerscore", "AIscore", "PlayerPoints".
// Read by: the turn controller (EndGame), the opponent's gun (FinsihGame), the
// bullet (DestroyedObj, Playerfire), the player's weapons (Playerfire), the
// menu controller (thingstooff), the welcome panel's control (okbutton).
#pragma once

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
    bool Playerfire = false;               // raised by the player's fire button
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

private:
    bool verdictStarted = false;  // this scene load's duel has had its verdict
};
