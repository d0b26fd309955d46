// Runs the game binary (or another program) as a child process: extra
// environment, optionally as an unprivileged user (when the tests run as
// root, file modes bind nobody else), with its standard input from a pipe the
// test may keep open, and everything it prints collected.
// An unprivileged run starts a copy of the program in a folder anyone may
// enter: the checkout (and the build in it) may sit in a folder that only its
// owner can enter.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace gameprocess {

// The user the "unprivileged" runs use when the tests run as root.
inline constexpr uid_t kNobody = 65534;

struct Options {
    std::vector<std::string> env;  // NAME=VALUE, added to the test's own
    bool unprivileged = false;
    bool keepInput = false;  // standard input stays open until finish()
};

// The path of a copy of `program` that every user can reach and run, made
// at its first use and removed when the test process ends.
inline std::string reachableCopy(const std::string& program) {
    namespace fs = std::filesystem;
    struct Copies {
        std::string folder;
        std::map<std::string, std::string> made;
        ~Copies() {
            std::error_code ec;
            if (!folder.empty()) fs::remove_all(folder, ec);
        }
    };
    static Copies copies;
    if (auto found = copies.made.find(program); found != copies.made.end()) return found->second;
    std::error_code ec;
    if (copies.folder.empty()) {
        std::string tmpl = (fs::temp_directory_path(ec) / "fh-reachable-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return program;
        copies.folder = tmpl;
        fs::permissions(copies.folder, fs::perms(0755), ec);
    }
    const std::string copy = copies.folder + "/" + std::to_string(copies.made.size()) + "-" +
                             fs::path(program).filename().string();
    if (!fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec)) return program;
    fs::permissions(copy, fs::perms(0755), ec);
    return copies.made[program] = copy;
}

struct Process {
    pid_t pid = -1;
    int output = -1;  // read end: standard output and error
    int input = -1;   // write end of standard input (keepInput)

    void send(const std::string& text) const {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(input, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += size_t(n);
        }
    }
};

struct Result {
    std::string out;
    int status = -1;  // exit status; 128 + N for signal N
};

inline Process start(std::vector<std::string> argv, const Options& o = {}) {
    if (o.unprivileged && geteuid() == 0 && !argv.empty()) argv[0] = reachableCopy(argv[0]);
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        dup2(in[0], STDIN_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::close(in[0]);
        ::close(in[1]);
        for (const auto& e : o.env) putenv(const_cast<char*>(e.c_str()));
        if (o.unprivileged && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    Process p{pid, out[0], in[1]};
    if (!o.keepInput) {
        ::close(p.input);
        p.input = -1;
    }
    return p;
}

inline Result finish(Process& p, std::string already = {}) {
    if (p.input >= 0) ::close(p.input);
    p.input = -1;
    Result r;
    r.out = std::move(already);
    char buf[65536];
    for (ssize_t n; (n = ::read(p.output, buf, sizeof buf)) > 0;) r.out.append(buf, size_t(n));
    ::close(p.output);
    int status = 0;
    waitpid(p.pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

inline Result run(const std::vector<std::string>& argv, const Options& o = {}) {
    Process p = start(argv, o);
    return finish(p);
}

}  // namespace gameprocess
