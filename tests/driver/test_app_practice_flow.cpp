// Practice and the ad services through the game binary, as a player's
// controls drive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

gamerun::Result runScript(const std::string& args, const std::string& name, const std::string& folder) {
    return gamerun::runScriptFile(args, std::string(FH_SCRIPTS) + "/" + name, test_support::TempFolder(folder));
}

std::vector<std::string> answers(const gamerun::Result& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines())
        if (l.rfind("log ", 0) != 0) out.push_back(l);
    return out;
}

TEST(PracticeFlow, InScenePracticeFiresFromItsAllowanceAndItsWaysOutReloadTheMainScene) {
    const auto r = runScript("--scene 1", "practice_in_scene.txt", "prac_in_scene");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> expected = {
        "panel 25 shown",
        "weaponSystem.Timestopper = true",
        "LevelManager.runTimer = false",
        "practiseweapon.bulletLefts_Megazine = 10",
        "practiseweapon.availableAmmo = 290",
        "practiseweapon.availableAmmo = 280",  // one magazine fired, the next loaded
        "LevelManager.player_Turn = true",     // no turn ends in practice
        "LevelManager.DoOnce = true",
        "panel 26 shown",
        "timescale 1",
        "panel 28 shown",
        "scene 1",
        "panel 0 shown",
        "inGameUiManager.PraticeMode = false",  // a fresh copy of the scene
        "practiseweapon.availableAmmo = none",
        "panel 26 shown",
        "scene 1",
        "panel 0 shown",
        "panel 25 hidden",
    };
    EXPECT_EQ(answers(r), expected) << r.out;
}

TEST(PracticeFlow, ThePracticeSceneRunsItsClockAndTheSecondWeaponLeavesForScene3) {
    const auto r = runScript("--scene 1", "practice_scene.txt", "prac_scene");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> expected = {
        "scene 2",
        "panel 17 shown",
        "LevelManagerPractise.runTimer = true",
        "UiManager_GamePlay.levelTimer_Text = \"00:29\"",
        "UiManager_GamePlay.levelTimer_Text = \"00:28\"",
        "weaponSystem1.bulletLefts_Megazine = 10",
        "weaponSystem1.pmAmmo = 290",
        "timescale 0",
        "panel 0 shown",
        "UiManager_GamePlay.levelTimer_Text = \"00:28\"",  // paused: the clock stands
        "timescale 1",
        "scene 3",
        "scene 1",
        "panel 0 shown",
    };
    EXPECT_EQ(answers(r), expected) << r.out;
}

// Without a working ad service every flow shows the same panels, and no ad
// ever reaches the screen.
TEST(PracticeFlow, MenuFlowsAreTheSameWhateverTheAdServiceDoes) {
    const auto withAds = runScript("--scene 1 --ads ok", "practice_ads.txt", "ads_ok");
    ASSERT_EQ(withAds.status, 0) << withAds.out;
    auto panelsOf = [](const gamerun::Result& r) {
        std::vector<std::string> out;
        for (const std::string& l : answers(r))
            if (l.rfind("ad ", 0) != 0) out.push_back(l);
        return out;
    };
    EXPECT_EQ(gamerun::linesStartingWith(withAds, "ad showing Interstitial_Android").size(), 2u);
    for (const char* mode : {"failing", "slow", "offline"}) {
        SCOPED_TRACE(mode);
        const auto r = runScript(std::string("--scene 1 --ads ") + mode, "practice_ads.txt", std::string("ads_") + mode);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(panelsOf(r), panelsOf(withAds));
        EXPECT_EQ(gamerun::linesStartingWith(r, "ad none").size(), 2u) << r.out;
        EXPECT_TRUE(gamerun::linesStartingWith(r, "ad showing").empty());
    }
}

int liveCount(const std::string& line) { return std::stoi(line.substr(std::string("objects live ").size())); }

// Shot effects do not outlive what a player sees of them: a flash goes with
// its sparks, and the oldest marks go once enough stand, so a long session
// does not keep (and walk) an object for every shot it ever fired.
TEST(PracticeFlow, ALongSessionKeepsNoMoreObjectsThanItsFirstBurst) {
    const auto r = runScript("--scene 1", "practice_burst.txt", "prac_burst");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(gamerun::linesStartingWith(r, "practiseweapon.availableAmmo = "),
              (std::vector<std::string>{"practiseweapon.availableAmmo = 240", "practiseweapon.availableAmmo = 140"}));
    EXPECT_EQ(gamerun::linesStartingWith(r, "LevelManager.Points_Player = "),
              std::vector<std::string>{"LevelManager.Points_Player = 0"})
        << "the bursts went into the ground, not at targets";
    const auto counts = gamerun::linesStartingWith(r, "objects live ");
    ASSERT_EQ(counts.size(), 3u) << r.out;
    EXPECT_GT(liveCount(counts[1]), liveCount(counts[0])) << "the first burst's last marks stand";
    EXPECT_EQ(liveCount(counts[2]), liveCount(counts[1])) << "a hundred more shots keep nothing more";
}

TEST(PracticeFlow, AWatchedRewardedAdPaysFiveHundredCoinsAndASkippedOneNothing) {
    const auto r = runScript("--scene 1", "practice_rewarded.txt", "rewarded");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> expected = {
        "RewardedAD._showAdButton = interactable",
        "ad showing Rewarded_Android",
        "pref Coins = 500",
        "pref PlayerPoints = 2000",
        "RewardedAD._showAdButton = interactable",  // the next ad has loaded
        "pref Coins = 500",
        "pref PlayerPoints = 2000",
        "RewardedAD._showAdButton = not interactable",
    };
    EXPECT_EQ(answers(r), expected) << r.out;
}

}  // namespace
