// An hour of in-scene practice fire at full speed (a fixed 20 frames a
// second), driven through a pipe a few minutes at a time: every broken
// target comes back on its 5 s cycle, and the scene's objects and the
// process's memory stay where they were after the first minutes.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/reliability/GameProcess.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Five minutes of game time: a shot at each kind of target in turn, the
// allowance topped up now and then.
std::string fiveMinutesOfFire() {
    std::string s;
    int shots = 0;
    for (float t = 0; t < 300; t += 1.8f) {
        for (const char* kind : {"Watermelon", "Chalk", "FireStick"}) {
            s += std::string("aim ") + kind +
                 "\ndown practiseweapon.onShootButton_Click\nframes 2\nup practiseweapon.onShootButton_Up\nwait 0.5\n";
            if (++shots % 60 == 0) s += "set practiseweapon.availableAmmo 300\n";
        }
    }
    return s;
}

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

TEST(LongPractice, AnHourOfFireKeepsTheObjectsAndTheMemoryFlat) {
    const test_support::TempFolder folder("long_practice");
    gameprocess::Options o;
    o.keepInput = true;
    gameprocess::Process p = gameprocess::start(
        {FH_BINARY, "--headless", "--scene", "1", "--fps", "20", "--prefs", folder / "prefs.sqlite3", "--script", "-"},
        o);
    ASSERT_GT(p.pid, 0);
    std::string out;
    // Sends `lines` and an `objects live`, and reads up to its answer.
    auto objectsAfter = [&](const std::string& lines) -> long {
        p.send(lines + "objects live\n");
        for (;;) {
            if (const size_t at = out.rfind("objects live "); at != std::string::npos) {
                const size_t end = out.find('\n', at);
                if (end != std::string::npos) {
                    const long n = std::atol(out.c_str() + at + 13);
                    out.erase(0, end + 1);
                    return n;
                }
            }
            pollfd f{p.output, POLLIN, 0};
            if (poll(&f, 1, 120000) <= 0) return -1;
            char buf[65536];
            const ssize_t n = read(p.output, buf, sizeof buf);
            if (n <= 0) return -1;
            out.append(buf, size_t(n));
        }
    };
    ASSERT_GT(objectsAfter("frames 2\nclick inGameUiManager.PraticeClick\nclick inGameUiManager.play\nframes 2\n"
                           "click practiseweapon.onAimButton_Click\nwait 0.6\n"),
              0);
    const std::string chunk = fiveMinutesOfFire();
    std::vector<long> objects, memory;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(objectsAfter(chunk));
        ASSERT_GT(objects.back(), 0) << "after " << 5 * (i + 1) << " minutes";
        memory.push_back(residentKb(p.pid));
    }
    p.send("get LevelManager.Points_Player\n");
    const gameprocess::Result r = gameprocess::finish(p, out);
    // The only errors are presses of the fire control while it reloads.
    for (size_t e = r.out.find("error: "); e != std::string::npos; e = r.out.find("error: ", e + 1)) {
        const std::string line = r.out.substr(e, r.out.find('\n', e) - e);
        EXPECT_TRUE(line == "error: down: no shown, interactable control bound to practiseweapon.onShootButton_Click" ||
                    line == "error: up: no pressed control bound to practiseweapon.onShootButton_Up")
            << line;
    }
    // The targets kept coming back: an hour of breaks scored.
    const size_t at = r.out.rfind("LevelManager.Points_Player = ");
    ASSERT_NE(at, std::string::npos) << r.out.substr(0, 2000);
    EXPECT_GT(std::atol(r.out.c_str() + at + 29), 2000000);
    // Flat: the last quarter of the hour holds what the first quarter held
    // (give or take the pieces of a break in the air), and the memory grew by
    // less than 4 MB over the last three quarters (18 MB when every broken
    // target stayed). Under AddressSanitizer the resident memory holds its
    // quarantine of freed blocks, not the game's: only the objects count.
    const long first = *std::max_element(objects.begin(), objects.begin() + 3);
    const long last = *std::max_element(objects.end() - 3, objects.end());
    EXPECT_LE(last, first + first / 50) << "objects after the first and the last quarter";
    if (!kSanitized) {
        EXPECT_LT(memory.back() - memory[2], 4096) << "kB resident after 15 minutes: " << memory[2]
                                                   << ", after an hour " << memory.back();
    }
}

}  // namespace
