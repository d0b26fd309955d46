/*
 * Builds a shell command around the binary, runs it through a pipe, and gathers the merged output
 * and exit status. Script and store lie in the same folder, so two runs given one folder share
 * their stored preferences.
 */
#include "GameRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gamerun {

std::vector<std::string> Result::lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

namespace {

Result runCommand(const std::string& cmd) {
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Appended by length, so NUL bytes in the output are kept.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int st = pclose(p);
    // A shell ended by a signal has no exit code and gives -1, as a failed popen does.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

Result runBinary(const std::string& args) { return runCommand(std::string("'") + FH_BINARY + "' " + args + " 2>&1"); }

Result runScriptFile(const std::string& args, const std::string& file, const std::string& folder) {
    std::string cmd = std::string("'") + FH_BINARY + "' --headless --prefs '" + folder + "/prefs.db' " + args +
                      " --script '" + file + "' 2>&1";
    return runCommand(cmd);
}

Result run(const std::string& args, const std::string& script, const std::string& folder) {
    const std::string file = folder + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the binary opens it.
    std::ofstream(file) << script;
    return runScriptFile(args, file, folder);
}

std::vector<std::string> linesStartingWith(const Result& r, const std::string& prefix) {
    std::vector<std::string> v;
    for (auto& l : r.lines())
        if (l.rfind(prefix, 0) == 0) v.push_back(l);
    return v;
}

}  // namespace gamerun
