// The preferences store on a real SQLite file in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks the preferences store by writing values through one store and reading them back through
// another on the same path, so that what reached the file is told apart from what was only held in
// memory. The fixture gives each of its tests a fresh temporary folder and a log tap, which lets a
// test assert that opening or reading logged no error, or exactly one. Damaged files are made by
// hand and the copies moved aside are counted by name. The static calls at the end run against a
// live Engine, whose store they use.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "fh-prefs-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so tmpl must be a writable buffer and
        // holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // The "sub" folder is not created here: opening a store has to create it. Tests that write
        // the file by hand must create the folder first.
        path = (dir / "sub" / "prefs.sqlite3").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it.
    void writeFile(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Names of the files in the store's folder that were moved aside. If the folder cannot be
    // opened, ec takes the error, the loop has nothing to walk and the list is empty.
    std::vector<std::string> corruptCopies() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path(), ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir;
    std::string path;
    test_support::LogTap log;
    std::vector<std::string> errors() const { return log.texts(fh::LogLevel::Error); }
};

TEST_F(PrefsTest, CommittedValuesSurviveReopen) {
    const std::string huge(3 * 1000 * 1000, 'x');
    // The length is given because the bytes hold a NUL: built from the bare literal, the string
    // would stop after two bytes instead of eight.
    const std::string bytes("\xff\xfe\x00zero\x80", 8);
    {
        fh::PrefsStore s(path);
        EXPECT_FALSE(s.dirty());
        s.setInt("PlayerPoints", 2000);
        s.setInt("Diamond", INT32_MIN);
        s.setString("PlayerName", "Ana \xc3\xa9");
        s.setString("Huge", huge);
        s.setString(std::string_view("key\x00\xff", 5), bytes);
        s.setInt("Rewritten", 1);
        s.setString("EmptyValue", "");
        s.setInt("", 5);
        EXPECT_TRUE(s.dirty());
        s.commit();
        EXPECT_FALSE(s.dirty());
        // The key changes type from int to string in a second commit, so the reopened store must
        // find the text and no trace of the int 1.
        s.setString("Rewritten", "now text");
        s.commit();
    }
    // The first store was closed at the end of its block, so these reads come from the file.
    fh::PrefsStore s(path);
    EXPECT_EQ(s.getInt("PlayerPoints"), 2000);
    EXPECT_EQ(s.getInt("Diamond"), INT32_MIN);
    EXPECT_EQ(s.getString("PlayerName"), "Ana \xc3\xa9");
    EXPECT_EQ(s.getString("Huge"), huge);
    EXPECT_EQ(s.getString(std::string_view("key\x00\xff", 5)), bytes);
    // The five-byte key written above begins with "key" and a NUL. If keys were cut at the NUL,
    // this shorter key would be found.
    EXPECT_FALSE(s.hasKey("key"));
    EXPECT_TRUE(s.isString("Rewritten"));
    EXPECT_TRUE(s.isString("EmptyValue"));
    EXPECT_EQ(s.getInt(""), 5);
    EXPECT_EQ(s.getString("Rewritten"), "now text");
    EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsTest, UncommittedWritesAreVisibleAtOnceButNotOnDiskUntilCommit) {
    fh::PrefsStore s(path);
    s.setInt("Gold", 500);
    EXPECT_EQ(s.getInt("Gold"), 500);
    {
        fh::PrefsStore other(path);  // another reader of the same file sees only committed data
        EXPECT_FALSE(other.hasKey("Gold"));
    }
    s.commit();
    // The first store is still open here, so it is the commit, not the closing, that makes the
    // value visible to others.
    fh::PrefsStore other(path);
    EXPECT_EQ(other.getInt("Gold"), 500);
}

TEST_F(PrefsTest, AKilledProcessLosesOnlyUncommittedWrites) {
    // The child must leave through _exit: if it returned, a second copy of the test runner would
    // carry on with the remaining tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fh::PrefsStore s(path);
        for (int i = 0; i < 50; ++i) {
            s.setInt("frame" + std::to_string(i), i);
            s.commit();
        }
        s.setInt("notCommitted", 1);
        _exit(0);  // no destructors, no close: as if killed
    }
    int status = 0;
    // Waiting first ensures the child's commits are done before the parent opens the same file.
    waitpid(child, &status, 0);
    // This tells a normal exit from a death by signal. A failed check inside the child would not
    // reach the parent, so the real proof is in the values read below.
    ASSERT_TRUE(WIFEXITED(status));
    fh::PrefsStore s(path);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(s.getInt("frame" + std::to_string(i)), i);
    EXPECT_FALSE(s.hasKey("notCommitted"));
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(PrefsTest, ReadsOfAbsentKeysAndOfTheOtherTypeGiveDefaults) {
    fh::PrefsStore s(":memory:");
    s.setInt("Avatar", 1);
    s.setString("CountryName", "Peru");
    // A read of the other type gives that type's default and converts nothing: "Avatar" holds 1
    // but reads as "" when asked for a string, and "CountryName" reads as 0 when asked for an int.
    struct Case { const char* key; int32_t asInt; const char* asString; bool present; bool isString; };
    const Case cases[] = {
        {"Avatar", 1, "", true, false},
        {"CountryName", 0, "Peru", true, true},
        {"avatar", 0, "", false, false},  // keys are case-sensitive
        {"Nothing", 0, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key), c.asInt);
        EXPECT_EQ(s.getString(c.key), c.asString);
        EXPECT_EQ(s.hasKey(c.key), c.present);
        EXPECT_EQ(s.isString(c.key), c.isString);
    }
}

TEST_F(PrefsTest, MemoryStoreKeepsNothingOnDisk) {
    {
        fh::PrefsStore s(":memory:");
        s.setInt("BC", 1);
        s.commit();
        EXPECT_EQ(s.getInt("BC"), 1);
    }
    std::error_code ec;
    // The name must not be taken as a relative path, which would leave a file called ":memory:" in
    // the working directory.
    EXPECT_FALSE(fs::exists(":memory:", ec));
    fh::PrefsStore again(":memory:");
    EXPECT_FALSE(again.hasKey("BC"));
}

// A write of what a key already holds is no change: nothing to commit and the
// change count stands; a new value, a new type or a new key is one.
TEST_F(PrefsTest, WritingTheValueHeldChangesNothing) {
    // One write against a store already holding Flag=1, Name="Ana" and Digit="1". The change field
    // is what both dirty() and a moved change count must equal after it.
    struct Row {
        const char* name;
        std::function<void(fh::PrefsStore&)> write;
        bool change;
        std::function<bool(const fh::PrefsStore&)> reopened;  // the file as the write left it
    };
    using S = fh::PrefsStore;
    const Row rows[] = {
        {"same int", [](S& s) { s.setInt("Flag", 1); }, false, [](const S& s) { return s.getInt("Flag") == 1; }},
        {"other int", [](S& s) { s.setInt("Flag", 2); }, true, [](const S& s) { return s.getInt("Flag") == 2; }},
        {"same string", [](S& s) { s.setString("Name", "Ana"); }, false,
         [](const S& s) { return s.getString("Name") == "Ana"; }},
        {"other string", [](S& s) { s.setString("Name", "Bo"); }, true,
         [](const S& s) { return s.getString("Name") == "Bo"; }},
        {"int over a string", [](S& s) { s.setInt("Digit", 1); }, true,
         [](const S& s) { return !s.isString("Digit") && s.getInt("Digit") == 1; }},
        {"string over an int", [](S& s) { s.setString("Flag", "1"); }, true,
         [](const S& s) { return s.getString("Flag") == "1"; }},
        {"zero for an absent key", [](S& s) { s.setInt("Absent", 0); }, true,
         [](const S& s) { return s.hasKey("Absent"); }},
        {"empty string for an absent key", [](S& s) { s.setString("Blank", ""); }, true,
         [](const S& s) { return s.isString("Blank"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from no file, so the writes of the row before cannot turn a change into
        // a repeat. Removing a file that does not exist is no error.
        fs::remove(path);
        {
            S s(path);
            s.setInt("Flag", 1);
            s.setString("Name", "Ana");
            s.setString("Digit", "1");
            // Committing the starting values clears dirty(), so whatever it says later comes from
            // the row's write alone.
            s.commit();
            ASSERT_FALSE(s.dirty());
            // The count is static and earlier stores have moved it too, so it is compared with its
            // value just before the write rather than with a fixed number.
            const uint64_t before = fh::Prefs::changes();
            row.write(s);
            EXPECT_EQ(s.dirty(), row.change);
            EXPECT_EQ(fh::Prefs::changes() != before, row.change);
            s.commit();
        }
        // Opened after the block has closed the writing store, so a row that changed nothing must
        // also still find the old value in the file.
        EXPECT_TRUE(row.reopened(S(path)));
    }
    // After a clear, the value held before it is a change again.
    {
        S s(path);
        s.setInt("Kept", 3);
        s.commit();
        // The same 3 is written again below. A store that still compared against the value from
        // before the clear would skip that write and lose the key.
        s.deleteAll();
        s.commit();
        s.setInt("Kept", 3);
        EXPECT_TRUE(s.dirty());
        s.commit();
    }
    EXPECT_EQ(S(path).getInt("Kept"), 3);
}

TEST_F(PrefsTest, DeleteAllClearsTheFileToo) {
    {
        fh::PrefsStore s(path);
        s.setInt("TpsErr", 1);
        s.setString("PlayerDifficulty", "Easy");
        s.commit();
        EXPECT_FALSE(s.erased());
        s.deleteAll();
        // The clear is visible to reads at once, before any commit, just as a plain write is.
        EXPECT_FALSE(s.hasKey("TpsErr"));
        EXPECT_TRUE(s.dirty());
        s.setInt("welcome", 0);  // written after the clear: kept
        s.commit();
        // Unlike dirty(), which a commit resets, erased() stays true for the life of this store
        // object.
        EXPECT_TRUE(s.erased()) << "the run's log-out stays said, whatever is written after it";
    }
    fh::PrefsStore s(path);
    EXPECT_FALSE(s.erased()) << "a store opened after one is not erased";
    EXPECT_FALSE(s.hasKey("TpsErr"));
    EXPECT_FALSE(s.hasKey("PlayerDifficulty"));
    EXPECT_TRUE(s.hasKey("welcome"));
}

// The bytes of a cleanly closed store file holding 200 keys.
std::string validStoreBytes(const fs::path& dir) {
    // The scratch file lies beside "sub", not in it, so it cannot clash with the store under test
    // or be counted by corruptCopies().
    std::string scratch = (dir / "scratch.sqlite3").string();
    {
        fh::PrefsStore s(scratch);
        // The values alone come to 200 * 100 = 20,000 bytes, which pushes the file well past the
        // 8192 bytes that the caller overwrites up to.
        for (int i = 0; i < 200; ++i) s.setString("k" + std::to_string(i), std::string(100, 'v'));
        s.commit();
    }
    std::ifstream in(scratch, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(PrefsTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    const std::string valid = validStoreBytes(dir);
    // The edits below index up to byte 8191, so a smaller file must stop the test here.
    ASSERT_GT(valid.size(), 8192u);
    std::string foreignId = valid;
    foreignId[68] = 0x12;  // application id in the database header: somebody else's file
    std::string damaged = valid;
    // The first 4096 bytes, with the database header, stay intact, so this damage cannot be
    // noticed from the header alone. The pattern starts 0, 7, 14, since 4096 * 7 is a multiple of
    // 256.
    for (size_t i = 4096; i < 8192; ++i) damaged[i] = char(i * 7);  // a table page overwritten
    struct Case { const char* name; std::string bytes; };
    // The truncated header passes its length, 18, because the text contains NULs: 16 bytes of
    // signature and two more, then nothing.
    const Case cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"truncated header", std::string("SQLite format 3\0\x10\x00", 18)},
        {"another application's database", foreignId},
        {"damaged page", damaged},
    };
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        // Emptied for each row, so that the count of one error below belongs to this file alone.
        log.lines.clear();
        ++n;
        // Copies from earlier rows stay in the folder, so the number goes up by one per row:
        // .corrupt-1 for the garbage, .corrupt-4 for the damaged page.
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        {
            fh::PrefsStore s(path);
            // The damaged files were made from one that holds k1, so finding it would mean that
            // old content had been carried into the fresh store.
            EXPECT_FALSE(s.hasKey("k1"));
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_NE(errors()[0].find(aside), std::string::npos) << errors()[0];
            // The fresh store in its place works.
            s.setInt("PlayerPoints", 7);
        }
        std::ifstream in(aside, std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.bytes);  // kept as it was, not deleted
        {
            fh::PrefsStore reopened(path);
            EXPECT_EQ(reopened.getInt("PlayerPoints"), 7);
        }
        // Still one: reopening the fresh store must not report anything further.
        EXPECT_EQ(errors().size(), 1u);
        // Only the store file goes. The copies stay, which keeps the numbering going and lets the
        // last check count one per case.
        fs::remove(path, ec);
    }
    EXPECT_EQ(corruptCopies().size(), std::size(cases));
}

TEST_F(PrefsTest, AnEmptyFileIsANewStore) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Zero bytes is what SQLite itself takes for a new database, so this must not be handled like
    // the garbage above: no error and no copy aside.
    writeFile(path, "");
    fh::PrefsStore s(path);
    EXPECT_TRUE(errors().empty());
    s.setInt("BC", 1);
    s.commit();
    EXPECT_TRUE(corruptCopies().empty());
    fh::PrefsStore reopened(path);
    EXPECT_EQ(reopened.getInt("BC"), 1);
}

TEST_F(PrefsTest, TheDefaultPathIsInTheUsersDataFolder) {
    // Copies the value, since the pointer from getenv may not outlive the setenv calls below. An
    // unset variable stays distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case { std::optional<std::string> xdg; std::string expected; };
    const Case cases[] = {
        {(dir / "xdg").string(), (dir / "xdg" / "fernhollow" / "prefs.sqlite3").string()},
        {"relative/ignored", (dir / "home" / ".local" / "share" / "fernhollow" / "prefs.sqlite3").string()},
        {std::nullopt, (dir / "home" / ".local" / "share" / "fernhollow" / "prefs.sqlite3").string()},
    };
    // HOME is set for the first case too, which shows that an absolute XDG_DATA_HOME wins over it,
    // while a relative or unset one falls back to it.
    setenv("HOME", (dir / "home").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(fh::PrefsStore::defaultPath(), c.expected);
        std::error_code ec;
        // Asking for the path also creates its folder: nothing else in this test does.
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path(), ec));
    }
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST(PrefsStatic, AddIntSaturatesAtTheLimits) {
    fh::Engine engine;
    // The delta is 64 bits wide, so it can exceed the int range by itself. With start INT32_MAX -
    // 10 and delta 500 the sum would pass the limit by 490, and the result stays at INT32_MAX.
    struct Case { int32_t start; int64_t delta; int32_t expected; };
    const Case cases[] = {
        {2000, -500, 1500},
        {INT32_MAX - 10, 500, INT32_MAX},
        {INT32_MIN + 10, -500, INT32_MIN},
        {0, INT64_MAX, INT32_MAX},
        {0, INT64_MIN, INT32_MIN},
        {-5, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        fh::Prefs::setInt("PlayerPoints", c.start);
        EXPECT_EQ(fh::Prefs::addInt("PlayerPoints", c.delta), c.expected);
        // The returned value and the stored one must agree, so the limit applies before the write.
        EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), c.expected);
    }
    EXPECT_EQ(fh::Prefs::addInt("Coins", 500), 500);  // absent counts as 0
}

TEST(PrefsStatic, ActsOnTheEnginesStore) {
    // The static calls work on this engine's store, so it has to exist before the first of them.
    fh::Engine engine;
    fh::Prefs::setString("PlayerName", "Kim");
    fh::Prefs::setInt("FirstGame", 1);
    EXPECT_EQ(engine.prefs().getString("PlayerName"), "Kim");
    EXPECT_TRUE(fh::Prefs::hasKey("FirstGame"));
    EXPECT_TRUE(engine.prefs().dirty());
    // The static flush is a commit of the engine's store, as the cleared dirty() shows.
    fh::Prefs::flush();
    EXPECT_FALSE(engine.prefs().dirty());
    fh::Prefs::deleteAll();
    EXPECT_FALSE(fh::Prefs::hasKey("FirstGame"));
    EXPECT_EQ(fh::Prefs::getString("PlayerName"), "");
}

}  // namespace
