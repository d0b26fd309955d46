// The debug log keeps what is written before anyone listens: the game's
// output (a sink set with withEarlier) gets those lines first, in order; a
// test's tap does not; lines nobody took reach standard error at exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace {

using Lines = std::vector<std::pair<fh::LogLevel, std::string>>;

fh::Log::Sink into(Lines& lines) {
    return [&lines](fh::LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); };
}

// Nothing left over from earlier tests of this process.
void drain() {
    fh::Log::setSink([](fh::LogLevel, std::string_view) {}, true);
    fh::Log::setSink({});
}

TEST(Log, LinesBeforeTheOutputIsAttachedComeFirstInOrder) {
    drain();
    fh::Log::error("store moved aside");
    fh::Log::info("kept in memory");
    Lines tap;
    fh::Log::setSink(into(tap));  // a tap sees only what comes after it
    fh::Log::warning("while tapped");
    fh::Log::setSink({});
    fh::Log::info("after the tap");
    Lines output;
    fh::Log::setSink(into(output), true);
    fh::Log::info("live");
    fh::Log::setSink({});
    EXPECT_EQ(tap, (Lines{{fh::LogLevel::Warning, "while tapped"}}));
    EXPECT_EQ(output, (Lines{{fh::LogLevel::Error, "store moved aside"},
                             {fh::LogLevel::Info, "kept in memory"},
                             {fh::LogLevel::Info, "after the tap"},
                             {fh::LogLevel::Info, "live"}}));
}

TEST(Log, TheBufferIsBoundedAndSaysWhatItDropped) {
    drain();
    const size_t written = fh::Log::kLineBuffer + 10;
    for (size_t i = 0; i < written; ++i) fh::Log::info("line " + std::to_string(i));
    Lines output;
    fh::Log::setSink(into(output), true);
    fh::Log::setSink({});
    ASSERT_EQ(output.size(), fh::Log::kLineBuffer + 1);
    EXPECT_EQ(output.front().second, "line 0");
    EXPECT_EQ(output[fh::Log::kLineBuffer - 1].second, "line " + std::to_string(fh::Log::kLineBuffer - 1));
    EXPECT_EQ(output.back(), (std::pair{fh::LogLevel::Warning, std::string("10 more log lines were dropped")}));
}

TEST(Log, LinesNoOutputTookReachStandardErrorAtExit) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        drain();
        fh::Log::error("Preferences store p cannot save");
        std::exit(0);
    }
    close(fds[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_NE(err.find("log error: Preferences store p cannot save\n"), std::string::npos) << err;
}

}  // namespace
