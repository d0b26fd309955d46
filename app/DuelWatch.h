// Watches the log for the verdicts of duels while it lives: the match end
// logs "Win" and the balance, "Loose" or "Tie", and the stored points then
// hold both scores.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/Replay.h"

class DuelWatch {
public:
    explicit DuelWatch(std::function<void(const fh::ReplayDuel&)> onDuel);
    ~DuelWatch();
    DuelWatch(const DuelWatch&) = delete;
    DuelWatch& operator=(const DuelWatch&) = delete;

    // The verdict an information line of the log gives, if it gives one.
    static std::optional<fh::ReplayVerdict> verdictOf(std::string_view text);
};
