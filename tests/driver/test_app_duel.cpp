// Whole duels driven through the real binary: the set-up through the menus,
// the player's three shots, the hand-over once the magazine has stayed empty,
// the opponent's three rounds and the verdict, settled by the rules of the stake.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "GameRun.h"

namespace {

const std::string kDuel = std::string(FH_SCRIPTS) + "/duel.txt";

std::string readDuel() {
    std::ifstream in(kDuel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

std::string valueOf(const gamerun::Result& r, const std::string& prefix) {
    std::string last;
    for (auto& l : gamerun::linesStartingWith(r, prefix)) last = l.substr(prefix.size());
    return last;
}

int count(const gamerun::Result& r, const std::string& line) {
    int n = 0;
    for (auto& l : r.lines()) n += l == line;
    return n;
}

bool isVerdict(const std::string& l) {
    return std::regex_match(l, std::regex("log info: Win[0-9]+")) || l == "log info: Loose" || l == "log info: Tie";
}

// The script the benches play in a window closes the first-run notices
// before the duel: nothing covers the set-up or the range.
TEST(DriverDuelScript, PlaysWithTheFirstRunNoticesClosed) {
    const std::string script =
        replaceAll(readDuel(), "wait 15\n", "panel 23\npanel 29\nwait 15\npanel 23\npanel 29\n");
    const test_support::TempFolder folder("duel_notices");
    gamerun::Result r = gamerun::run("--scene 1", script, folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(gamerun::linesStartingWith(r, "panel "),
              (std::vector<std::string>{"panel 23 hidden", "panel 29 hidden", "panel 23 hidden", "panel 29 hidden"}))
        << r.out;
}

struct DuelCase {
    const char* name;
    const char* difficulty;      // the handler of the difficulty panel
    const char* second, *third;  // what the player aims at after the first watermelon
    int playerPoints;
    const char* verdict;         // "Win", "Loose" or "Tie"
};

class DriverDuel : public testing::TestWithParam<DuelCase> {};

TEST_P(DriverDuel, TheVerdictFollowsTheStoredPointsAndTheStake) {
    const DuelCase& c = GetParam();
    std::string script = replaceAll(readDuel(), "click inGameUiManager.Easy", std::string("click inGameUiManager.") + c.difficulty);
    script = replaceAll(script, "aim Chalk", std::string("aim ") + c.second);
    script = replaceAll(script, "aim FireStick", std::string("aim ") + c.third);
    const test_support::TempFolder folder(std::string("duel_") + c.name);
    gamerun::Result r = gamerun::run("--scene 1 --seed 7", script, folder);
    ASSERT_TRUE(gamerun::linesStartingWith(r, "error: ").empty()) << r.out;
    EXPECT_EQ(r.status, 0);

    // The set-up took the 500 stake from the first-run 2000 coins.
    EXPECT_EQ(count(r, "pref PlayerPoints = 2000"), 1) << r.out;
    EXPECT_EQ(count(r, "pref PlayerPoints = 1500"), c.verdict == std::string("Win") ? 1 : 2) << r.out;
    EXPECT_EQ(count(r, "inGameUiManager.once = true"), 1);
    EXPECT_EQ(count(r, "LevelManager.runTimer = true"), 1);

    // The duel's panels: none under the menus, the player's with the duel view,
    // and the opponent's (with its rounds counter) gone after the verdict.
    EXPECT_EQ(count(r, "UiManager_GamePlay.gamePlayPanel = hidden"), 1) << r.out;
    EXPECT_EQ(count(r, "weaponSystem.megazine_Counter.shown = hidden"), 1) << r.out;
    EXPECT_EQ(count(r, "UiManager_GamePlay.gamePlayPanel = shown"), 1) << r.out;
    EXPECT_EQ(count(r, "UiManager_GamePlay.gamePlayPanel_Ai = hidden"), 2) << r.out;
    EXPECT_EQ(count(r, "Shooting.megazine_Counter_Ai.shown = hidden"), 1) << r.out;

    // The player's turn: three rounds, three breaks, then the hand-over.
    EXPECT_EQ(count(r, "weaponSystem.megazine_Counter = \" 3 / 3\""), 1) << r.out;
    EXPECT_EQ(count(r, "weaponSystem.megazine_Counter = \"No Ammo left!\""), 1) << r.out;
    EXPECT_EQ(count(r, "LevelManager.Points_Player = " + std::to_string(c.playerPoints)), 1) << r.out;
    EXPECT_EQ(count(r, "LevelManager.player_Turn = false"), 1) << r.out;

    // The opponent's turn: its three rounds spent, its turn ended.
    EXPECT_EQ(count(r, "LevelManager.ai_Turn = true"), 1);
    EXPECT_EQ(count(r, "Shooting.once = false"), 1);
    EXPECT_EQ(count(r, "Shooting.availableAmmo = 0"), 1);

    // The verdict: from the stored points, written as the points fell.
    const int p = std::stoi(valueOf(r, "pref Playerscore = "));
    const int a = std::stoi(valueOf(r, "pref AIscore = "));
    EXPECT_EQ(p, c.playerPoints);
    EXPECT_EQ(valueOf(r, "LevelManager.Points_AI = "), std::to_string(a));
    int verdicts = 0;
    for (auto& l : r.lines()) verdicts += isVerdict(l);
    EXPECT_EQ(verdicts, 1) << r.out;
    const std::string expected = p > a ? "Win" : (p < a ? "Loose" : "Tie");
    EXPECT_EQ(expected, c.verdict) << "player " << p << ", opponent " << a;
    if (p > a) {
        EXPECT_EQ(count(r, "log info: Win1500"), 1) << "the balance before the payout\n" << r.out;
        EXPECT_EQ(count(r, "log info: 500"), 1) << "the stake";
        EXPECT_EQ(valueOf(r, "pref PlayerPoints = "), "2500") << "twice the stake back";
    } else {
        EXPECT_EQ(count(r, "log info: " + expected), 1);
        EXPECT_EQ(valueOf(r, "pref PlayerPoints = "), "1500") << "a loss or a tie pays nothing";
    }
}

const DuelCase kDuels[] = {
    {"WinAgainstEasy", "Easy", "Chalk", "FireStick", 1600, "Win"},
    {"TieAgainstNormal", "Normal", "Chalk", "FireStick", 1600, "Tie"},
    {"LossAgainstHard", "Hard", "Watermelon", "Watermelon", 300, "Loose"},
};

INSTANTIATE_TEST_SUITE_P(Duels, DriverDuel, testing::ValuesIn(kDuels),
                         [](const testing::TestParamInfo<DuelCase>& i) { return std::string(i.param.name); });

TEST(DriverDuelRuns, TheSameSeedAndScriptGiveTheSameOutput) {
    gamerun::Result first = gamerun::runScriptFile("--scene 1 --seed 11", kDuel, test_support::TempFolder("duel_once"));
    gamerun::Result second = gamerun::runScriptFile("--scene 1 --seed 11", kDuel, test_support::TempFolder("duel_twice"));
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

// The duel script up to the opponent's turn, then a look every 3 frames.
TEST(DriverDuelRuns, TheVerdictComes7SecondsAfterTheOpponentsTurnEnds) {
    std::stringstream script;
    std::istringstream duel(readDuel());
    for (std::string l; std::getline(duel, l) && l != "# -- opponent's turn --";) script << l << "\n";
    const int kPolls = 600;  // 30 s
    for (int i = 0; i < kPolls; ++i) script << "frames 3\nget Shooting.once\n";

    gamerun::Result r = gamerun::run("--scene 1 --seed 7", script.str(), test_support::TempFolder("duel_timing"));
    int poll = 0, endedAt = -1, verdictAt = -1;
    for (auto& l : r.lines()) {
        if (l.rfind("Shooting.once = ", 0) == 0) {
            if (l == "Shooting.once = false" && endedAt < 0) endedAt = poll;
            ++poll;
        }
        if (verdictAt < 0 && isVerdict(l)) verdictAt = poll;  // printed in the frames before this poll
    }
    ASSERT_GE(endedAt, 0) << r.out;
    ASSERT_GE(verdictAt, 0) << r.out;
    // 7 s at 60 frames a second is 420 frames: 140 polls, give or take the poll each fell in.
    EXPECT_NEAR(verdictAt - endedAt, 140, 1);
}

}  // namespace
