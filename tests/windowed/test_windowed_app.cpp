// The game binary itself in a window (SDL's offscreen driver): a script runs
// in the window and the last frame is written out as a picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The command's exit status and everything it printed.
int runCommand(const std::string& cmd, std::string& output) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(App, AScriptedRunInAWindowPlaysAndSavesItsLastFrame) {
    char pattern[] = "/tmp/fh-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    std::ofstream(folder / "script.txt") << "frames 30\nscene\n";
    const fs::path shot = folder / "shot.png";
    std::string output;
    const int status = runCommand(std::string("'") + FH_BINARY + "' --scene 1 --prefs '" + (folder / "prefs.db").string() +
                                      "' --script '" + (folder / "script.txt").string() + "' --screenshot '" +
                                      shot.string() + "' 2>&1",
                                  output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("scene 1"), std::string::npos) << output;
    std::error_code ec;
    ASSERT_TRUE(fs::exists(shot, ec)) << output;
    // A drawn menu over the range, not a blank frame (which packs to a few hundred bytes).
    EXPECT_GT(fs::file_size(shot, ec), 10000u);
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove_all(folder, ec);
}

}  // namespace
