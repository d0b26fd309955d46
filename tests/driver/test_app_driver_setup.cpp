// What a run can be set up with: the screen size the game sees (the launch
// scene's rule for tall screens), the analytics service's outcome, --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// The launch scene lays its canvases out by the width alone on screens at
// least twice as tall as wide, just before its first frame.
TEST(DriverSetup, TallScreensGetTheWidthFollowingLayout) {
    struct Case {
        const char* screen;
        const char* blend;
    };
    const Case cases[] = {
        {"1080x2160", "0"},    // height / width exactly 2
        {"1080x2100", "0.5"},  // just under 2
        {"1920x1080", "0.5"},  // the default screen
        {"1000x2500", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const test_support::TempFolder folder(std::string("screen_") + c.screen);
        gamerun::Result r = gamerun::run(std::string("--scene 0 --screen ") + c.screen,
                                         "get Canvas.matchWidthOrHeight\nframes 1\nget Canvas.matchWidthOrHeight\n",
                                         folder);
        const std::vector<std::string> expected = {"Canvas.matchWidthOrHeight = 0.5",
                                                   std::string("Canvas.matchWidthOrHeight = ") + c.blend};
        EXPECT_EQ(gamerun::linesStartingWith(r, "Canvas."), expected) << r.out;
        EXPECT_EQ(r.status, 0) << r.out;
    }
    // Without --screen the run sees 1920 x 1080, as before.
    const test_support::TempFolder folder("screen_default");
    gamerun::Result r = gamerun::run("--scene 0", "frames 1\nget Canvas.matchWidthOrHeight\n", folder);
    EXPECT_EQ(gamerun::linesStartingWith(r, "Canvas."),
              std::vector<std::string>{"Canvas.matchWidthOrHeight = 0.5"})
        << r.out;
}

// The main scene switches analytics on as it starts. A failing service
// leaves only the error line and a game that plays on; a slow one answers
// after 5 s of the run's own time, at the same frame every run.
TEST(DriverSetup, TheAnalyticsOutcomeIsChosenOnTheCommandLine) {
    const std::string script =
        "frames 1\n"    // the check is asked for just before the first frame
        "frames 1\n"    // ok and failing answer at once; the line is written a frame later
        "wait 4.95\n"   // slow: not yet
        "time\n"
        "frames 3\n"    // slow: 5 s after the first frame, and its line the frame after
        "time\n"
        "click inGameUiManager.MultiClick\n"  // and the game plays on
        "click inGameUiManager.play\n";
    struct Case {
        const char* mode;
        std::vector<std::string> lines;  // analytics lines and times, in order
    };
    const Case cases[] = {
        {"ok", {"log info: Analytics is ready", "time 4.9833336", "time 5.033334"}},
        {"failing",
         {"log error: Could not resolve all analytics dependencies: UnavailableMissing", "time 4.9833336",
          "time 5.033334"}},
        {"slow", {"time 4.9833336", "log info: Analytics is ready", "time 5.033334"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const test_support::TempFolder folder(std::string("analytics_") + c.mode);
        gamerun::Result r = gamerun::run(std::string("--scene 1 --analytics ") + c.mode, script, folder);
        std::vector<std::string> got;
        for (const std::string& l : r.lines())
            if (l.find("nalytics") != std::string::npos || l.rfind("time ", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, c.lines) << r.out;
        EXPECT_TRUE(gamerun::linesStartingWith(r, "error: ").empty()) << r.out;
        EXPECT_EQ(r.status, 0) << r.out;
    }
}

// The slow check's 5 s count from its request, not from the start of the run:
// from the launch scene, the main scene asks about 4 s in.
TEST(DriverSetup, ASlowAnalyticsCheckAnswers5SecondsAfterTheMainSceneAsks) {
    const test_support::TempFolder folder("analytics_launch");
    gamerun::Result r = gamerun::run("--scene 0 --analytics slow", "wait 5.5\ntime\nwait 4\ntime\n", folder);
    std::vector<std::string> got;
    for (const std::string& l : r.lines())
        if (l.find("nalytics") != std::string::npos || l.rfind("time ", 0) == 0) got.push_back(l);
    EXPECT_EQ(got, (std::vector<std::string>{"time 5.5000005", "log info: Analytics is ready", "time 9.500001"})) << r.out;
    const gamerun::Result help = gamerun::runBinary("--help");
    EXPECT_NE(help.out.find("slow (its dependency check\n                      answers 5 s after the main scene asks"),
              std::string::npos)
        << help.out;
}

TEST(DriverSetup, HelpListsTheOptionsAndExitsWith0) {
    gamerun::Result r = gamerun::runBinary("--help");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* option : {"--headless", "--script", "--prefs", "--seed", "--fps", "--scene", "--screen", "--window",
                               "--ads", "--analytics", "--screenshot", "--bot", "--help"})
        EXPECT_NE(r.out.find(std::string("  ") + option + " "), std::string::npos) << option << "\n" << r.out;
    // Whatever comes before it.
    EXPECT_EQ(gamerun::runBinary("--headless --help").status, 0);
}

}  // namespace
