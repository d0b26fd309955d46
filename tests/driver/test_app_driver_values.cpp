// Value formatting and addressing of the driver's queries, on the real main scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRun.h"

namespace {

const char* kScript = R"(# before the first frame: the scene's own values
get LevelManager.runTimer
frames 2
get LevelManager.runTimer
get LevelManager.levelAmmo
get LevelManager.levelTimer_Seconds
set LevelManager.levelTimer_Seconds 0.1
get LevelManager.levelTimer_Seconds
set LevelManager.levelTimer_Seconds 0.016666668
get LevelManager.levelTimer_Seconds
set LevelManager.levelTimer_Seconds -2.5e-3
get LevelManager.levelTimer_Seconds
get weaponSystem.upRecoil
set weaponSystem.upRecoil 1.5 -2 0.25
get weaponSystem.upRecoil
get UiManager_GamePlay.fire_Button
get UiManager_GamePlay.levelTimer_Text.color
get UiManager_GamePlay.Player1Score_Text
get UiManager_GamePlay.Fps_Cam
get UiManager_GamePlay.Tps_Controller
get UiManager_GamePlay.fireButton_fillImage
get UiManager_GamePlay.senstivity_Slider
get UiManager_GamePlay.Message_Text.shown
get UiManager_GamePlay.fire_Button.shown
get LevelManager.OldThings
get LevelManager.OldThings[0]
get LevelManager.OldThings[9]
get LevelManager.Easy
get Shooting.once
get RespawnObj#2.ObjectNo
get RespawnDestroyObj.ObjectNo
set inGameUiManager.siteAddress "a \"b\"\\c"
get inGameUiManager.siteAddress
setpref PlayerPoints 2000
pref PlayerPoints
setpref PlayerName "Zo\u00eb #1"
pref PlayerName
pref NoSuchKey
scene
timescale
ad
call AudioManager.playSound nothing   # a comment after a command
call inGameUiManager.SETTINGInGame
slide UiManager_GamePlay.changeSenstivity 2
get UiManager_GamePlay.senstivity_Slider
get playerController.mouseSenstivity
type NameTransfer.inputFeild \u00eb #k  # kept, as typed (up to the box's ten letters)
get NameTransfer.inputFeild
)";

TEST(DriverValues, EveryKindPrintsInItsFormat) {
    const test_support::TempFolder folder("values");
    gamerun::Result r = gamerun::run("--scene 1", kScript, folder);
    const std::vector<std::string> expected = {
        "LevelManager.runTimer = true",
        "LevelManager.runTimer = false",
        "LevelManager.levelAmmo = 3",
        "LevelManager.levelTimer_Seconds = 60",
        "LevelManager.levelTimer_Seconds = 0.1",
        "LevelManager.levelTimer_Seconds = 0.016666668",
        "LevelManager.levelTimer_Seconds = -0.0025",
        "weaponSystem.upRecoil = -6 0 0",
        "weaponSystem.upRecoil = 1.5 -2 0.25",
        "UiManager_GamePlay.fire_Button = not interactable",
        "UiManager_GamePlay.levelTimer_Text.color = 1 1 1 1",
        "UiManager_GamePlay.Player1Score_Text = \"0\"",
        "UiManager_GamePlay.Fps_Cam = hidden",
        "UiManager_GamePlay.Tps_Controller = shown",
        "UiManager_GamePlay.fireButton_fillImage = 1",
        "UiManager_GamePlay.senstivity_Slider = 1",
        "UiManager_GamePlay.Message_Text.shown = hidden",
        "UiManager_GamePlay.fire_Button.shown = hidden",
        "LevelManager.OldThings = 9",
        "LevelManager.OldThings[0] = shown",
        "LevelManager.OldThings[9] = none",
        "LevelManager.Easy = \"Opponent Easy\"",
        "Shooting.once = none",
        "RespawnObj#2.ObjectNo = 2",
        "RespawnDestroyObj.ObjectNo = 6",
        "inGameUiManager.siteAddress = \"a \\\"b\\\"\\\\c\"",
        "pref PlayerPoints = 2000",
        "pref PlayerName = \"Zo\xc3\xab #1\"",
        "pref NoSuchKey absent",
        "scene 1",
        "timescale 1",
        "ad none",
        "log warning: Sound: nothingnot exist!",
        // The slider never rests at its maximum: 2 - 0.1, and the look divisor 2 - 1.9.
        "UiManager_GamePlay.senstivity_Slider = 1.9",
        "playerController.mouseSenstivity = 0.100000024",
        "NameTransfer.inputFeild = \"\\\\u00eb #k \"",
    };
    // Only info lines are left out. The warning that playSound logs has to stay, as its place
    // among the answers is checked too.
    std::vector<std::string> got;
    for (auto& l : r.lines())
        if (l.rfind("log info:", 0) != 0) got.push_back(l);
    EXPECT_EQ(got, expected) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

// The flags the turn controller keeps are read and set under the names the
// weapon, the menu controller and the match end show them by, and they are
// the controller's: the gate and the duel-shown flag raised under those names
// start the player's clock.
TEST(DriverValues, TheTurnControllersFlagsUnderTheirOldNames) {
    const test_support::TempFolder folder("forwarded");
    // The clock still reads 60 just before Timestopper and once are raised, which shows that it
    // hadn't been running. It moves in whole seconds: 1.05 s later it reads 59, where a continuous
    // count would read about 58.95. The extra 0.05 s keeps the last query clear of the step
    // itself.
    const std::string script =
        "frames 2\n"
        "get weaponSystem.Timestopper\n"
        "get inGameUiManager.once\n"
        "get inGameUiManager.PraticeMode\n"
        "get GameManager.Playerfire\n"
        "set inGameUiManager.PraticeMode true\n"
        "get inGameUiManager.PraticeMode\n"
        "set inGameUiManager.PraticeMode 0\n"
        "set GameManager.Playerfire 1\n"
        "get GameManager.Playerfire\n"
        "get LevelManager.levelTimer_Seconds\n"
        "set weaponSystem.Timestopper true\n"
        "set inGameUiManager.once true\n"
        "get weaponSystem.Timestopper\n"
        "get inGameUiManager.once\n"
        "wait 1.05\n"
        "get LevelManager.levelTimer_Seconds\n";
    gamerun::Result r = gamerun::run("--scene 1", script, folder);
    // Flags print as true or false however they were set, so the 1 given to Playerfire comes back
    // as true.
    const std::vector<std::string> expected = {
        "weaponSystem.Timestopper = false",
        "inGameUiManager.once = false",
        "inGameUiManager.PraticeMode = false",
        "GameManager.Playerfire = false",
        "inGameUiManager.PraticeMode = true",
        "GameManager.Playerfire = true",
        "LevelManager.levelTimer_Seconds = 60",
        "weaponSystem.Timestopper = true",
        "inGameUiManager.once = true",
        "LevelManager.levelTimer_Seconds = 59",
    };
    std::vector<std::string> got;
    for (auto& l : r.lines())
        if (l.rfind("log ", 0) != 0) got.push_back(l);
    EXPECT_EQ(got, expected) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

// Strings by their bytes: JSON escapes in and out, UTF-8 as it is, bytes that
// are not UTF-8 as U+FFFD; the text of `type` as typed; floats at the edges.
TEST(DriverValues, StringsAndNumbersAtTheirEdges) {
    const test_support::TempFolder folder("edges");
    // Two layers of escapes: a doubled backslash reaches the driver as one, for its own decoder,
    // while a single \n ends the script line. The string "x\\" ends in an escaped backslash, so
    // the quote after it must close the string and not run on into the comment. The bytes \xff and
    // \xc3 are each invalid here: the first never occurs in UTF-8, and the second opens a two-byte
    // letter that doesn't follow.
    const std::string script = std::string(
        "frames 1\n"
        "setpref Quote \"a\\\"b\\\\c\\n\\u0001\\u00e9\\ud83d\\ude00\\/\"\n"
        "pref Quote\n"
        "set inGameUiManager.siteAddress \"x\\\\\" # a comment after an escaped backslash\n"
        "get inGameUiManager.siteAddress\n"
        "type NameTransfer.inputFeild a  b  c  \r\n"
        "get NameTransfer.inputFeild\n"
        "type NameTransfer.inputFeild \xff-\xc3\n"
        "get NameTransfer.inputFeild\n"
        "get UiManager_GamePlay.fire_Button.color\n"
        "set LevelManager.levelTimer_Seconds 1e30\n"
        "get LevelManager.levelTimer_Seconds\n"
        "set LevelManager.levelTimer_Seconds -0\n"
        "get LevelManager.levelTimer_Seconds\n"
        "set LevelManager.levelTimer_Seconds 3.4028235e38\n"
        "get LevelManager.levelTimer_Seconds\n"
        "set LevelManager.levelAmmo -2147483648\n"
        "get LevelManager.levelAmmo\n");
    gamerun::Result r = gamerun::run("--scene 1", script, folder);
    const std::vector<std::string> expected = {
        "pref Quote = \"a\\\"b\\\\c\\n\\u0001\xc3\xa9\xf0\x9f\x98\x80/\"",
        "inGameUiManager.siteAddress = \"x\\\\\"",
        "NameTransfer.inputFeild = \"a  b  c  \"",
        "NameTransfer.inputFeild = \"\\ufffd-\\ufffd\"",
        "UiManager_GamePlay.fire_Button.color = 0.85 0.2 0.15 1",
        "LevelManager.levelTimer_Seconds = 1e+30",
        "LevelManager.levelTimer_Seconds = 0",
        "LevelManager.levelTimer_Seconds = 3.4028235e+38",
        "LevelManager.levelAmmo = -2147483648",
    };
    // Log lines of every level are dropped here, so only the answers to queries are compared.
    std::vector<std::string> got;
    for (auto& l : r.lines())
        if (l.rfind("log ", 0) != 0) got.push_back(l);
    EXPECT_EQ(got, expected) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(DriverValues, TimeCountsRealSecondsOfFixedFrames) {
    const test_support::TempFolder folder("time");
    // At 50 frames a second a frame lasts 0.02 s: the wait covers 100 frames, and 25 more add 0.5
    // s.
    gamerun::Result r = gamerun::run("--scene 1 --fps 50", "wait 2\ntime\nframes 25\ntime\n", folder);
    auto t = gamerun::linesStartingWith(r, "time ");
    // An assertion, not an expectation, because the lines below index both entries.
    ASSERT_EQ(t.size(), 2u) << r.out;
    // Skips the five characters of "time " to reach the number. The tolerance leaves room for the
    // rounding that builds up as frame times are added.
    EXPECT_NEAR(std::atof(t[0].c_str() + 5), 2.0, 1e-4);
    EXPECT_NEAR(std::atof(t[1].c_str() + 5), 2.5, 1e-4);
}

}  // namespace
