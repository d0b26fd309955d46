// A player's windowed run writes its log to standard error, from the first line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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
