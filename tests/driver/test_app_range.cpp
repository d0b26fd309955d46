// The range as scene content: every one of the nine targets stands within the
// player's look cone and breaks when aimed at through the input axes and shot.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

TEST(DriverRange, EveryTargetBreaksWhenAimedAtAndShot) {
    gamerun::Result r = gamerun::runScriptFile("--scene 1", std::string(FH_SCRIPTS) + "/range.txt",
                                               test_support::TempFolder("range"));
    ASSERT_TRUE(gamerun::linesStartingWith(r, "error: ").empty()) << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Success: its Watermelon").size(), 4u);
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Success: its Chalk").size(), 3u);
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Success: its FireStick").size(), 2u);
    // 4 x 100 + 3 x 500 + 2 x 1000, with no strike bonus below 13 hits in a row.
    EXPECT_EQ(gamerun::linesStartingWith(r, "LevelManager.Points_Player = 3900").size(), 1u) << r.out;
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(gamerun::linesStartingWith(r, "LevelManager.OldThings[" + std::to_string(k) + "] = hidden").size(), 1u)
            << "target " << k;
}

}  // namespace
