// A whole headless duel from the bet to the verdict, in wall time, against the
// time it covers for a player (the real time of the frames, 1/60 s each): the
// speed-up over real time.
//
// The duel is played through the script driver's commands, as
// tests/scripts/duel.txt plays it: the 500 door, the easy opponent, three
// shots by the player, the opponent's turn, then the verdict ("Win", "Loose"
// or "Tie" in the log). Each duel runs on a fresh engine; the fastest run is
// marked (on a shared machine the others lose time to other work; every run
// and the median are printed too).
//
//     build/bench/headless_duel [runs]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/BenchRows.h"
#include "bench/DuelSetup.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"

namespace {

struct Duel {
    bool ok = false;
    double wallSeconds = 0;
    double coveredSeconds = 0;  // unscaled time from the bet to the verdict
    long frames = 0;
};

constexpr double kGiveUp = 300;  // seconds of the duel's own time

Duel playDuel() {
    Duel d;
    fh::Engine engine;
    engine.startScene(1);
    std::ostringstream out;
    Driver driver(engine, out);
    int frame0 = 0;
    double covered0 = 0;
    std::chrono::steady_clock::time_point start;
    d.ok = bench::playToTheVerdict(
        driver, out,
        [&] {
            frame0 = fh::Time::frameCount();
            covered0 = fh::Time::unscaledTime();
            start = std::chrono::steady_clock::now();
        },
        kGiveUp);
    const auto end = std::chrono::steady_clock::now();
    d.wallSeconds = std::chrono::duration<double>(end - start).count();
    d.coveredSeconds = fh::Time::unscaledTime() - covered0;
    d.frames = fh::Time::frameCount() - frame0;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    registerGameScenes();
    std::vector<Duel> duels;
    for (int i = 0; i < runs; ++i) {
        Duel d = playDuel();
        if (!d.ok) {
            std::fprintf(stderr, "headless duel: no verdict within %.0f s\n", kGiveUp);
            bench::printMark("headless duel, bet to verdict: speed-up over real time", "no verdict", "-", 0, 500, true);
            return 0;
        }
        std::printf("duel %d: %ld frames, %.2f s covered, %.1f ms wall\n", i + 1, d.frames, d.coveredSeconds,
                    d.wallSeconds * 1e3);
        duels.push_back(d);
    }
    std::sort(duels.begin(), duels.end(), [](const Duel& a, const Duel& b) { return a.wallSeconds < b.wallSeconds; });
    const Duel& median = duels[duels.size() / 2];
    std::printf("median: %.1f ms wall, %.0fx\n", median.wallSeconds * 1e3, median.coveredSeconds / median.wallSeconds);
    const Duel& best = duels.front();
    char covered[32];
    std::snprintf(covered, sizeof covered, "%.1f s covered", best.coveredSeconds);
    bench::printMark("headless duel, bet to verdict (fastest of " + std::to_string(runs) + "): speed-up over real time",
                     bench::formatTime(best.wallSeconds * 1e9) + " wall", covered,
                     best.coveredSeconds / best.wallSeconds, 500, true);
    return 0;
}
