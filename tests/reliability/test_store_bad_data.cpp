// Stored data that the game never writes itself: values of the wrong type,
// negative values, the 32-bit limits, huge strings and bytes that are not
// UTF-8, written straight into the SQLite file as a damaged or tampered copy
// would hold them. The store must open them, read them without surprises,
// keep balance arithmetic from wrapping around, and write them back intact.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

class StoreBadData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "fh-baddata-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.sqlite3").string();
        fh::Log::setSink([this](fh::LogLevel level, std::string_view text) {
            if (level == fh::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        fh::Log::setSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A file laid out as the store lays it out, with `rows` as raw SQL values
    // "(key, kind, ival, sval)".
    void craft(const std::vector<std::string>& rows) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval BLOB);"
            "PRAGMA application_id=1179143760;";
        for (const auto& r : rows) sql += "INSERT INTO prefs VALUES " + r + ";";
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Binds a blob, for strings that SQL text cannot carry.
    void craftString(const std::string& key, const std::string& value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, 1, NULL, ?2)", -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob64(st, 1, key.data(), key.size(), SQLITE_STATIC);
        sqlite3_bind_blob64(st, 2, value.data(), value.size(), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    bool setAside() const {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::string path;
    std::vector<std::string> errors;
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
    EXPECT_TRUE(errors.empty()) << errors.front();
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
        EXPECT_TRUE(errors.empty()) << errors.front();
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
    EXPECT_TRUE(errors.empty()) << errors.front();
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
    for (const auto& rows : cases) {
        SCOPED_TRACE(rows.front());
        fs::remove_all(dir);
        fs::create_directories(dir);
        errors.clear();
        craft(rows);
        {
            fh::PrefsStore s(path);
            EXPECT_FALSE(s.hasKey("PlayerPoints"));
            EXPECT_EQ(errors.size(), 1u);
            EXPECT_TRUE(setAside());
            s.setInt("PlayerPoints", 2000);
            s.commit();
        }
        fh::PrefsStore fresh(path);
        EXPECT_EQ(fresh.getInt("PlayerPoints"), 2000);
    }
}

}  // namespace
