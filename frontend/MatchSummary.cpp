#include "frontend/MatchSummary.h"

#include <string_view>

#include "economy/StoredKeys.h"
#include "economy/Wallet.h"
#include "frontend/Betscenario.h"
#include "platform/Prefs.h"

namespace {

constexpr fh::Color kLost{1, 0.45f, 0.4f, 1};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

void TextFrom::update() {
    auto* from = source.get();
    auto* to = gameObject().getComponent<fh::Text>();
    if (!from || !to || from->text.empty()) return;
    // Compared piece by piece: the label is rewritten only when it changes.
    const std::string_view t = to->text;
    const size_t n = prefix.size() + from->text.size() + suffix.size();
    if (t.size() == n && t.starts_with(prefix) && t.substr(prefix.size(), from->text.size()) == from->text &&
        t.ends_with(suffix))
        return;
    to->text.clear();
    to->text.append(prefix).append(from->text).append(suffix);
}

void ResultSummary::onEnable() {
    const int32_t player = fh::Prefs::getInt(keys::Playerscore), ai = fh::Prefs::getInt(keys::AIscore);
    auto* nameLabel = opponentName.get();
    const std::string name = nameLabel && !nameLabel->text.empty() ? upper(nameLabel->text) : "OPPONENT";
    if (auto* t = scores.get()) t->text = "YOU " + std::to_string(player) + "  -  " + std::to_string(ai) + " " + name;
    auto* bet = needs(Betscenario::bs);
    const int32_t stake = bet ? bet->Bet : 0;
    if (auto* t = coins.get()) {
        // A win pays back twice the stake; a loss or a tie keeps what was staked.
        t->text = outcome == Outcome::Win ? "+" + std::to_string(Wallet::winPayout(stake)) + " coins"
                                          : "-" + std::to_string(stake) + " coins";
        t->color = outcome == Outcome::Win ? kWonColour : kLost;
    }
}
