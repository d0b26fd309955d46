// The keys of the preferences store: the one place their names are typed.
// Every reader and writer names a key through `keys::`; `keys::kAll` lists
// them all, for the store fuzzer.
//
// Reads: nothing. Read by: every component that keeps a value across runs,
// the wallet, the bot, the store fuzzer and the store bench.
#pragma once

namespace keys {

// Coins, gems and the profile.
inline constexpr const char* PlayerPoints = "PlayerPoints";  // the coin balance (economy/Wallet only writes it)
inline constexpr const char* Diamond = "Diamond";            // the gem balance (economy/Wallet only writes it)
inline constexpr const char* BC = "BC";                      // 1 once the starting grant was made
inline constexpr const char* PlayerName = "PlayerName";
inline constexpr const char* CountryName = "CountryName";
inline constexpr const char* Avatar = "Avatar";              // the player's portrait, 0 or 1
inline constexpr const char* SettingAvatr = "SettingAvatr";  // 1 once the first portrait was picked
inline constexpr const char* AiAvatar = "AiAvatar";          // the matched opponent's portrait
inline constexpr const char* Gold = "Gold";                  // the missions' rewards, summed
inline constexpr const char* Coins = "Coins";                // the rewarded ads' rewards, summed
inline constexpr const char* palyerfire = "palyerfire";      // watermelons broken by the player's presses
inline constexpr const char* currentLevel = "currentLevel";  // the level counter

// The duel.
inline constexpr const char* PlayerDifficulty = "PlayerDifficulty";  // "Easy", "Normal" or "Difficult"
inline constexpr const char* Playerscore = "Playerscore";
inline constexpr const char* AIscore = "AIscore";
inline constexpr const char* TpsErr = "TpsErr";  // 1 once the opponent's closing view has started

// First-run and flow flags.
inline constexpr const char* FirstGame = "FirstGame";  // 1 once the first duel's cutscene has played
inline constexpr const char* Reatart = "Reatart";      // 1 while a rematch is pending
inline constexpr const char* welcome = "welcome";
inline constexpr const char* privacy = "privacy";

// Tutorial hint flags; the last four count by presence alone.
inline constexpr const char* OnlyFirstTime = "OnlyFirstTime";
inline constexpr const char* AIM1 = "AIM1";
inline constexpr const char* AIM2 = "AIM2";
inline constexpr const char* AIM3 = "AIM3";
inline constexpr const char* AIM4 = "AIM4";
inline constexpr const char* Quel = "Quel";
inline constexpr const char* DorvoQuel = "DorvoQuel";
inline constexpr const char* akhriBaar = "akhriBaar";
inline constexpr const char* FuckemAll = "FuckemAll";

inline constexpr const char* kAll[] = {
    PlayerPoints, Diamond, BC, PlayerName, CountryName, Avatar, SettingAvatr, AiAvatar, Gold, Coins,
    palyerfire, currentLevel, PlayerDifficulty, Playerscore, AIscore, TpsErr, FirstGame, Reatart, welcome,
    privacy, OnlyFirstTime, AIM1, AIM2, AIM3, AIM4, Quel, DorvoQuel, akhriBaar, FuckemAll,
};

}  // namespace keys
