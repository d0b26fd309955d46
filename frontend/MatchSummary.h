// What the duel's screens say about the match beyond what the rules write:
// the opponent's name with its turn, the player's points kept in view while
// the opponent shoots, and on the result screens both final scores, the
// opponent's name and the coins the match won or lost.
#pragma once

#include <string>

#include "platform/Component.h"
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

// On a result screen: filled in when the screen comes up.
class ResultSummary : public fh::Component {
    FH_COMPONENT(ResultSummary)
public:
    enum class Outcome { Win, Loss, Tie };
    Outcome outcome = Outcome::Win;
    static constexpr fh::Color kWonColour{1, 0.82f, 0.2f, 1};
    fh::Ref<fh::Text> opponentName;  // the drawn opponent's name (set-up's label)
    fh::Ref<fh::Text> scores;        // "YOU 2500 - 1500 ALEXIS"
    fh::Ref<fh::Text> coins;         // "+1000 coins"
    void onEnable() override;
};
