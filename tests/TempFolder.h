// A test's own temporary folder: fresh and empty under the test temporary
// folder, named uniquely (parallel runs of the suites share that folder), and
// removed with everything in it when it goes out of scope, also when a failed
// assertion ends the test early.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / ("fh-" + name + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
        else
            ADD_FAILURE() << "cannot make a temporary folder " << tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    operator const std::string&() const { return path_; }
    // A file (or folder) inside it.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace test_support
