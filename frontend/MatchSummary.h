// What the duel's screens say about the match beyond what the rules write:
// the opponent's name with its turn, the player's points kept in view while
// the opponent shoots, and on the result screens both final scores, the
// opponent's name, what the duel did to the coin balance and the balance it
// left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

// Keeps a label's text to another's, between a prefix and a suffix (nothing
// while the other is empty).
class TextFrom : public fh::Component {
    FH_COMPONENT(TextFrom)
public:
    fh::Ref<fh::Text> source;
    std::string prefix, suffix;
    void update() override;
};

// On a result screen: filled in when the screen comes up, its figures
// counting up from nothing (the balance from what it was before the duel)
// over kCountFor seconds. The coins figure means the same on every screen:
// what the duel did to the balance, the stake and any payout together
// ("+500 coins" for a won 500 door, "-500 coins" for a lost or tied one).
// On a win, coins fly from the figure into the balance.
class ResultSummary : public fh::Component {
    FH_COMPONENT(ResultSummary)
public:
    enum class Outcome { Win, Loss, Tie };
    Outcome outcome = Outcome::Win;
    static constexpr fh::Color kWonColour{1, 0.82f, 0.2f, 1};
    static constexpr float kCountFor = 1.2f;  // seconds, unscaled
    fh::Ref<fh::Text> opponentName;  // the drawn opponent's name (set-up's label)
    fh::Ref<fh::Text> scores;        // "YOU 2500  -  1500 ALEXIS"
    fh::Ref<fh::Text> coins;         // "+500 coins"
    fh::Ref<fh::Text> balance;       // "6700"
    // Coin pictures (UiRects on the screen) that fly from the figure to the balance.
    std::vector<fh::Ref<fh::GameObject>> flying;
    fh::Vec2 flyFrom{}, flyTo{};  // their way, in the screen's reference pixels
    void onEnable() override;
    void update() override;

private:
    void show(float t);
    int32_t player_ = 0, ai_ = 0, change_ = 0, after_ = 0;
    std::string name_;
    float shownFor_ = 0;
};
