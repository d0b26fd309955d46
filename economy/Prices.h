// What things cost and pay, in coins and gems: the one place these numbers
// are typed. The bet panel's doors and the shop's cards are built from this
// table, the wallet charges and pays by it, and the bot checks the balances
// against it.
//
// Reads: nothing. Read by: economy/Wallet, Betscenario, Shop, the missions,
// the rewarded ad, the scene builders of the bet panel, the shop, the daily
// reward and the missions, the result screens, the bot.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prices {

// The stakes of the bet panel's three doors, left to right
// (Betscenario.firstBet, SecondBet, ThirdBet).
inline constexpr int32_t kDoorStakes[] = {500, 1000, 5000};
inline constexpr size_t kDoorCount = std::size(kDoorStakes);

// A won duel pays back this many times the stake.
inline constexpr int32_t kWinMultiple = 2;

// The shop's three exchanges, left to right (Shop.buycoin1, buycoin2, buycoin3).
struct Exchange {
    int32_t gems;   // given
    int32_t coins;  // got
};
inline constexpr Exchange kExchanges[] = {{10, 500}, {20, 1500}, {30, 5000}};
inline constexpr size_t kExchangeCount = std::size(kExchanges);

// The daily reward, in coins.
inline constexpr int32_t kDailyReward = 500;

// A rewarded ad watched to its end pays reward points ("Coins"), and each
// claimed mission pays mission points ("Gold"): counters of their own, not coins.
inline constexpr int32_t kRewardedAdPoints = 500;
inline constexpr int32_t kMissionPoints = 500;

// What a new player starts with.
inline constexpr int32_t kStartingCoins = 2000;
inline constexpr int32_t kStartingGems = 15;

}  // namespace prices
