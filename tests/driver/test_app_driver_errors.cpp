// The driver's failure paths: every command that cannot be carried out prints
// one "error: ..." line, the script goes on, and the run exits with status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "GameRun.h"

namespace {

// One row of the table below. The name becomes both the test's suffix and part of its folder name,
// so it has to be unique and made of letters and digits.
struct ErrorCase {
    const char* name;
    const char* line;
    // Matched anywhere in the line, so a row can leave out the wording around the part it cares
    // about.
    const char* expected;  // part of the error line
};

class DriverErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(DriverErrors, PrintsTheReasonGoesOnAndFails) {
    const ErrorCase& c = GetParam();
    const test_support::TempFolder folder(std::string("errors_") + c.name);
    // The command under test stands between two good ones. UnknownCommand, for example, runs
    // "frames 1", "jump 3", "scene": the frame lets the scene start, the middle line has to print
    // the one error, and the last has to print its own line to prove that the script went on.
    gamerun::Result r = gamerun::run("--scene 1", std::string("frames 1\n") + c.line + "\nscene\n", folder);
    auto errors = gamerun::linesStartingWith(r, "error: ");
    // Stops the test here on a wrong count, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << r.out;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_EQ(gamerun::linesStartingWith(r, "scene ").size(), 1u) << "the script goes on after an error\n" << r.out;
    EXPECT_EQ(r.status, 1);
}

const ErrorCase kCases[] = {
    {"UnknownCommand", "jump 3", "unknown command 'jump'"},
    {"UnknownClass", "get NoSuchThing.value", "unknown class NoSuchThing"},
    {"UnknownMember", "get LevelManager.noSuchField", "unknown member LevelManager.noSuchField"},
    {"UnknownOperation", "call LevelManager.noSuchOp", "unknown operation LevelManager.noSuchOp"},
    {"InstancePastTheEnd", "get LevelManager#4.levelAmmo", "no LevelManager#4"},
    {"MalformedAddress", "get LevelManager", "expected Class.member"},
    {"BadNumberForInt", "set LevelManager.levelAmmo lots", "is not an integer"},
    {"BadBool", "set LevelManager.runTimer maybe", "is not a bool"},
    {"MissingArgument", "call LevelManager.scoreDecider", "needs an integer argument"},
    {"UnboundHandler", "click Nobody.nothing", "no shown, interactable control bound to Nobody.nothing"},
    {"ReleaseWithoutPress", "up weaponSystem.onShootButton_Up", "no pressed control"},
    {"NoAdShowing", "adwatch", "no ad on screen"},
    {"BadAxis", "axis Sideways 1", "axis needs Horizontal or Vertical"},
    {"BadWait", "wait soon", "wait needs a number"},
    {"BadPref", "setpref PlayerPoints lots", "neither an integer nor a JSON string"},
    {"ScreenshotHeadless", "screenshot out.png", "needs the window"},
    {"NoPanelEntry", "panel 99", "no such entry"},
    {"AimGivesUp", "aim NoSuchTag", "nothing tagged NoSuchTag"},
    {"ObjectsOfWhat", "objects standing", "objects takes nothing, or 'live'"},
    // Untrusted numbers: out of range, not finite, negative where a count is meant.
    {"NanWait", "wait nan", "wait needs a number"},
    {"InfiniteWait", "wait inf", "wait needs a number"},
    {"EndlessWait", "wait 1e30", "more frames than one command runs"},
    {"NegativeFrames", "frames -1", "frames needs a whole number"},
    {"FramesPastInt", "frames 99999999999", "frames needs a whole number"},
    {"IntPastRange", "set LevelManager.levelAmmo 2147483648", "is not an integer"},
    {"NanFloat", "set LevelManager.levelTimer_Seconds nan", "is not a number"},
    {"FloatPastRange", "set LevelManager.levelTimer_Seconds 1e39", "is not a number"},
    {"NanInVector", "set weaponSystem.upRecoil 1 nan 0", "is not a vector"},
    {"NanSlide", "slide UiManager_GamePlay.changeSenstivity nan", "slide needs a handler and a number"},
    {"NanAxis", "axis Horizontal -inf", "axis needs Horizontal or Vertical"},
    {"NanDrag", "drag nan 0", "drag needs DX DY"},
    {"CallArgPastInt", "call LevelManager.scoreDecider 9999999999", "needs an integer argument"},
    {"PrefPastInt", "setpref PlayerPoints 99999999999", "neither an integer nor a JSON string"},
    {"NegativePanel", "panel -1", "panel needs a panel number"},
    // Untrusted addresses.
    {"IndexPastSize", "get LevelManager.OldThings[99999999999999999999999]", "bad list index"},
    {"NegativeIndex", "get LevelManager.OldThings[-1]", "bad list index"},
    {"EmptyIndex", "get LevelManager.OldThings[]", "bad list index"},
    {"IndexOnAPlainField", "get LevelManager.levelAmmo[0]", "is not a list"},
    {"InstancePastSize", "get LevelManager#99999999999999999999999.levelAmmo", "bad instance number"},
    {"UnknownSubMember", "get UiManager_GamePlay.fire_Button.size", "unknown sub-member .size"},
    // Untrusted JSON.
    {"UnclosedJson", "setpref PlayerName \"abc", "neither an integer nor a JSON string"},
    {"BadEscape", "setpref PlayerName \"a\\qb\"", "neither an integer nor a JSON string"},
    {"ShortUnicodeEscape", "setpref PlayerName \"\\u12\"", "neither an integer nor a JSON string"},
    {"LoneSurrogate", "setpref PlayerName \"\\ud800\"", "neither an integer nor a JSON string"},
    {"NotUtf8", "setpref PlayerName \"\xff\"", "neither an integer nor a JSON string"},
    {"BadJsonForString", "set inGameUiManager.siteAddress \"a\"b\"", "is not a JSON string"},
};

INSTANTIATE_TEST_SUITE_P(Commands, DriverErrors, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// Any bytes at all: NUL bytes, a very long line, binary noise. Each bad line
// is one error; nothing crashes, and the lines after it still run.
TEST(DriverInput, AnyBytesGiveErrorsAndTheScriptGoesOn) {
    const test_support::TempFolder folder("any_bytes");
    std::string script = "frames 1\n";
    // The length is given because a plain literal would end at the NUL. It counts the bytes up to
    // and including the newline: "wait" 4, NUL 1, " 1" 2, newline 1, so 8. The next line has 31 by
    // the same count, and a change to either text has to change its number.
    script += std::string("wait\0 1\n", 8);
    script += std::string("get LevelManager.levelAmmo\0[2]\n", 31);
    // 1 << 20 makes a value of 1048576 characters on a single line.
    script += "set inGameUiManager.siteAddress " + std::string(1 << 20, 'x') + "\n";
    script += "frames " + std::string(4096, '9') + "\n";
    script += "\xff\xfe\x80 \x01\x02\n";
    script += "get inGameUiManager.siteAddress[0]\n";
    script += "scene\n";
    gamerun::Result r = gamerun::run("--scene 1", script, folder);
    // The output is cut to 2000 bytes in failure messages, since it may repeat the very long line.
    EXPECT_EQ(r.status, 1) << r.out.substr(0, 2000);
    // Six lines stand between the opening frame and "scene", and five errors are expected, so one
    // of the six has to be accepted.
    EXPECT_EQ(gamerun::linesStartingWith(r, "error: ").size(), 5u) << r.out.substr(0, 2000);
    EXPECT_EQ(gamerun::linesStartingWith(r, "scene 1").size(), 1u) << "the script goes on";
}

TEST(DriverOptions, BadOptionsAndMissingScriptExitWithStatus1) {
    const test_support::TempFolder folder("options");
    const std::string bin = FH_BINARY;
    // The test never creates the file x. A row that names it and expects an option error therefore
    // also requires the option to be checked before the script is read.
    struct {
        const char* args;
        const char* expected;
    } cases[] = {
        {"--headless", "--headless needs --script or --bot"},
        {"--headless --script x --scene 7", "--scene needs 0, 1, 2 or 3"},
        {"--headless --script x --ads sometimes", "--ads needs ok, slow, failing or offline"},
        {"--headless --frobnicate", "unknown option --frobnicate"},
        {"--headless --bot many", "--bot needs a whole number of duels"},
        {"--headless --script x --fps 2", "--fps needs a whole number from 3 to 1000"},
        {"--headless --script x --fps 99999999999", "--fps needs a whole number from 3 to 1000"},
        {"--headless --script x --seed -1", "--seed needs a whole number"},
        {"--headless --script x --window 100x50", "--window needs WIDTHxHEIGHT, from 160x120 to 8192x8192"},
        {"--headless --script x --window wide", "--window needs WIDTHxHEIGHT, from 160x120 to 8192x8192"},
        {"--headless --script /no/such/script.txt", "cannot read script"},
        {"--headless --script x --screen 1080by2160", "--screen needs WIDTHxHEIGHT"},
        {"--headless --script x --screen 100x2160", "--screen needs WIDTHxHEIGHT"},
        {"--headless --script x --screen 1080x", "--screen needs WIDTHxHEIGHT"},
        {"--screen 1080x2160 --window 1280x720", "give one of --screen and --window"},
        {"--headless --script x --analytics sometimes", "--analytics needs ok, failing or slow"},
    };
    for (auto& c : cases) {
        // The command is built here because gamerun::run() adds --headless and a script it has
        // just written, which would defeat the rows that leave these out or name a file that
        // cannot be read. The error stream is joined in, so the message is found whichever stream
        // it goes to.
        std::string cmd = "'" + bin + "' --prefs '" + (folder / "p.db") + "' " + c.args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        // A pipe that cannot be opened ends the whole test, while the two expectations below let
        // the remaining rows run and name the failing one by its arguments.
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        int st = pclose(p);
        EXPECT_EQ(WEXITSTATUS(st), 1) << c.args;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.args << ": " << out;
    }
}

TEST(DriverOptions, ACleanScriptExitsWith0AndQuitEndsIt) {
    const test_support::TempFolder folder("clean");
    // Two "scene" commands, one on each side of "quit". One printed line shows that quit took
    // effect; two would mean it was passed over, and none that the script stopped too early.
    gamerun::Result r = gamerun::run("--scene 1", "frames 2\nscene\nquit\nscene\n", folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(gamerun::linesStartingWith(r, "scene ").size(), 1u) << "nothing runs after quit\n" << r.out;
    EXPECT_TRUE(gamerun::linesStartingWith(r, "error: ").empty()) << r.out;
}

}  // namespace
