/*
 * Turns informational log lines into duel verdicts: the constructor installs the log tap,
 * verdictOf sorts each line, and the destructor clears the tap.
 */
#include "app/DuelWatch.h"

#include "economy/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

DuelWatch::DuelWatch(std::function<void(const fh::ReplayDuel&)> onDuel) {
    fh::Log::setTap([onDuel = std::move(onDuel)](fh::LogLevel level, std::string_view text) {
        if (level != fh::LogLevel::Info) return;
        // Both scores are read while the line is being logged, so they must be stored before it.
        if (auto v = verdictOf(text)) onDuel({*v, fh::Prefs::getInt(keys::Playerscore), fh::Prefs::getInt(keys::AIscore)});
    });
}

DuelWatch::~DuelWatch() { fh::Log::setTap({}); }

std::optional<fh::ReplayVerdict> DuelWatch::verdictOf(std::string_view text) {
    // "Win" is followed by the balance before the payout.
    if (text.starts_with("Win")) {
        // "Win200" and "Win-50" pass; a bare "Win" or "Winner" does not.
        const size_t digits = text.find_first_not_of('-', 3);
        if (digits != std::string_view::npos && text.find_first_not_of("0123456789", digits) == std::string_view::npos)
            return fh::ReplayVerdict::Win;
    }
    if (text == "Loose") return fh::ReplayVerdict::Loss;
    if (text == "Tie") return fh::ReplayVerdict::Tie;
    return std::nullopt;
}
