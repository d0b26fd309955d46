// The game binary itself in a window (SDL's offscreen driver): a script runs
// in the window and the last frame is written out as a picture.
//
// The game keeps its linked shader programs in the user's cache folder and
// links them from there on the next start. Whatever state that file is in,
// the game starts and draws the same frame; a file it cannot use is written
// anew, and a good one is only read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/TempFolder.h"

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
    const test_support::TempFolder temp("app");
    const fs::path folder = temp.path();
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
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ino_t inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fh-programs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::ofstream(folder / "script.txt") << "frames 2\n";
        cacheFile = folder / "cache" / "fernhollow" / "gl-programs";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Starts the game on the main menu with the cache folder in `folder`;
    // the PNG of its last frame.
    std::string run(const std::string& name) {
        const fs::path shot = folder / (name + ".png");
        std::string output;
        const int status =
            runCommand("XDG_CACHE_HOME='" + (folder / "cache").string() + "' '" + FH_BINARY + "' --scene 1 --prefs '" +
                           (folder / (name + ".db")).string() + "' --script '" + (folder / "script.txt").string() +
                           "' --screenshot '" + shot.string() + "' 2>&1",
                       output);
        EXPECT_EQ(status, 0) << name << ": " << output;
        return slurp(shot);
    }
    fs::path folder, cacheFile;
};

TEST_F(Programs, AnyStateOfTheCacheFileDrawsTheSameFrame) {
    const std::string firstFrame = run("first");
    ASSERT_GT(firstFrame.size(), 10000u);
    ASSERT_TRUE(fs::exists(cacheFile)) << "the first start keeps its programs";
    const std::string kept = slurp(cacheFile);
    ASSERT_EQ(kept.rfind("fernhollow gl programs", 0), 0u);
    ASSERT_NE(kept.find("llvmpipe"), std::string::npos) << "the tests draw with Mesa's llvmpipe";

    // A good file is read and left as it is (not even replaced by the same bytes).
    const ino_t before = inode(cacheFile);
    EXPECT_TRUE(run("again") == firstFrame) << "the frame drawn from the kept programs";
    EXPECT_EQ(inode(cacheFile), before) << "the programs came from the file, so it was not written";

    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;  // the kept file -> what lies there
        bool keptBeside = false;  // what lay there is kept as well (another driver's programs)
    };
    const Case cases[] = {
        {"garbage", [](const std::string& k) { return std::string(k.size(), '\x5a'); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut short", [](const std::string& k) { return k.substr(0, k.size() / 2); }},
        {"a binary's bytes flipped",
         [](const std::string& k) {
             std::string d = k;
             for (size_t i = d.size() - 200; i < d.size(); ++i) d[i] = char(~d[i]);
             return d;
         }},
        {"another driver's only",
         [](const std::string& k) {
             // The renderer's name in every entry, one letter changed.
             std::string d = k;
             const std::string renderer = "llvmpipe";
             for (size_t at = d.find(renderer); at != std::string::npos; at = d.find(renderer, at + 1)) d[at] = 'L';
             return d;
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << c.damage(kept);
        const ino_t damaged = inode(cacheFile);
        EXPECT_TRUE(run("damaged" + std::to_string(++n)) == firstFrame) << c.name << ": the frame";
        const ino_t written = inode(cacheFile);
        EXPECT_NE(written, damaged) << c.name << ": the file is written anew";
        if (c.keptBeside) {
            EXPECT_GT(slurp(cacheFile).size(), kept.size()) << c.name << ": both drivers' programs";
        }
        EXPECT_TRUE(run("after" + std::to_string(n)) == firstFrame) << c.name << ": the frame after";
        EXPECT_EQ(inode(cacheFile), written) << c.name << ": the file written anew serves the next start";
    }

    // A cache that cannot be written: the game still starts and draws.
    fs::remove(cacheFile);
    fs::create_directories(cacheFile / "in the way");
    EXPECT_TRUE(run("unwritable") == firstFrame) << "the frame with no cache";
    EXPECT_TRUE(fs::is_directory(cacheFile));
}

}  // namespace
