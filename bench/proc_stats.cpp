// Start-up time and peak memory of whole processes, for bench/run.
//
//     proc_stats ROUNDS -- COMMAND ARGS... [-- COMMAND ARGS...]...
//
// Runs every command once to warm the caches, then ROUNDS rounds in which the
// commands take turns (so a busy moment of the machine falls on all of them).
// Standard input, output and error are /dev/null. A run's time goes from the
// fork to the byte the program writes to the pipe named by FH_READY_FD when
// its start-up is over (bench/Ready.h), or to its exit if it writes none; its
// peak resident size is the child's ru_maxrss (from wait4). Prints one line
// per command:
//     proc  INDEX  MEDIAN_NS  MAX_RSS_KB  FAILED_RUNS
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Result {
    double ns = 0;
    long maxRssKb = 0;
    bool ok = false;
};

Result runOnce(const std::vector<char*>& argv) {
    Result r;
    int ready[2];
    if (pipe(ready) != 0) return r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        close(ready[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        setenv("FH_READY_FD", std::to_string(ready[1]).c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(ready[1]);
    // The byte, or the end of the pipe when the program exits without one.
    char byte = 0;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    close(ready[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.ns = std::chrono::duration<double, std::nano>(end - start).count();
    r.maxRssKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: proc_stats ROUNDS -- COMMAND ARGS... [-- COMMAND ARGS...]...\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<std::vector<char*>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
            continue;
        }
        commands.back().push_back(argv[i]);
    }
    for (auto& c : commands) {
        if (c.empty()) {
            std::fprintf(stderr, "proc_stats: an empty command\n");
            return 2;
        }
        c.push_back(nullptr);
    }
    std::vector<std::vector<double>> times(commands.size());
    std::vector<long> rss(commands.size(), 0);
    std::vector<int> failed(commands.size(), 0);
    for (auto& c : commands) runOnce(c);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < commands.size(); ++i) {
            Result r = runOnce(commands[i]);
            if (!r.ok) {
                failed[i]++;
                continue;
            }
            times[i].push_back(r.ns);
            rss[i] = std::max(rss[i], r.maxRssKb);
        }
    for (size_t i = 0; i < commands.size(); ++i) {
        auto& t = times[i];
        double median = 0;
        if (!t.empty()) {
            std::sort(t.begin(), t.end());
            median = t[t.size() / 2];
        }
        std::printf("proc\t%zu\t%.0f\t%ld\t%d\n", i, median, rss[i], failed[i]);
    }
    return 0;
}
