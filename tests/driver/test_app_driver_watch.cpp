// The driver's record queries through the real binary: what the audio layer
// plays and what started (a hit's clip, the music change of the sound
// catalogue, slider volumes), what the shown camera sees (the opponent's view
// of the targets), the loading screen frame by frame up to the frame that
// switches scenes, and the objects spawned and destroyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Every list a query printed: the lines after each header "HEAD N".
std::vector<std::vector<std::string>> listsAfter(const gamerun::Result& r, const std::string& head) {
    std::vector<std::vector<std::string>> lists;
    const std::vector<std::string> lines = r.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind(head + " ", 0) != 0) continue;
        const std::string count = l.substr(head.size() + 1);
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) continue;
        const size_t n = std::strtoul(count.c_str(), nullptr, 10);
        std::vector<std::string> list;
        for (size_t k = 1; k <= n && i + k < lines.size(); ++k) list.push_back(lines[i + k]);
        lists.push_back(list);
    }
    return lists;
}

std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

float distanceOf(const std::string& seen) { return std::strtof(seen.substr(seen.rfind(' ') + 1).c_str(), nullptr); }

TEST(DriverWatch, SoundsStartedByAHitAndWhatTheCamerasSee) {
    const test_support::TempFolder folder("watch_duel");
    const gamerun::Result r =
        gamerun::runScriptFile("--scene 1", std::string(FH_SCRIPTS) + "/watch_duel.txt", folder);
    ASSERT_EQ(r.status, 0) << r.out;

    // The main scene starts with its music looping; its start, while the scene
    // was built before the script's first line, is the first sound started.
    const auto sounds = listsAfter(r, "sounds");
    ASSERT_EQ(sounds.size(), 1u) << r.out;
    EXPECT_EQ(sounds[0], std::vector<std::string>{
                             "sound \"music\" source \"Music\" volume 0.4 pitch 1 loop true muted false"});

    const auto started = listsAfter(r, "sounds started");
    ASSERT_EQ(started.size(), 3u) << r.out;
    EXPECT_EQ(started[0], std::vector<std::string>{"started \"music\" source \"Music\" play"});
    // The menus' clicks and the versus screen's one-shots, then the shot and the hit.
    EXPECT_FALSE(withPrefix(started[1], "started \"click\" source \"UiAudio\" oneshot").empty()) << r.out;
    EXPECT_EQ(started[2], (std::vector<std::string>{"started \"gunShot\" source \"WeaponSystem\" play",
                                                    "started \"succesGlass\" source \"SFXAudio\" play"}));
    EXPECT_EQ(gamerun::linesStartingWith(r, "LevelManager.Points_Player = "),
              std::vector<std::string>{"LevelManager.Points_Player = 100"});

    // In the sight the weapon's camera sees the range's watermelons, nearest
    // first; the broken one is out of the view after the hit.
    const auto views = listsAfter(r, "view Watermelon");
    ASSERT_EQ(views.size(), 3u) << r.out;
    for (const auto& v : views)
        for (size_t i = 1; i < v.size(); ++i) EXPECT_LE(distanceOf(v[i - 1]), distanceOf(v[i])) << r.out;
    EXPECT_EQ(views[1].size() + 1, views[0].size()) << r.out;

    // The opponent's turn: its camera has the targets in view.
    EXPECT_EQ(gamerun::linesStartingWith(r, "LevelManager.ai_Turn = "),
              std::vector<std::string>{"LevelManager.ai_Turn = true"});
    ASSERT_GE(views[2].size(), 1u) << "the opponent's camera sees no watermelon\n" << r.out;
    for (const std::string& s : views[2]) EXPECT_EQ(s.rfind("seen \"Watermelon\" distance ", 0), 0u) << s;
    const auto chalk = listsAfter(r, "view Chalk");
    ASSERT_EQ(chalk.size(), 1u);
    EXPECT_GE(chalk[0].size(), 1u) << r.out;
    EXPECT_EQ(listsAfter(r, "view NoSuchTag"), std::vector<std::vector<std::string>>{{}});

    // Objects by the tags in their trees: nothing before the duel; the shot's
    // bullet and broken copy; the copy gone 5 s later; at the hand-over the
    // broken targets are destroyed and come back as fresh copies.
    const auto objects = listsAfter(r, "objects");
    ASSERT_EQ(objects.size(), 5u) << r.out;
    EXPECT_TRUE(objects[0].empty());
    EXPECT_EQ(withPrefix(objects[2], "tag Watermelon").size(), 0u) << "the hit hides the target, it stays";
    EXPECT_EQ(withPrefix(objects[2], "tag Untagged spawned ").size(), 1u) << r.out;
    EXPECT_EQ(withPrefix(objects[3], "tag Untagged spawned 0 destroyed ").size(), 1u) << r.out;
    for (const char* tag : {"Watermelon", "Chalk", "FireStick"})
        EXPECT_EQ(withPrefix(objects[4], std::string("tag ") + tag + " spawned ").size(), 1u) << tag << "\n" << r.out;
}

// The record queries add their own lines and nothing else: the same script
// without them prints every other line as before, in the same order.
TEST(DriverWatch, TheQueriesChangeNothingElseInTheOutput) {
    std::ifstream in(std::string(FH_SCRIPTS) + "/watch_duel.txt");
    std::string withQueries, without;
    for (std::string line; std::getline(in, line);) {
        withQueries += line + "\n";
        const std::string command = line.substr(0, line.find(' '));
        if (command != "sounds" && command != "view" && command != "loading" && command != "objects")
            without += line + "\n";
    }
    const gamerun::Result a = gamerun::run("--scene 1", withQueries, test_support::TempFolder("watch_keep_a"));
    const gamerun::Result b = gamerun::run("--scene 1", without, test_support::TempFolder("watch_keep_b"));
    std::vector<std::string> stripped;
    const std::vector<std::string> lines = a.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        bool header = false;
        for (const char* head : {"sounds started ", "sounds ", "view ", "loading ", "objects "}) {
            const std::string h = head;
            if (lines[i].rfind(h, 0) != 0) continue;
            std::string count = lines[i].substr(h.size());
            if (h == "view ") count = count.substr(count.find(' ') + 1);
            if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) continue;
            i += std::strtoul(count.c_str(), nullptr, 10);
            header = true;
            break;
        }
        if (!header) stripped.push_back(lines[i]);
    }
    EXPECT_EQ(stripped, b.lines());
    EXPECT_EQ(a.status, b.status);
}

TEST(DriverWatch, TheMusicChangeAndTheSlidersShowInTheSoundQueries) {
    const test_support::TempFolder folder("watch_music");
    const gamerun::Result r = gamerun::run("--scene 1",
                                           "frames 1\n"
                                           "call AudioManager.changeMusic hit thunder\n"
                                           "sounds started\n"
                                           "call AudioManager.changeMusic nothing thunder\n"
                                           "call AudioManager.changeMusic \"hit\" \"no such\"\n"
                                           "sounds started\n"
                                           "call AudioManager.playSound thunder\n"
                                           "sounds started\n"
                                           "sounds\n"
                                           "call AudioManager.stopSound thunder\n"
                                           "sounds\n"
                                           "call AudioManager.changeMusic hit\n"
                                           "call AudioManager.changeMusic hit thunder coin\n"
                                           "call AudioManager.changeMusic \"hit thunder\n"
                                           "call inGameUiManager.SETTINGInGame\n"
                                           "slide UiManager_GamePlay.ChangeMusicsoundGameplay 0.25\n"
                                           "slide UiManager_GamePlay.ChangesfxsoundGameplay 0.5\n"
                                           "call AudioManager.playSound hit\n"
                                           "sounds\n",
                                           folder);
    const auto started = listsAfter(r, "sounds started");
    ASSERT_EQ(started.size(), 3u) << r.out;
    // The music from the scene's start; `current` exists, so `next` plays;
    // `current` is not stopped (it was not playing).
    EXPECT_EQ(started[0], (std::vector<std::string>{"started \"music\" source \"Music\" play",
                                                    "started \"thunder\" source \"SFXAudio\" play"}));
    // A missing `current` plays nothing; a missing `next` is named by the nested play.
    EXPECT_TRUE(started[1].empty());
    EXPECT_EQ(gamerun::linesStartingWith(r, "log warning: "),
              (std::vector<std::string>{"log warning: Sound: nothingnot exist!",
                                        "log warning: Sound: no suchnot exist!"}));
    // Playing an entry that plays restarts it: one voice, a second start.
    EXPECT_EQ(started[2], std::vector<std::string>{"started \"thunder\" source \"SFXAudio\" play"});
    const auto sounds = listsAfter(r, "sounds");
    ASSERT_EQ(sounds.size(), 3u) << r.out;
    EXPECT_EQ(withPrefix(sounds[0], "sound \"thunder\" source \"SFXAudio\" volume ").size(), 1u) << r.out;
    EXPECT_TRUE(withPrefix(sounds[1], "sound \"thunder\"").empty()) << r.out;
    // The in-duel settings' sliders set the volumes of the sources they drive.
    EXPECT_EQ(sounds[2], (std::vector<std::string>{
                             "sound \"hit\" source \"SFXAudio\" volume 0.5 pitch 1 loop false muted false",
                             "sound \"music\" source \"Music\" volume 0.25 pitch 1 loop true muted false"}))
        << r.out;
    // Two strings exactly.
    const auto errors = gamerun::linesStartingWith(r, "error: ");
    ASSERT_EQ(errors.size(), 3u) << r.out;
    for (const std::string& e : errors)
        EXPECT_NE(e.find("AudioManager.changeMusic needs two string arguments"), std::string::npos) << e;
}

TEST(DriverWatch, TheLoadingScreenFrameByFrameUpToTheSwitch) {
    const test_support::TempFolder folder("watch_loading");
    const gamerun::Result r = gamerun::run("--scene 1",
                                           "frames 2\n"
                                           "loading\n"
                                           "click inGameUiManager.PractiseScene\n"
                                           "frames 2\n"
                                           "loading\n"
                                           "frames 10\n"
                                           "loading\n"
                                           "scene\n",
                                           folder);
    EXPECT_EQ(r.status, 0) << r.out;
    const auto frames = listsAfter(r, "loading");
    ASSERT_EQ(frames.size(), 3u) << r.out;
    EXPECT_TRUE(frames[0].empty());
    // The slider follows the load's progress a frame behind; the frame that
    // releases the switch shows 1 and "90%", and the next one is scene 2's.
    const std::vector<std::string> expected = {"frame 3 slider 0 text \"\"", "frame 4 slider 0.3 text \"\""};
    EXPECT_EQ(frames[1], expected) << r.out;
    EXPECT_EQ(frames[2], (std::vector<std::string>{"frame 5 slider 0.6 text \"\"", "frame 6 slider 1 text \"90%\""}))
        << r.out;
    EXPECT_EQ(gamerun::linesStartingWith(r, "scene "), std::vector<std::string>{"scene 2"});
}

// The ad controllers ask again every frame until the service answers, and it
// answers every request: each line is written once per change of state.
TEST(DriverWatch, TheAdLinesComeOncePerChangeOfState) {
    struct Case {
        const char* mode;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ok",
         {"log info: Ads initialization complete.", "log info: Loading Ad: ", "log info: Loading Ad: Rewarded_Android",
          "log info: Banner loaded", "log info: Ad Loaded: Rewarded_Android"}},
        {"failing",
         {"log info: Ads initialization complete.", "log info: Loading Ad: ", "log info: Loading Ad: Rewarded_Android",
          "log info: Error loading Ad Unit: Interstitial_Android - InternalError - the test ad service is set to fail",
          "log info: Banner Error: the test ad service is set to fail",
          "log info: Error loading Ad Unit Rewarded_Android: InternalError - the test ad service is set to fail"}},
        {"offline", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const test_support::TempFolder folder(std::string("watch_ads_") + c.mode);
        const gamerun::Result r = gamerun::run(std::string("--scene 1 --ads ") + c.mode, "wait 5\n", folder);
        std::vector<std::string> got;
        for (const std::string& l : gamerun::linesStartingWith(r, "log info: "))
            if (l.find("nalytics") == std::string::npos) got.push_back(l);
        EXPECT_EQ(got, c.lines) << r.out;
    }
}

}  // namespace
