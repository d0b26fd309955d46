// Crash safety of the preferences store: a writer process is killed with
// SIGKILL at 200 random moments while it commits, and every reopened store
// must open cleanly, hold every generation the writer reported as committed,
// and hold exactly one whole generation (nothing half-written).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "tests/reliability/StorePattern.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Writer {
    pid_t pid = -1;
    int reports = -1;  // read end of the child's standard output
};

Writer startWriter(const std::string& store) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(FH_PREFS_WRITER, FH_PREFS_WRITER, store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads one generation report; false at the end of the pipe.
bool readReport(int fd, int32_t& gen) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&gen);
    while (got < sizeof gen) {
        ssize_t n = read(fd, bytes + got, sizeof gen - got);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

TEST(StoreCrash, SurvivesTwoHundredKillsWhileWriting) {
    const test_support::TempFolder folder("crash");
    const fs::path dir = folder.path();
    const std::string store = (dir / "prefs.sqlite3").string();
    std::vector<std::string> errors;
    fh::Log::setSink([&](fh::LogLevel level, std::string_view text) {
        if (level == fh::LogLevel::Error) errors.emplace_back(text);
    });

    std::mt19937 rng(20261222);
    int32_t committed = 0;  // the last generation any writer reported
    int killsMidRun = 0;    // kills that landed after at least one commit of that run
    int survived = 0;
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        Writer w = startWriter(store);
        ASSERT_GT(w.pid, 0);
        // Some kills land while the store is being opened or recovered, most
        // after a few commits, at a random point of the next one.
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 4)(rng);
        const useconds_t extra = std::uniform_int_distribution<useconds_t>(0, 4000)(rng);
        int32_t gen = 0;
        bool alive = true;
        for (int i = 0; i < reportsBeforeKill && alive; ++i) {
            alive = readReport(w.reports, gen);
            if (alive) committed = gen;
        }
        ASSERT_TRUE(alive) << "the writer ended on its own";
        usleep(extra);
        kill(w.pid, SIGKILL);
        // Reports already in the pipe are commits that completed before the kill.
        while (readReport(w.reports, gen)) committed = gen;
        close(w.reports);
        int status = 0;
        ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;
        if (reportsBeforeKill > 0) ++killsMidRun;

        fh::PrefsStore reopened(store);
        EXPECT_TRUE(errors.empty()) << errors.front();
        const int32_t held = reopened.getInt(storepattern::kGenKey);
        // At most the commit in flight at the kill may have landed unreported.
        EXPECT_TRUE(held == committed || held == committed + 1) << "held " << held << ", committed " << committed;
        if (held == 0) {
            EXPECT_FALSE(reopened.hasKey(storepattern::counterKey(0)));
        } else {
            EXPECT_EQ(storepattern::mismatch(reopened, held), "") << "generation " << held << " is half-written";
        }
        committed = held;
        if (HasFailure()) break;
        ++survived;
    }
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    std::printf("store crash: %d kills survived, %d after a commit, %d generations committed\n", survived,
                killsMidRun, committed);
    EXPECT_GT(committed, kKills);
    EXPECT_GT(killsMidRun, kKills / 2);
    fh::Log::setSink({});
}

}  // namespace
