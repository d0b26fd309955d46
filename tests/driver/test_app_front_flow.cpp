// The front end played through the real binary, by pressing controls only:
// the scripts tests/scripts/front_*.txt carry their own expectations as
// comment lines "#> LINE", which must appear in the output in that order, and
// their extra command-line arguments as a first line "#! ARGS".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

struct Script {
    std::string path;
    std::string args;
    std::vector<std::string> expected;
};

Script load(const std::string& name) {
    Script s;
    s.path = std::string(FH_SCRIPTS) + "/" + name;
    std::ifstream in(s.path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#! ", 0) == 0) s.args = line.substr(3);
        if (line.rfind("#> ", 0) == 0) s.expected.push_back(line.substr(3));
    }
    return s;
}

// Checks that every expected line appears, in order, and reports the first miss.
void expectInOrder(const gamerun::Result& r, const Script& s) {
    const auto lines = r.lines();
    size_t at = 0;
    for (const auto& want : s.expected) {
        size_t i = at;
        while (i < lines.size() && lines[i] != want) ++i;
        ASSERT_LT(i, lines.size()) << "missing, in order: " << want << "\n--- output ---\n" << r.out;
        at = i + 1;
    }
}

gamerun::Result play(const std::string& name, const std::string& folder) {
    const Script s = load(name);
    EXPECT_FALSE(s.expected.empty()) << name;
    gamerun::Result r = gamerun::runScriptFile(s.args, s.path, folder);
    EXPECT_TRUE(gamerun::linesStartingWith(r, "error: ").empty()) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    expectInOrder(r, s);
    return r;
}

int count(const gamerun::Result& r, const std::string& line) {
    int n = 0;
    for (auto& l : r.lines()) n += l == line;
    return n;
}

TEST(FrontFlow, FirstRunFromLaunchToAWonDuelAndARematchOnTheBetPanel) {
    const test_support::TempFolder folder("front_firstrun");
    gamerun::Result r = play("front_firstrun.txt", folder);
    EXPECT_EQ(count(r, "log info: Tie") + count(r, "log info: Loose"), 0) << r.out;
}

TEST(FrontFlow, ASecondDuelAfterTheLobbyRunsToItsVerdictAndPays) {
    const test_support::TempFolder folder("front_lobby");
    gamerun::Result r = play("front_lobby.txt", folder);
    // Two verdicts, two payouts of twice the stake.
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Win").size(), 2u) << r.out;
}

// Fault mended: the opponent's clock of a device's first duel ran out after
// the verdict and gave it again, the loss screen over the main menu.
TEST(FrontFlow, TheFirstDuelHasOneVerdictAndNoResultOverTheLobby) {
    const test_support::TempFolder folder("front_lobby_wait");
    gamerun::Result r = play("front_lobby_wait.txt", folder);
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Win").size(), 1u) << r.out;
    EXPECT_EQ(count(r, "log info: Loose") + count(r, "log info: Tie"), 0) << r.out;
}

TEST(FrontFlow, PracticeFromTheLobbyAfterADuelStartsFreshAndShoots) {
    const test_support::TempFolder folder("front_lobby_practice");
    gamerun::Result r = play("front_lobby_practice.txt", folder);
    // One verdict only: the practice that follows has none.
    EXPECT_EQ(gamerun::linesStartingWith(r, "log info: Win").size(), 1u) << r.out;
}

TEST(FrontFlow, LogOutMakesTheNextStartAFirstRunAgain) {
    const test_support::TempFolder folder("front_logout");
    play("front_logout.txt", folder);
    play("front_rerun.txt", folder);
}

}  // namespace
