// The player's coins ("PlayerPoints") and gems ("Diamond"): every change of
// either is one of these operations, each writing its keys in a fixed order.
// Balances saturate at the 32-bit limits instead of wrapping round.
//
// Reads and writes: the store (prices from economy/Prices.h). Called by:
// totalCoins (the starting grant), Betscenario (the stake), GameManager (a
// won duel), Shop (exchanges), rewardTimer (the daily reward).
#pragma once

#include <cstdint>

class Wallet {
public:
    static int32_t coins();
    static int32_t gems();

    // A new player's grant, once: "PlayerPoints", "Diamond", then "BC".
    static void grantStart();
    // Whether the balance covers `stake`.
    static bool covers(int32_t stake);
    // Takes the stake of a confirmed bet (a check with covers() comes first).
    static void stake(int32_t stake);
    // What a won duel pays for `stake`, and the payment.
    static int32_t winPayout(int32_t stake);
    static void payWin(int32_t stake);
    // The exchange of the shop's row for `gems`: false, and nothing changes,
    // when there is no such row or the gems do not cover it; otherwise it logs
    // the exchange, then adds the coins and takes the gems.
    static bool exchange(int32_t gems);
    // Adds the daily reward; returns the new balance.
    static int32_t claimDailyReward();
};
