// Runs the real game binary headless on a script and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include "tests/TempFolder.h"  // each test's store folder

namespace gamerun {

struct Result {
    std::string out;  // everything printed, in order
    int status = -1;  // exit status
    std::vector<std::string> lines() const;
};

// `args` go after --headless; the script is given as text (run through a file).
Result run(const std::string& args, const std::string& script, const std::string& folder);
// Runs the binary with `args` alone (no --headless, no store, no script).
Result runBinary(const std::string& args);
// Runs the named script of tests/scripts.
Result runScriptFile(const std::string& args, const std::string& file, const std::string& folder);
// The lines that start with `prefix`.
std::vector<std::string> linesStartingWith(const Result& r, const std::string& prefix);

}  // namespace gamerun
