// Stored data that the game never writes itself: values of the wrong type,
// negative values, the 32-bit limits, huge strings and bytes that are not
// UTF-8, written straight into the SQLite file as a damaged or tampered copy
// would hold them. The store must open them, read them without surprises,
// keep balance arithmetic from wrapping around, and write them back intact.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "tests/reliability/StoreFiles.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class StoreBadData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "fh-baddata-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.sqlite3").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A file laid out as the store lays it out, with `rows` as raw SQL tuples.
    void craft(const std::vector<std::string>& rows) { EXPECT_EQ(storefiles::create(path, rows), ""); }
    void craftString(const std::string& key, const std::string& value) {
        EXPECT_EQ(storefiles::putBytes(path, key, value), "");
    }

    bool setAside() const {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::string path;
    test_support::LogTap log;
    std::vector<std::string> errors() const { return log.texts(fh::LogLevel::Error); }
};

TEST_F(StoreBadData, WrongTypesNegativesAndLimitsReadAsTheirNearestMeaning) {
    craft({
        "('PlayerPoints', 0, 2147483647, NULL)",
        "('Diamond', 0, -2147483648, NULL)",
        "('Gold', 0, -1, NULL)",
        "('Coins', 0, 'lots', NULL)",        // text where a number belongs
        "('Avatar', 0, 1.75, NULL)",         // a fraction
        "('AiAvatar', 0, NULL, NULL)",       // no value at all
        "('currentLevel', 0, x'ff00', NULL)",  // bytes
        "('BC', 0, 12, 'also a string')",    // both columns
        "('PlayerDifficulty', 0, 2, NULL)",  // an int where a string is read
        "('PlayerName', 1, NULL, 42)",       // a number where a string belongs
        "('CountryName', 1, 7, NULL)",       // a string with no text
        "(CAST('FirstGame' AS TEXT), 0, 1, NULL)",  // the key as text, not bytes
    });
    fh::PrefsStore s(path);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_FALSE(setAside());

    struct IntCase { const char* key; int32_t value; };
    const IntCase ints[] = {
        {"PlayerPoints", INT32_MAX}, {"Diamond", INT32_MIN}, {"Gold", -1}, {"Coins", 0}, {"Avatar", 1},
        {"AiAvatar", 0}, {"currentLevel", 0}, {"BC", 12}, {"FirstGame", 1}, {"PlayerName", 0},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(s.hasKey(c.key));
        EXPECT_EQ(s.getInt(c.key), c.value);
    }
    EXPECT_EQ(s.getString("PlayerDifficulty"), "");
    EXPECT_FALSE(s.isString("PlayerDifficulty"));
    EXPECT_EQ(s.getString("PlayerName"), "42");
    EXPECT_EQ(s.getString("CountryName"), "");
    EXPECT_TRUE(s.isString("CountryName"));
}

TEST_F(StoreBadData, HugeAndNonUtf8StringsComeBackByteForByte) {
    craft({});
    const std::string huge(24 * 1000 * 1000, 'W');
    const std::string broken("\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x28\x8c\xbc\xff\xfe\x00tail", 17);
    const std::string keyBytes("Player\xffName\x00", 12);
    craftString("PlayerName", huge);
    craftString("CountryName", broken);
    craftString(keyBytes, broken);
    {
        fh::PrefsStore s(path);
        EXPECT_TRUE(errors().empty()) << errors().front();
        EXPECT_EQ(s.getString("PlayerName").size(), huge.size());
        EXPECT_EQ(s.getString("CountryName"), broken);
        EXPECT_EQ(s.getString(keyBytes), broken);
        EXPECT_FALSE(s.hasKey("Player"));  // a key is not cut at a zero byte
        // Touching one value rewrites only that key; the rest stay as they were.
        s.setString("CountryName", broken + broken);
        s.commit();
    }
    fh::PrefsStore again(path);
    EXPECT_EQ(again.getString("PlayerName"), huge);
    EXPECT_EQ(again.getString("CountryName"), broken + broken);
    EXPECT_EQ(again.getString(keyBytes), broken);
}

// The game's balance arithmetic on stored limits saturates, and the
// saturated value is what reaches the file.
TEST_F(StoreBadData, BalancesAtTheLimitsNeverWrapAround) {
    craft({"('PlayerPoints', 0, 2147483000, NULL)", "('Diamond', 0, -2147483000, NULL)",
           "('Gold', 0, 'x', NULL)", "('Coins', 1, NULL, 'five hundred')"});
    struct Case { const char* key; int64_t delta; int32_t expected; };
    const Case cases[] = {
        {"PlayerPoints", 2 * 5000, INT32_MAX},   // a won 5000 stake on top of the limit
        {"PlayerPoints", -5000, INT32_MAX - 5000},
        {"Diamond", -30, -2147483030},
        {"Diamond", -2000, INT32_MIN},
        {"Gold", 500, 500},    // unreadable counts as 0
        {"Coins", 500, 500},   // a string is replaced by the sum
    };
    {
        fh::EngineConfig config;
        config.prefsPath = path;
        fh::Engine engine(config);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(fh::Prefs::addInt(c.key, c.delta), c.expected);
        }
        engine.frame();
    }
    fh::PrefsStore s(path);
    EXPECT_EQ(s.getInt("PlayerPoints"), INT32_MAX - 5000);
    EXPECT_EQ(s.getInt("Diamond"), INT32_MIN);
    EXPECT_EQ(s.getInt("Gold"), 500);
    EXPECT_EQ(s.getInt("Coins"), 500);
    EXPECT_FALSE(s.isString("Coins"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Rows the store cannot hold as they are (a number past 32 bits, a kind it
// does not know, a table of another layout) make the whole file unreadable:
// it is set aside, kept for recovery, and the game starts with a fresh store.
TEST_F(StoreBadData, RowsBeyondWhatTheStoreHoldsSetTheFileAside) {
    const std::vector<std::string> cases[] = {
        {"('PlayerPoints', 0, 2147483648, NULL)"},
        {"('PlayerPoints', 0, -9223372036854775808, NULL)"},
        {"('PlayerPoints', 7, 1, NULL)"},
    };
    std::error_code ec;
    for (const auto& rows : cases) {
        SCOPED_TRACE(rows.front());
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        log.lines.clear();
        craft(rows);
        {
            fh::PrefsStore s(path);
            EXPECT_FALSE(s.hasKey("PlayerPoints"));
            EXPECT_EQ(errors().size(), 1u);
            EXPECT_TRUE(setAside());
            s.setInt("PlayerPoints", 2000);
            s.commit();
        }
        fh::PrefsStore fresh(path);
        EXPECT_EQ(fresh.getInt("PlayerPoints"), 2000);
    }
}

// Every seed of the store fuzzer (damaged files among them, and those the
// fuzzer once found a fault with) opens, and a value committed to it without
// an error is there at the next opening. A store that said it could not save
// keeps the values in memory only; nothing is promised for the next opening.
TEST_F(StoreBadData, EveryFuzzSeedOpensAndKeepsWhatIsCommittedAfterwards) {
    // A file whose damaged write-ahead log makes it refuse every write: it is
    // set aside, so the session's writes still reach the disk.
    const std::string kRefusesWrites = "a3ed4502c9f0d30b1a4823e5398047cb80afc21d";
    bool refusingSeedSaved = false;
    int seeds = 0, checked = 0;
    std::error_code ec;
    for (auto& seed : fs::directory_iterator(FH_STORE_CORPUS, ec)) {
        SCOPED_TRACE(seed.path().filename().string());
        ++seeds;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        std::ifstream in(seed.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t split = bytes.find("FHWALSEP");
        std::ofstream(path, std::ios::binary) << bytes.substr(0, split);
        if (split != std::string::npos) std::ofstream(path + "-wal", std::ios::binary) << bytes.substr(split + 8);
        log.lines.clear();
        bool saved = false;
        {
            fh::PrefsStore s(path);
            s.setInt("PlayerPoints", 1234);
            s.setString("PlayerName", "Kim");
            s.commit();
            saved = s.saveStatus() == fh::SaveStatus::Saving;
            // A store that cannot save says why.
            if (!saved) {
                EXPECT_FALSE(errors().empty());
            }
        }
        if (!saved) continue;
        ++checked;
        if (seed.path().filename() == kRefusesWrites) refusingSeedSaved = true;
        const size_t errorsOfFirstOpen = errors().size();
        EXPECT_LE(errorsOfFirstOpen, 1u);  // at most: set aside
        fh::PrefsStore again(path);
        EXPECT_EQ(errors().size(), errorsOfFirstOpen) << errors().back();
        EXPECT_EQ(again.getInt("PlayerPoints"), 1234);
        EXPECT_EQ(again.getString("PlayerName"), "Kim");
    }
    EXPECT_GT(checked, seeds / 2);
    EXPECT_GT(seeds, 5);
    EXPECT_TRUE(refusingSeedSaved);
}

}  // namespace
