#include "frontend/MatchSummary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "economy/StoredKeys.h"
#include "economy/Wallet.h"
#include "frontend/Betscenario.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

namespace {

constexpr fh::Color kLost{1, 0.56f, 0.52f, 1};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Where a count that runs from 0 to `to` stands at `t` of its time: quick
// at first, settling at the end.
int32_t counted(int32_t to, float t) {
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    return int32_t(std::lround(double(to) * double(eased)));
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
    player_ = fh::Prefs::getInt(keys::Playerscore);
    ai_ = fh::Prefs::getInt(keys::AIscore);
    auto* nameLabel = opponentName.get();
    name_ = nameLabel && !nameLabel->text.empty() ? upper(nameLabel->text) : "OPPONENT";
    auto* bet = Betscenario::bs.get();  // a result without a bet panel staked nothing
    const int32_t stake = bet ? bet->Bet : 0;
    // The stake went in at the bet; a win paid back twice it.
    const int64_t won = int64_t(Wallet::winPayout(stake)) - stake;
    change_ = outcome == Outcome::Win ? int32_t(std::clamp<int64_t>(won, 0, INT32_MAX)) : -stake;
    after_ = Wallet::coins();
    if (auto* t = coins.get()) t->color = outcome == Outcome::Win ? kWonColour : kLost;
    shownFor_ = 0;
    show(0);
}

void ResultSummary::update() {
    if (shownFor_ >= kCountFor + 1) return;
    shownFor_ += fh::Time::unscaledDeltaTime();
    show(std::min(1.0f, shownFor_ / kCountFor));
}

void ResultSummary::show(float t) {
    if (auto* s = scores.get())
        s->setText("YOU " + std::to_string(counted(player_, t)) + "  -  " + std::to_string(counted(ai_, t)) + " " +
                   name_);
    const int32_t change = counted(change_, t);
    if (auto* c = coins.get()) c->setText((change_ >= 0 ? "+" : "-") + std::to_string(std::abs(change)) + " coins");
    if (auto* b = balance.get()) b->setText(std::to_string(after_ - change_ + change));
    // The coins fly one after another, each in a quarter of the count.
    for (size_t i = 0; i < flying.size(); ++i) {
        fh::GameObject* coin = flying[i].get();
        if (!coin) continue;
        const float start = 0.1f + 0.5f * float(i) / float(std::max<size_t>(1, flying.size() - 1));
        const float k = std::clamp((t - start) / 0.3f, 0.0f, 1.0f);
        const bool flies = outcome == Outcome::Win && change_ > 0 && k > 0 && k < 1;
        coin->setActive(flies);
        if (!flies) continue;
        if (auto* r = coin->getComponent<fh::UiRect>()) {
            const float arc = 4 * k * (1 - k) * 90;  // up over the way and down into the balance
            r->position = {flyFrom.x + (flyTo.x - flyFrom.x) * k + float(i % 3) * 14 - 14,
                           flyFrom.y + (flyTo.y - flyFrom.y) * k + arc};
        }
    }
}
