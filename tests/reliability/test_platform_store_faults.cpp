// The store under storage faults, odd paths and a second process, through
// the real game binary on real files. A preloaded shim makes the store's
// opens, writes, syncs and truncates fail (ENOSPC, EIO) or kills the game,
// from every call of a start-up, a bet and a payout on. After each case the
// next start opens the store cleanly, nothing was set aside, and the ledger
// is one the game committed: the one before the fault, or the one in flight.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/StoreFiles.h"

namespace fs = std::filesystem;

namespace {

struct Ledger {
    int32_t coins = 0, gems = 0, granted = 0;
    bool operator==(const Ledger& o) const {
        return std::tie(coins, gems, granted) == std::tie(o.coins, o.gems, o.granted);
    }
};

std::string show(const Ledger& l) {
    return "coins " + std::to_string(l.coins) + ", gems " + std::to_string(l.gems) + ", granted " +
           std::to_string(l.granted);
}

// The ledgers the duel script commits, in order: nothing, the first-run
// grant, the 500 bet, the won duel's payout.
// A file set-up step reports its failure instead of throwing:
// fs::create_directories(dir, Step().ec()).
class Step {
public:
    ~Step() { EXPECT_FALSE(ec_) << ec_.message(); }
    std::error_code& ec() { return ec_; }

private:
    std::error_code ec_;
};

const Ledger kSteps[] = {{0, 0, 0}, {2000, 15, 1}, {1500, 15, 1}, {2500, 15, 1}};

class Folder {
public:
    explicit Folder(const std::string& name) {
        std::string tmpl = (fs::path(::testing::TempDir()) / ("fh-faults-" + name + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        // Unprivileged runs reach files in here.
        chmod(path_.c_str(), 0755);
    }
    ~Folder() {
        std::error_code ec;
        // Folders made read-only by a case must be writable again to go.
        for (auto& e : fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec))
            if (e.is_directory(ec)) chmod(e.path().c_str(), 0755);
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> setAside() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::string path_;
};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The environment that preloads the shim (the sanitizer runtime, when there
// is one, would otherwise insist on coming first).
std::vector<std::string> shimEnv(const std::string& match, const std::string& more) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = {std::string("LD_PRELOAD=") + FH_FAULT_SHIM, "FH_FAULT_MATCH=" + match,
                                    std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
    size_t start = 0;
    while (start < more.size()) {
        size_t end = more.find(' ', start);
        if (end == std::string::npos) end = more.size();
        if (end > start) env.push_back(more.substr(start, end - start));
        start = end + 1;
    }
    return env;
}

std::vector<std::string> game(const std::string& prefs, const std::string& script, const std::string& scene = "1") {
    return {FH_BINARY, "--headless", "--scene", scene, "--prefs", prefs, "--script", script};
}

const std::string kDuel = std::string(FH_SCRIPTS) + "/duel.txt";

// The next start, in this process: the store opens and saves, and holds `ledger`.
Ledger reopen(const std::string& path, std::string& trouble) {
    std::vector<std::string> errors;
    fh::Log::setSink([&](fh::LogLevel level, std::string_view text) {
        if (level == fh::LogLevel::Error) errors.emplace_back(text);
    });
    Ledger l;
    {
        fh::PrefsStore s(path);
        l = {s.getInt("PlayerPoints"), s.getInt("Diamond"), s.getInt("BC")};
        s.setInt("NextStart", 1);
        s.commit();
        if (s.saveStatus() != fh::SaveStatus::Saving) trouble = "the next start cannot save: " + s.saveProblem();
    }
    fh::Log::setSink({});
    if (!errors.empty()) trouble += " " + errors.front();
    return l;
}

// How many ledger steps the game printed before it first said it could not
// save (all of them when it never said so).
int stepBeforeFirstFailure(const std::string& out, bool& failed) {
    const size_t failure = out.find("cannot save");
    failed = failure != std::string::npos;
    const std::string before = out.substr(0, failure);
    int step = 0;
    for (size_t at = 0; (at = before.find("pref PlayerPoints = ", at)) != std::string::npos; ++at) ++step;
    return step;
}

// A store holding 7000 coins, as a player's would.
void richStore(const std::string& path) {
    fh::PrefsStore s(path);
    s.setInt("PlayerPoints", 7000);
    s.setInt("Diamond", 40);
    s.setInt("BC", 1);
    s.commit();
}

// ---- write failures -------------------------------------------------------------

struct FaultCase {
    const char* errnoName;
    int shard;
};
constexpr int kShards = 6;

class WriteFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WriteFaults, AtEveryCallOfAStartUpABetAndAPayoutTheLedgerIsOneCommitted) {
    const FaultCase c = GetParam();
    Folder folder(std::string(c.errnoName) + std::to_string(c.shard));
    const std::string store = folder / "save/prefs.sqlite3";
    // How many calls the whole run makes without a fault.
    const std::string counted = folder / "count";
    {
        auto r = gameprocess::run(game(store, kDuel), {shimEnv(folder / "save/", "FH_FAULT_COUNT=" + counted)});
        ASSERT_EQ(r.status, 0) << r.out;
    }
    const int calls = std::stoi(bytesOf(counted));
    ASSERT_GT(calls, 40);
    int cases = 0;
    for (int n = c.shard; n <= calls; n += kShards) {
        SCOPED_TRACE("fault from call " + std::to_string(n + 1) + " of " + std::to_string(calls));
        fs::remove_all(folder / "save", Step().ec());
        auto r = gameprocess::run(game(store, kDuel),
                                  {shimEnv(folder / "save/", "FH_FAULT_AFTER=" + std::to_string(n) +
                                                                 " FH_FAULT_ERRNO=" + c.errnoName)});
        // Play goes on, and the player's balance in the game is untouched.
        ASSERT_EQ(r.status, 0) << r.out.substr(0, 4000);
        EXPECT_NE(r.out.find("pref PlayerPoints = 2500"), std::string::npos) << r.out.substr(0, 4000);
        bool failed = false;
        const int step = stepBeforeFirstFailure(r.out, failed);
        // A fault before the last call is seen and said.
        if (n < calls - 8) {
            EXPECT_TRUE(failed) << r.out.substr(0, 4000);
        }
        if (failed) {
            EXPECT_NE(r.out.find("progress is not being saved"), std::string::npos);
        }
        std::string trouble;
        const Ledger held = reopen(store, trouble);
        EXPECT_EQ(trouble, "");
        EXPECT_TRUE(folder.setAside().empty()) << folder.setAside().front();
        if (!failed) {
            EXPECT_EQ(held, kSteps[3]) << show(held);
        } else {
            // The fault cut the commit of the last balance printed, or of the
            // next one (the payout is printed a while after it is made), and
            // that commit may have landed; nothing before, nothing mixed.
            bool committed = false;
            for (int i = std::max(step - 1, 0); i <= std::min(step + 1, 3); ++i) committed |= held == kSteps[i];
            EXPECT_TRUE(committed) << show(held) << " after step " << step << "\n" << r.out.substr(0, 4000);
        }
        ++cases;
        if (HasFailure()) break;
    }
    EXPECT_GT(cases, calls / kShards - 1);
}

std::vector<FaultCase> faultCases() {
    std::vector<FaultCase> out;
    for (const char* e : {"ENOSPC", "EIO"})
        for (int s = 0; s < kShards; ++s) out.push_back({e, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Calls, WriteFaults, ::testing::ValuesIn(faultCases()), [](const auto& info) {
    return std::string(info.param.errnoName) + "_" + std::to_string(info.param.shard);
});

// A player's save and a disk that fails while the game starts on it: the
// save is read (or left alone), never set aside, never replaced.
TEST(StartUpFaults, AnExistingSaveIsNeverSetAsideOrReplaced) {
    Folder folder("startup");
    const std::string store = folder / "save/prefs.sqlite3";
    const std::string script = folder / "peek.txt";
    std::ofstream(script) << "frames 3\npref PlayerPoints\n";
    const std::string counted = folder / "count";
    auto fresh = [&] {
        fs::remove_all(folder / "save", Step().ec());
        fs::create_directories(folder / "save", Step().ec());
        richStore(store);
    };
    fresh();
    {
        auto r = gameprocess::run(game(store, script), {shimEnv(folder / "save/", "FH_FAULT_COUNT=" + counted)});
        ASSERT_EQ(r.status, 0) << r.out;
    }
    const int calls = std::stoi(bytesOf(counted));
    ASSERT_GT(calls, 5);
    for (const char* error : {"ENOSPC", "EIO"}) {
        for (int n = 0; n < calls; ++n) {
            SCOPED_TRACE(std::string(error) + " from call " + std::to_string(n + 1) + " of " + std::to_string(calls));
            fresh();
            auto r = gameprocess::run(game(store, script),
                                      {shimEnv(folder / "save/", "FH_FAULT_AFTER=" + std::to_string(n) +
                                                                     " FH_FAULT_ERRNO=" + error)});
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(folder.setAside().empty()) << r.out;
            std::string trouble;
            EXPECT_EQ(reopen(store, trouble), (Ledger{7000, 40, 1})) << r.out;
            EXPECT_EQ(trouble, "");
            if (HasFailure()) return;
        }
    }
}

// A disk that is full for a while: the game says so, keeps trying, and once
// there is room again everything reaches the file.
TEST(WriteFaultsThatPass, EverythingIsSavedOnceTheDiskHasRoomAgain) {
    Folder folder("transient");
    const std::string store = folder / "save/prefs.sqlite3";
    for (int n : {0, 12, 40, 80, 120}) {
        SCOPED_TRACE("full from call " + std::to_string(n + 1));
        fs::remove_all(folder / "save", Step().ec());
        auto r = gameprocess::run(game(store, kDuel),
                                  {shimEnv(folder / "save/", "FH_FAULT_AFTER=" + std::to_string(n) +
                                                                 " FH_FAULT_FOR=25 FH_FAULT_ERRNO=ENOSPC")});
        ASSERT_EQ(r.status, 0) << r.out.substr(0, 4000);
        std::string trouble;
        EXPECT_EQ(reopen(store, trouble), kSteps[3]) << r.out.substr(0, 4000);
        EXPECT_EQ(trouble, "");
        EXPECT_TRUE(folder.setAside().empty());
    }
}

// ---- the very first start, killed at every call ---------------------------------

TEST(FirstStart, AKillAtEveryCallLeavesAStoreTheNextStartOpens) {
    Folder folder("first");
    const std::string store = folder / "save/prefs.sqlite3";
    const std::string script = folder / "first.txt";
    std::ofstream(script) << "frames 3\npref PlayerPoints\n";
    const std::string counted = folder / "count";
    {
        auto r = gameprocess::run(game(store, script), {shimEnv(folder / "save/", "FH_FAULT_COUNT=" + counted)});
        ASSERT_EQ(r.status, 0) << r.out;
    }
    const int calls = std::stoi(bytesOf(counted));
    ASSERT_GT(calls, 10);
    for (int n = 0; n < calls; ++n) {
        SCOPED_TRACE("killed at call " + std::to_string(n + 1) + " of " + std::to_string(calls));
        fs::remove_all(folder / "save", Step().ec());
        auto r = gameprocess::run(game(store, script),
                                  {shimEnv(folder / "save/", "FH_FAULT_AFTER=" + std::to_string(n) +
                                                                 " FH_FAULT_ERRNO=KILL")});
        ASSERT_EQ(r.status, 128 + SIGKILL) << r.out;
        std::string trouble;
        const Ledger held = reopen(store, trouble);
        EXPECT_EQ(trouble, "");
        EXPECT_TRUE(folder.setAside().empty()) << folder.setAside().front();
        EXPECT_TRUE(held == kSteps[0] || held == kSteps[1]) << show(held);
        if (HasFailure()) break;
    }
}

// ---- the file changed under the running game ----------------------------------

TEST(ChangedUnderTheGame, TruncatedOverwrittenOrDeletedTheWholeProfileIsWrittenBack) {
    struct Case {
        const char* name;
        void (*change)(const std::string& path, const std::string& other);
    };
    const Case cases[] = {
        {"truncated", [](const std::string& p, const std::string&) { ASSERT_EQ(truncate(p.c_str(), 0), 0); }},
        {"overwritten with junk",
         [](const std::string& p, const std::string&) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write(std::string(8192, 'J').data(), 8192);
         }},
        {"replaced by another store", [](const std::string& p, const std::string& other) { fs::copy_file(other, p, fs::copy_options::overwrite_existing, Step().ec()); }},
        {"deleted",
         [](const std::string& p, const std::string&) {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(p + s, Step().ec());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder("changed");
        const std::string store = folder / "prefs.sqlite3";
        const std::string other = folder / "other.sqlite3";
        ASSERT_EQ(storefiles::create(other, {"('PlayerPoints', 0, 99, NULL)"}), "");
        std::vector<std::string> warnings;
        fh::Log::setSink([&](fh::LogLevel level, std::string_view text) {
            if (level != fh::LogLevel::Info) warnings.emplace_back(text);
        });
        {
            // The profile as an earlier session left it: all in the file itself.
            fh::PrefsStore earlier(store);
            earlier.setInt("PlayerPoints", 2000);
            earlier.setInt("Diamond", 15);
            earlier.setString("PlayerName", "Kim");
            for (int i = 0; i < 300; ++i) earlier.setString("filler" + std::to_string(i), std::string(200, 'f'));
        }
        {
            fh::PrefsStore s(store);  // the running game
            s.setInt("Gold", 500);
            s.commit();
            c.change(store, other);
            s.setInt("PlayerPoints", 1500);  // the bet, committed after the change
            s.commit();
            EXPECT_EQ(s.saveStatus(), fh::SaveStatus::Saving) << s.saveProblem();
        }
        fh::Log::setSink({});
        EXPECT_FALSE(warnings.empty()) << "the change is noticed";
        fh::PrefsStore again(store);
        EXPECT_EQ(again.getInt("PlayerPoints"), 1500);
        EXPECT_EQ(again.getInt("Diamond"), 15);
        EXPECT_EQ(again.getString("PlayerName"), "Kim");
        EXPECT_EQ(again.getString("filler299"), std::string(200, 'f'));
        EXPECT_EQ(again.getInt("Gold"), 500);
        EXPECT_EQ(again.saveStatus(), fh::SaveStatus::Saving);
    }
}

// ---- paths ---------------------------------------------------------------------

const char* kPeek = "frames 2\npref PlayerPoints\nsetpref Gold 5\nframes 2\n";

TEST(Paths, NotAFileIsAClearErrorAndIsNeverTouched) {
    Folder folder("notafile");
    const std::string script = folder / "peek.txt";
    std::ofstream(script) << kPeek;
    fs::create_directories(folder / "dir", Step().ec());
    std::ofstream(folder / "dir/keep") << "kept";
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    const bool haveDevice = mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string path;
        mode_t type;
    };
    std::vector<Case> cases = {{folder / "dir", S_IFDIR}, {folder / "fifo", S_IFIFO}};
    if (haveDevice) cases.push_back({folder / "null", S_IFCHR});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = gameprocess::run(game(c.path, script));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.rfind("error: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("not a file"), std::string::npos) << r.out;
        struct stat st {};
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        EXPECT_TRUE(folder.setAside().empty());
    }
    EXPECT_EQ(bytesOf(folder / "dir/keep"), "kept");
}

TEST(Paths, UnreachablePathsPlayOnAndSayTheyCannotSave) {
    Folder folder("odd");
    const std::string script = folder / "peek.txt";
    std::ofstream(script) << kPeek;
    std::ofstream(folder / "plain") << "a regular file";
    fs::create_symlink(folder / "loopB", folder / "loopA", Step().ec());
    fs::create_symlink(folder / "loopA", folder / "loopB", Step().ec());
    fs::create_symlink(folder / "gone/prefs.sqlite3", folder / "dangling", Step().ec());
    std::string longPath = folder.path();
    while (longPath.size() < 4200) longPath += "/" + std::string(200, 'd');
    const std::string cases[] = {
        folder / (std::string(300, 'n') + ".sqlite3"),  // a name over 255 bytes
        longPath + "/prefs.sqlite3",                    // a path over 4096 bytes
        folder / "loopA",                               // a symlink loop
        folder / "loopA/prefs.sqlite3",
        folder / "dangling",                            // a link to nothing
        folder / "plain/prefs.sqlite3",                 // a path inside a regular file
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.substr(0, 300));
        auto r = gameprocess::run(game(path, script));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("pref PlayerPoints = 2000"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("progress is not being saved"), std::string::npos) << r.out;
    }
    EXPECT_EQ(bytesOf(folder / "plain"), "a regular file");
    struct stat st {};
    EXPECT_EQ(lstat((folder / "dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(fs::exists(folder / "gone", Step().ec()));
}

// File modes bind only an unprivileged user: these run as one.
TEST(Paths, ReadOnlyFilesAndFoldersAreReadAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        void (*lock)(const Folder& f, const std::string& store);
        const char* says;
    };
    const Case cases[] = {
        {"read-only file", [](const Folder&, const std::string& s) { chmod(s.c_str(), 0444); }, "read-only"},
        {"read-only folder", [](const Folder& f, const std::string&) { chmod((f / "save").c_str(), 0555); },
         "cannot save"},
        {"unreadable folder", [](const Folder& f, const std::string&) { chmod((f / "save").c_str(), 0); },
         "cannot save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder("readonly");
        const std::string store = folder / "save/prefs.sqlite3";
        const std::string script = folder / "peek.txt";
        std::ofstream(script) << kPeek;
        fs::create_directories(folder / "save", Step().ec());
        richStore(store);
        for (const std::string& p : {folder / "save", store, store + ".lock"})
            ASSERT_EQ(chown(p.c_str(), gameprocess::kNobody, gameprocess::kNobody), 0);
        const std::string before = bytesOf(store);
        c.lock(folder, store);
        gameprocess::Options unprivileged;
        unprivileged.unprivileged = true;
        auto r = gameprocess::run(game(store, script), unprivileged);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("progress is not being saved"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
        // What it could read is what it shows.
        if (std::string(c.name) != "unreadable folder") {
            EXPECT_NE(r.out.find("pref PlayerPoints = 7000"), std::string::npos) << r.out;
        }
        chmod((folder / "save").c_str(), 0755);
        EXPECT_EQ(bytesOf(store), before);
        EXPECT_TRUE(folder.setAside().empty());
        chmod(store.c_str(), 0644);
        std::string trouble;
        EXPECT_EQ(reopen(store, trouble), (Ledger{7000, 40, 1}));
        EXPECT_EQ(trouble, "");
    }
}

TEST(Paths, AForeignOrUnopenableWriteAheadLogNeverCostsTheSave) {
    struct Case {
        const char* name;
        void (*place)(const Folder& f, const std::string& store);
    };
    const Case cases[] = {
        {"a -wal that is a folder", [](const Folder&, const std::string& s) { fs::create_directories(s + "-wal", Step().ec()); }},
        {"the -wal of another store",
         [](const Folder& f, const std::string& s) {
             // Another store's log, left by a kill: its commits name the other store.
             const std::string other = f / "other/prefs.sqlite3";
             fs::create_directories(f / "other", Step().ec());
             pid_t child = fork();
             if (child == 0) {
                 fh::PrefsStore o(other);
                 for (int i = 0; i < 40; ++i) o.setString("k" + std::to_string(i), std::string(3000, 'o'));
                 o.setInt("PlayerPoints", 12);
                 o.commit();
                 _exit(0);  // as if killed: the log stays
             }
             int status = 0;
             waitpid(child, &status, 0);
             ASSERT_TRUE(fs::exists(other + "-wal", Step().ec()));
             fs::copy_file(other + "-wal", s + "-wal", fs::copy_options::overwrite_existing, Step().ec());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder("wal");
        const std::string store = folder / "prefs.sqlite3";
        const std::string script = folder / "peek.txt";
        std::ofstream(script) << kPeek;
        richStore(store);
        c.place(folder, store);
        auto r = gameprocess::run(game(store, script));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("pref PlayerPoints = 7000"), std::string::npos) << r.out;
        fs::remove(store + "-wal", Step().ec());  // a folder there is cleared away by the player
        std::string trouble;
        EXPECT_EQ(reopen(store, trouble), (Ledger{7000, 40, 1}));
        EXPECT_EQ(trouble, "");
        for (const auto& aside : folder.setAside()) EXPECT_NE(aside.find("-wal"), std::string::npos) << aside;
    }
}

// ---- two game processes on one store ---------------------------------------------

TEST(TwoProcesses, TheSecondSaysTheGameIsRunningAndTouchesNothing) {
    Folder folder("two");
    const std::string store = folder / "prefs.sqlite3";
    richStore(store);
    gameprocess::Options held;
    held.keepInput = true;
    gameprocess::Process first = gameprocess::start(game(store, "-"), held);
    first.send("frames 2\n");
    // The first game has the save once its lock is taken.
    const int probe = open((store + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    int tries = 0;
    for (; tries < 5000 && flock(probe, LOCK_EX | LOCK_NB) == 0; ++tries) {
        flock(probe, LOCK_UN);
        usleep(2000);
    }
    close(probe);
    if (tries == 5000) {
        kill(first.pid, SIGKILL);
        gameprocess::finish(first);
        FAIL() << "the first game never took the save";
    }
    const std::string before = bytesOf(store);
    for (const auto& second : {game(store, kDuel),
                               std::vector<std::string>{FH_BINARY, "--headless", "--bot", "1", "--prefs", store}}) {
        auto r = gameprocess::run(second);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("error: the game is already running on the save"), std::string::npos) << r.out;
        EXPECT_EQ(bytesOf(store), before);
    }
    first.send("setpref PlayerPoints 6500\nframes 1\n");
    auto r = gameprocess::finish(first);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string trouble;
    EXPECT_EQ(reopen(store, trouble).coins, 6500);
    EXPECT_EQ(trouble, "");
    // Once the first has ended, the save is free again.
    auto again = gameprocess::run(game(store, kDuel));
    EXPECT_EQ(again.status, 0) << again.out.substr(0, 2000);
}

}  // namespace
