// A replay played in the window draws the frames of the run it recorded: a
// scripted duel in a window, recorded and ended at a few points (in the
// sight, a bullet on its way, the hand-over, the result screen), against its
// replay ended at the same frame, picture for picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/TempFolder.h"

namespace {

int runCommand(const std::string& cmd, std::string& output) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// duel.txt up to (not including) the first line that starts with `stop`, then `tail`.
std::string duelUpTo(const std::string& stop, const std::string& tail) {
    std::istringstream in(slurp(FH_SCRIPTS "/duel.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (!stop.empty() && line.rfind(stop, 0) == 0) break;
        out += line + "\n";
    }
    return out + tail;
}

struct Point {
    const char* name;
    std::string script;
    const char* verdict;  // the start of what --verify prints
};

// At 12 frames a second: the same duel in a fifth of the frames drawn.
const Point kPoints[] = {
    {"sight", duelUpTo("aim Watermelon", ""), "replay: verified: no verdict\n"},
    {"bullet",
     duelUpTo("aim Watermelon", "aim Watermelon\ndown weaponSystem.onShootButton_Click\nframes 2\nup weaponSystem.onShootButton_Up\nframes 1\n"),
     "replay: verified: no verdict\n"},
    {"handover", duelUpTo("get LevelManager.player_Turn", ""), "replay: verified: no verdict\n"},
    {"result", duelUpTo("", "wait 3\n"), "replay: verified: win "},
};

class ReplayInWindow : public ::testing::TestWithParam<Point> {};

TEST_P(ReplayInWindow, DrawsTheFramesOfItsRun) {
    const Point& p = GetParam();
    const std::string binary = std::string("'") + FH_BINARY + "'";
    const test_support::TempFolder folder("replay_window");
    std::ofstream(folder / "script.txt") << p.script;
    std::string recorded;
    ASSERT_EQ(runCommand(binary + " --window 320x180 --fps 12 --scene 1 --prefs '" + folder / "prefs.db" + "' --script '" +
                             folder / "script.txt" + "' --screenshot '" + folder / "run.png" + "' --record '" +
                             folder / "run.fhr" + "' 2>&1",
                         recorded),
              0)
        << recorded;
    std::string replayed;
    EXPECT_EQ(runCommand(binary + " --replay '" + folder / "run.fhr" + "' --verify --screenshot '" + folder / "replay.png" +
                             "' 2>/dev/null",
                         replayed),
              0);
    EXPECT_EQ(replayed.rfind(p.verdict, 0), 0u) << replayed;
    const std::string run = slurp(folder / "run.png"), replay = slurp(folder / "replay.png");
    EXPECT_GT(run.size(), 5000u);
    EXPECT_TRUE(run == replay) << "the replay's last frame differs from the run's";
}

INSTANTIATE_TEST_SUITE_P(Replay, ReplayInWindow, ::testing::ValuesIn(kPoints),
                         [](const ::testing::TestParamInfo<Point>& i) { return std::string(i.param.name); });

}  // namespace
