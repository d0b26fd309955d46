/*
 * Keeps both balances in the preferences store and caches nothing, so each call works on the
 * stored values. Prices come from the shared table.
 */
#include "economy/Wallet.h"

#include <string>

#include "economy/Prices.h"
#include "economy/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"

int32_t Wallet::coins() { return fh::Prefs::getInt(keys::PlayerPoints); }

int32_t Wallet::gems() { return fh::Prefs::getInt(keys::Diamond); }

void Wallet::grantStart() {
    if (fh::Prefs::getInt(keys::BC) != 0) return;
    fh::Prefs::setInt(keys::PlayerPoints, prices::kStartingCoins);
    fh::Prefs::setInt(keys::Diamond, prices::kStartingGems);
    // Written last: a grant cut short before this line is made again by the next call.
    fh::Prefs::setInt(keys::BC, 1);
}

bool Wallet::covers(int32_t stake) { return coins() >= stake; }

// Widened before negating, because the lowest 32-bit value has no positive counterpart in 32 bits.
void Wallet::stake(int32_t stake) { fh::Prefs::addInt(keys::PlayerPoints, -static_cast<int64_t>(stake)); }

// A stake of 500 pays 1000, the stake itself included.
int32_t Wallet::winPayout(int32_t stake) { return fh::mulSaturating(prices::kWinMultiple, stake); }

void Wallet::payWin(int32_t stake) { fh::Prefs::addInt(keys::PlayerPoints, winPayout(stake)); }

bool Wallet::exchange(int32_t gems) {
    for (const auto& row : prices::kExchanges) {
        if (row.gems != gems) continue;
        // The class name is needed because the parameter hides the function gems(). Checking
        // before either write keeps a refusal free of changes.
        if (Wallet::gems() < row.gems) return false;
        fh::Log::info("minus " + std::to_string(row.gems) + " gems");
        fh::Prefs::addInt(keys::PlayerPoints, row.coins);
        fh::Prefs::addInt(keys::Diamond, -static_cast<int64_t>(row.gems));
        return true;
    }
    return false;
}

int32_t Wallet::claimDailyReward() {
    const int32_t balance = fh::addSaturating(coins(), prices::kDailyReward);
    fh::Prefs::setInt(keys::PlayerPoints, balance);
    return balance;
}
