// What the game binary reads and says around its store and its script: a
// script that cannot be read is an error, a line without end costs bounded
// memory, and the store's start-up messages reach the output although they
// are logged before the driver starts.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/reliability/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs the game binary headless against a store and script in a folder of its own and judges it by
// exit status and output. Each test gets a new folder, so no save carries over from one test to
// the next, and the folder goes again at the end.
class ScriptInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "fh-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // mkdtemp makes the folder with mode 0700; a run under another user could not even reach
        // the script inside it.
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> game(const std::string& script) const {
        return {FH_BINARY, "--headless", "--scene", "1", "--prefs", dir + "/prefs.sqlite3", "--script", script};
    }
    std::string dir;
};

TEST_F(ScriptInput, AScriptThatCannotBeReadIsAnError) {
    const std::string locked = dir + "/locked.txt";
    std::ofstream(locked) << "pref PlayerPoints\n";
    // Mode 0 does not stop root from reading, so this case runs unprivileged.
    chmod(locked.c_str(), 0);
    struct Case {
        std::string script;
        bool unprivileged;
    };
    const Case cases[] = {{dir, false}, {locked, true}, {dir + "/missing.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        gameprocess::Options o;
        o.unprivileged = c.unprivileged;
        auto r = gameprocess::run(game(c.script), o);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.rfind("error: cannot read script " + c.script, 0), 0u) << r.out;
        // No command may have run, so no "pref " result is printed.
        EXPECT_EQ(r.out.find("pref "), std::string::npos) << r.out;
    }
}

// The build may sit in a folder only its owner can enter (a clone in root's
// home): an unprivileged run still starts the game.
TEST_F(ScriptInput, AnUnprivilegedRunStartsTheGameFromAClosedFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "file modes bind only an unprivileged user; run as root to test";
    const std::string closed = dir + "/closed";
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    const std::string binary = closed + "/fernhollow";
    std::error_code ec;
    ASSERT_TRUE(fs::copy_file(FH_BINARY, binary, ec)) << ec.message();
    gameprocess::Options o;
    o.unprivileged = true;
    auto r = gameprocess::run({binary, "--help"}, o);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST_F(ScriptInput, ALineTooLongIsAnErrorAndTheNextLineRuns) {
    const std::string script = dir + "/long.txt";
    // 3 << 20 is 3145728 bytes of key, past the bound of 2097152, and the newline after it lets
    // the next command start afresh.
    std::ofstream(script) << "pref " << std::string(3 << 20, 'k') << "\npref PlayerPoints\n";
    auto r = gameprocess::run(game(script));
    EXPECT_EQ(r.status, 1) << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("error: a line longer than 2097152 bytes is skipped\n"), std::string::npos)
        << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("pref PlayerPoints "), std::string::npos) << r.out.substr(0, 400);
    // The skipped line must not be echoed: its 3 MB would far exceed this.
    EXPECT_LT(r.out.size(), 4000u);
}

// A line without end: the game reads on, but holds no more of it than the bound.
TEST_F(ScriptInput, ALineWithoutEndKeepsMemoryBounded) {
    gameprocess::Process p = gameprocess::start(game("/dev/zero"));
    ASSERT_GT(p.pid, 0);
    // Returns the number after the line prefix `name` in a /proc file of the game, or -1 when the
    // file or line is not there, which also ends the polling loop below.
    auto field = [&](const std::string& file, const std::string& name) -> long long {
        std::ifstream in("/proc/" + std::to_string(p.pid) + "/" + file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(name, 0) == 0) return std::atoll(line.c_str() + name.size());
        return -1;
    };
    // Until it has read half a gigabyte of the one line.
    constexpr long long kRead = 512ll << 20;
    long long read = 0;
    while ((read = field("io", "rchar:")) >= 0 && read < kRead) usleep(20000);
    // Peak resident memory in kB, read before the kill because the kernel drops this figure once
    // the process has exited.
    const long long peakKb = field("status", "VmHWM:");
    kill(p.pid, SIGKILL);
    auto r = gameprocess::finish(p);
    ASSERT_GE(read, kRead) << r.out;
    ASSERT_GT(peakKb, 0);
    // With 512 MiB read, the peak must stay below 256 MiB; buffering the whole line would exceed
    // that.
    EXPECT_LT(peakKb * 1024, read / 2) << "peak " << peakKb << " kB after reading " << read << " bytes";
    // /dev/zero never yields a newline, so the error has to be printed while the line is still
    // being read.
    EXPECT_NE(r.out.find("error: a line longer than"), std::string::npos) << r.out.substr(0, 400);
}

// A live game driven through a pipe answers each line before the next is sent.
TEST_F(ScriptInput, StandardInputIsAnsweredLineByLine) {
    gameprocess::Options o;
    o.keepInput = true;
    gameprocess::Process p = gameprocess::start(game("-"), o);
    ASSERT_GT(p.pid, 0);
    std::string out;
    // What the game has said by the time `want` shows, or within 10 s.
    auto await = [&](const std::string& want) {
        for (int waited = 0; out.find(want) == std::string::npos && waited < 10000; waited += 50) {
            pollfd f{p.output, POLLIN, 0};
            if (poll(&f, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(p.output, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, size_t(n));
        }
        return out.find(want) != std::string::npos;
    };
    const std::pair<const char*, const char*> exchange[] = {
        {"frames 3\npref PlayerPoints\n", "pref PlayerPoints = 2000\n"},
        {"setpref PlayerPoints 4321\npref PlayerPoints\n", "pref PlayerPoints = 4321\n"},
        {"time\n", "time "},
        {"nonsense\n", "error: "},
    };
    for (const auto& [line, answer] : exchange) {
        SCOPED_TRACE(line);
        p.send(line);
        EXPECT_TRUE(await(answer)) << out;
    }
    auto r = gameprocess::finish(p, out);
    EXPECT_EQ(r.status, 1) << r.out;  // the unknown command fails the run
}

// ---- start-up messages ------------------------------------------------------------

TEST_F(ScriptInput, TheStoresStartUpMessagesReachTheOutput) {
    const std::string store = dir + "/prefs.sqlite3";
    const std::string script = dir + "/peek.txt";
    std::ofstream(script) << "frames 1\n";
    struct Case {
        const char* name;
        void (*prepare)(const std::string& store);
        const char* line;
    };
    const Case cases[] = {
        {"damaged", [](const std::string& s) { std::ofstream(s) << std::string(4096, 'x'); },
         "log error: Preferences store "},
        {"cannot save", [](const std::string& s) { std::error_code ec;
             // A folder in the place of the write-ahead log keeps SQLite from opening it as a
             // file.
             fs::create_directories(s + "-wal", ec); },
         "log error: Preferences store "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears what the previous case left; remove_all is needed since "-wal" may be a folder.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove_all(store + suffix, ec);
        c.prepare(store);
        auto r = gameprocess::run(game(script));
        EXPECT_EQ(r.out.rfind(c.line, 0), 0u) << "the first line: " << r.out.substr(0, 400);
    }
}

}  // namespace
