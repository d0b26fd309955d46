// The result screens' summaries and the opponent's name on its turn.
#include "frontend/MatchSummary.h"
#include "frontend/RandomPlayers.h"
#include "scenes/MenuParts.h"

void buildMatchSummaries(MenuParts& m) {
    fh::Text* drawnName = m.randomPlayers ? m.randomPlayers->NameText.get() : nullptr;
    const struct {
        Panel panel;
        ResultSummary::Outcome outcome;
        float y;
    } screens[] = {{Panel::Win, ResultSummary::Outcome::Win, -130},
                   {Panel::Lose, ResultSummary::Outcome::Loss, -130},
                   {Panel::Tie, ResultSummary::Outcome::Tie, -130}};  // one baseline on every result screen
    for (const auto& s : screens) {
        fh::GameObject& panel = m.panel(s.panel);
        auto& summary = panel.addComponent<ResultSummary>();
        summary.outcome = s.outcome;
        if (drawnName) summary.opponentName = fh::Ref<fh::Text>(drawnName);
        summary.scores = &ui::label(panel, "FinalScores", "", ui::kCentre, {0, s.y}, {1100, 80}, 52);
        summary.coins = &ui::label(panel, "CoinsResult", "", ui::kCentre, {0, s.y - 90}, {700, 80}, 60, ResultSummary::kWonColour);
    }
    // The opponent's turn carries its name.
    if (auto* aiPanel = m.p.gamePlayPanelAi)
        for (const char* label : {"OpponentLabel", "OpponentTurnName"})
            if (auto* o = aiPanel->findChild(label))
                if (drawnName) {
                    auto& copy = o->addComponent<TextFrom>();
                    copy.source = fh::Ref<fh::Text>(drawnName);
                    if (std::string(label) == "OpponentTurnName") copy.suffix = " is shooting";
                }
}
