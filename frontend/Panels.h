// The panel numbers: `Panel` indexes the main scene's `Gamepannel` of
// inGameUiManager, `PracticePanel` the practice scene's `Gamepannel` of
// inGameUiManagerPr. The practice list keeps the main numbers for the panels
// it shares, but it is its own, shorter list with its own meanings for 0 and
// 18, so a number of one list cannot be handed to the other controller.
//
// Reads: nothing. Read by: both menu controllers, the bet panel, the match end
// (welcome panel), the cutscene, the scene builders, the bot and the tests.
#pragma once

#include <cstddef>

enum class Panel : size_t {
    MainMenu = 0,
    Versus = 1,
    Controls = 2,  // opened from the menu settings
    Matching = 3,
    // 4 is not addressed.
    RankList = 5,
    Settings = 6,
    Pause = 7,
    Tutorial = 8,
    LeftLayout = 9,    // the display hub's left-handed duel controls
    RightLayout = 10,  // the display hub's right-handed duel controls, shown when a duel begins
    Profile = 11,
    Win = 12,
    Lose = 13,
    DailyCoins = 14,
    ComingSoon = 15,
    Shop = 16,
    Difficulty = 17,
    Bet = 18,
    Back = 19,
    SettingsInGame = 20,
    ControlsInGame = 21,
    // 22 is not addressed.
    Welcome = 23,
    LeaveDuel = 24,
    PracticePlay = 25,
    PracticePause = 26,
    PracticeSettings = 27,
    LeavePractice = 28,
    Privacy = 29,
    Tie = 30,
    Rate = 31,
};
inline constexpr size_t kPanelCount = 32;

enum class PracticePanel : size_t {
    MainMenu = 0,  // also the pause overlay of a practice round
    Versus = 1,
    Controls = 2,
    Matching = 3,
    // 4 is not addressed.
    RankList = 5,
    Settings = 6,
    Pause = 7,
    Tutorial = 8,
    LeftLayout = 9,
    RightLayout = 10,
    Profile = 11,
    Win = 12,
    Lose = 13,
    DailyCoins = 14,
    ComingSoon = 15,
    Shop = 16,
    Difficulty = 17,  // the range choice a round opens on
    Start = 18,
    Back = 19,
    SettingsInGame = 20,
    ControlsInGame = 21,
};
inline constexpr size_t kPracticePanelCount = 22;

constexpr size_t panelIndex(Panel p) { return static_cast<size_t>(p); }
constexpr size_t panelIndex(PracticePanel p) { return static_cast<size_t>(p); }
