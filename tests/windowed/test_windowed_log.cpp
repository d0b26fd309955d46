// A player's windowed run writes its log to standard error, from the first
// line, and a kill or a closed terminal end it the orderly way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/TempFolder.h"

namespace fs = std::filesystem;

TEST(WindowedLog, APlainRunWritesItsLogToStandardError) {
    const test_support::TempFolder folder("winlog");
    const std::string store = folder / "prefs.sqlite3";
    std::error_code ec;
    fs::create_directories(store + "-wal", ec);  // a save it cannot write: said at start-up
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        execl(FH_BINARY, FH_BINARY, "--prefs", store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    std::string text;
    char buf[4096];
    // Until the launch scene's first frame has logged (or the game ends).
    while (text.find("log info: Screen Adjusting....\n") == std::string::npos) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;
        ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    kill(child, SIGTERM);  // closes the window
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(text.rfind("log error: Preferences store " + store + " cannot save", 0), 0u) << text;
    EXPECT_NE(text.find("log info: Screen Adjusting....\n"), std::string::npos) << text;
}

// The window is closed by SIGTERM (the desktop's close) and by SIGHUP (the
// terminal that started it closing): the game ends through its quit path with
// status 0, and the save is closed whole (its write-ahead log folded in).
TEST(WindowedLog, TermAndHangUpEndTheGameInOrderWithTheSaveClosed) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const test_support::TempFolder folder("winsig");
        const std::string store = folder / "prefs.sqlite3";
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(err[0]);
            execl(FH_BINARY, FH_BINARY, "--scene", "1", "--prefs", store.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        std::string text;
        char buf[4096];
        // Until the main scene is up (its banner is asked for at creation).
        while (text.find("log info: Banner loaded\n") == std::string::npos) {
            pollfd p{err[0], POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) break;
            ssize_t n = read(err[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, size_t(n));
        }
        ASSERT_TRUE(fs::exists(store + "-wal")) << text;
        kill(child, signal);
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        close(err[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "") << text;
        EXPECT_FALSE(fs::exists(store + "-wal"));
        // What the main scene wrote at its start is in the save.
        const std::string peek = folder / "peek.txt";
        std::FILE* f = std::fopen(peek.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("pref Playerscore\n", f);
        std::fclose(f);
        const std::string command =
            std::string(FH_BINARY) + " --headless --scene 0 --prefs " + store + " --script " + peek;
        std::FILE* run = popen(command.c_str(), "r");
        ASSERT_NE(run, nullptr);
        std::string answer;
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, run)) > 0;) answer.append(buf, n);
        EXPECT_EQ(pclose(run), 0) << answer;
        EXPECT_NE(answer.find("pref Playerscore = 0"), std::string::npos) << answer;
    }
}
