// One frame of the duel during the player's turn (every component of the main
// scene, one physics step), beside one bare Bullet step of the same bodies and
// colliders; and the heap allocations of such a frame while nothing is fired.
//
// The duel is set up through the script driver's commands: the 500 door, the
// easy opponent, the player in the sight. Counting: a global operator new.
//
//     build/bench/duel_frame [benchmark options]
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchRows.h"
#include "bench/DuelSetup.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"
#include "duel/LevelManager.h"
#include "shooter/weaponSystem.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

}  // namespace

// GCC cannot see that these pairs match each other and warns on free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = std::size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// The main scene in the player's turn, in the sight, nothing fired.
struct PlayerTurn {
    fh::Engine engine;
    std::ostringstream out;
    Driver driver{engine, out};
    bool ready = false;

    PlayerTurn() {
        engine.startScene(1);
        ready = bench::runLines(driver, out, bench::kToTheBet) && bench::runLines(driver, out, {bench::kBet}) &&
                bench::runLines(driver, out, bench::kToTheSight) && stillAiming();
        rounds = roundsLeft();
    }
    // Still the player's turn, with the weapon in hand.
    bool stillAiming() const {
        auto* lm = LevelManager::Instance.get();
        return lm && lm->player_Turn && weaponSystem::instance.get();
    }
    int roundsLeft() const {
        auto* w = weaponSystem::instance.get();
        return w ? w->bulletLefts_Megazine : -1;
    }
    // The frames measured were of the player's turn and nothing was fired.
    bool unchanged() const { return stillAiming() && roundsLeft() == rounds; }

    int rounds = -1;
};

// Out of line so that a profiler can count the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(fh::Engine& engine) { engine.frame(fh::Time::kFixedStep); }

long gFramesCounted = 0;
long gAllocationsCounted = 0;

void BM_DuelFrame(benchmark::State& state) {
    PlayerTurn turn;
    if (!turn.ready) {
        state.SkipWithError("the duel could not be set up");
        return;
    }
    // Allocations of one frame, once the first frames have warmed every list up.
    for (int i = 0; i < 120; ++i) turn.engine.frame(fh::Time::kFixedStep);
    gAllocations = 0;
    gCounting = true;
    constexpr int kCounted = 600;
    for (int i = 0; i < kCounted; ++i) turn.engine.frame(fh::Time::kFixedStep);
    gCounting = false;
    if (!turn.unchanged()) {
        state.SkipWithError("the turn moved on or a round was fired while counting");
        return;
    }
    gFramesCounted = kCounted;
    gAllocationsCounted = gAllocations;

    for (auto _ : state) measuredFrame(turn.engine);
    if (!turn.unchanged()) state.SkipWithError("the turn moved on or a round was fired while measuring");
    state.counters["bodies"] = double(turn.engine.physics().bodyCount());
    state.counters["colliders"] = double(turn.engine.physics().colliderCount());
}

void BM_BareDuelStep(benchmark::State& state) {
    PlayerTurn turn;
    if (!turn.ready) {
        state.SkipWithError("the duel could not be set up");
        return;
    }
    bench::BareScene bare(turn.engine.world());
    bare.step(fh::Time::kFixedStep);
    for (auto _ : state) bare.step(fh::Time::kFixedStep);
    state.counters["bodies"] = double(bare.bodies());
    state.counters["colliders"] = double(bare.colliders());
}

BENCHMARK(BM_DuelFrame)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareDuelStep)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    registerGameScenes();
    auto& r = bench::runAll(argc, argv);
    const double ours = r.ns("BM_DuelFrame"), ref = r.ns("BM_BareDuelStep");
    if (ours > 0 && ref > 0)
        bench::printMark("duel frame, player's turn: frame / bare Bullet step", bench::formatTime(ours),
                         bench::formatTime(ref), ours / ref, 2);
    if (gFramesCounted > 0) {
        const double perFrame = double(gAllocationsCounted) / double(gFramesCounted);
        char text[64];
        std::snprintf(text, sizeof text, "%.2f allocs/frame", perFrame);
        bench::printPlainMark("heap allocations, player's turn, nothing fired", text, perFrame, 1.0 / double(gFramesCounted),
                              "0");
    }
    return 0;
}
