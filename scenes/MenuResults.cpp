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
        // What the duel did to the balance, then the balance it left in a pill
        // like the top bar's, on one line; a win's coins fly from one to the other.
        const float line = s.y - 90;
        summary.coins = &ui::label(panel, "CoinsResult", "", ui::kCentre, {-240, line}, {520, 80}, 60,
                                   ResultSummary::kWonColour);
        fh::GameObject& pill = ui::rect(panel, "BalancePill", ui::kCentre, {250, line}, {400, 104});
        pill.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.20f, 1};
        ui::picture(pill, "CoinIcon", "coin", ui::kLeft, {52, 0}, {64, 64});
        summary.balance = &ui::display(pill, "Balance", "", ui::kCentre, {40, 0}, {290, 84}, ui::kTypeHeading, ui::kGold);
        summary.flyFrom = {-240, line};
        summary.flyTo = {250 - 200 + 52, line};
        for (int i = 0; i < 6; ++i) {
            fh::Image& coin = ui::picture(panel, "FlyingCoin", "coin", ui::kCentre, summary.flyFrom, {56, 56});
            coin.raycastTarget = false;
            coin.gameObject().setActive(false);
            summary.flying.push_back(coin.gameObject().ref());
        }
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
