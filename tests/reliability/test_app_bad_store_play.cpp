// The game played through by the bot on stores holding data the game never
// writes itself: values of the wrong type, negative balances, the 32-bit
// limits, huge strings and bytes that are not UTF-8. The game must not crash,
// and every coin movement must still follow the bet and payout rules, with
// balances saturating instead of wrapping around.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/reliability/StoreFiles.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct BadStore {
    const char* name;
    std::vector<std::string> rows;                                // raw SQL tuples
    std::vector<std::pair<std::string, std::string>> byteValues;  // string values of any bytes
};

std::string lots(size_t n, char c) { return std::string(n, c); }

const BadStore kStores[] = {
    {"Limits",
     {"('BC', 0, 1, NULL)", "('PlayerPoints', 0, 2147483647, NULL)", "('Diamond', 0, 2147483647, NULL)",
      "('Gold', 0, 2147483647, NULL)", "('palyerfire', 0, 2147483647, NULL)", "('currentLevel', 0, 2147483647, NULL)",
      "('FirstGame', 0, 1, NULL)", "('welcome', 0, 1, NULL)", "('privacy', 0, 1, NULL)"},
     {}},
    {"JustBelowTheLimit",
     {"('BC', 0, 1, NULL)", "('PlayerPoints', 0, 2147481000, NULL)", "('Diamond', 0, 40, NULL)",
      "('Gold', 0, 2147483000, NULL)", "('palyerfire', 0, 9, NULL)"},
     {}},
    {"Negative",
     {"('BC', 0, 1, NULL)", "('PlayerPoints', 0, -2147483648, NULL)", "('Diamond', 0, 25, NULL)",
      "('Gold', 0, -2147483648, NULL)", "('palyerfire', 0, -1, NULL)", "('currentLevel', 0, -2147483648, NULL)",
      "('Avatar', 0, -1, NULL)", "('AiAvatar', 0, -2147483648, NULL)", "('TpsErr', 0, -1, NULL)",
      "('Reatart', 0, -3, NULL)", "('welcome', 0, -1, NULL)"},
     {}},
    {"WrongTypes",
     {"('BC', 1, NULL, 'yes')", "('PlayerPoints', 1, NULL, 'a fortune')", "('Diamond', 0, 'gems', NULL)",
      "('Avatar', 0, 2147483647, NULL)", "('SettingAvatr', 0, 1, NULL)", "('AiAvatar', 1, NULL, 'two')",
      "('PlayerDifficulty', 0, 2, NULL)", "('PlayerName', 0, 77, NULL)", "('FirstGame', 1, NULL, 'done')",
      "('Reatart', 1, NULL, '1')", "('OnlyFirstTime', 1, NULL, '')", "('Quel', 1, NULL, 'x')",
      "('Playerscore', 1, NULL, 'many')", "('AIscore', 0, 1.5, NULL)", "('Coins', 0, x'00ff', NULL)"},
     {}},
    {"HugeAndBrokenStrings",
     {"('BC', 0, 1, NULL)", "('PlayerPoints', 0, 2000, NULL)", "('Diamond', 0, 15, NULL)"},
     {{"PlayerName", lots(4 * 1000 * 1000, 'N') + "\xff\xfe"},
      {"CountryName", "\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x28\x8c\xbc\x00\x80"},
      {"PlayerDifficulty", lots(100000, 'D')},
      {"Difficult\xff", "\xff"}}},
};

// Names the case in test listings (gtest would print the struct's bytes).
void PrintTo(const BadStore& store, std::ostream* os) { *os << store.name; }

class BadStorePlay : public ::testing::TestWithParam<BadStore> {};

TEST_P(BadStorePlay, IsPlayedThroughWithTheRulesKept) {
    const BadStore& store = GetParam();
    const test_support::TempFolder folder(std::string("badplay-") + store.name);
    const std::string path = folder / "prefs.sqlite3";
    ASSERT_EQ(storefiles::create(path, store.rows), "");
    for (const auto& [key, value] : store.byteValues) ASSERT_EQ(storefiles::putBytes(path, key, value), "");

    constexpr int kDuels = 4;
    const std::string command = std::string("'") + FH_BINARY + "' --headless --bot " + std::to_string(kDuels) +
                                " --seed 7 --prefs '" + path + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const std::regex summary("bot: duels " + std::to_string(kDuels) +
                             ", wins [0-9]+, losses [0-9]+, ties [0-9]+, broken 0\n$");
    EXPECT_TRUE(std::regex_search(out, summary)) << out;
}

INSTANTIATE_TEST_SUITE_P(Stores, BadStorePlay, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
