// One frame of the duel during the player's turn (every component of the main
// scene, one physics step), beside one bare Bullet step of the same bodies and
// colliders; and the heap allocations of a frame in three stretches of a duel:
// the player's turn with nothing fired, the opponent's turn, and the player's
// sight under a slow motion. In the opponent's turn the frames between its
// shots are marked (a shot spawns a bullet, a hit its pieces: new objects);
// the whole turn's figure is printed beside them.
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
#include "duel/Shooting.h"
#include "shooter/timeManager.h"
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

// Heap allocations a frame over up to `frames` frames, while `during` holds:
// over all of them, and over those that made, removed, showed or hid no
// object (quiet); -1 where no frame was counted.
struct Allocations {
    double perFrame = -1;
    double perQuietFrame = -1;
};

template <class F>
Allocations allocationsPerFrame(fh::Engine& engine, int frames, F during) {
    long all = 0, quiet = 0;
    int n = 0, quietFrames = 0;
    for (; n < frames && during(); ++n) {
        const uint64_t tree = engine.world().treeVersion();
        gAllocations = 0;
        gCounting = true;
        engine.frame(fh::Time::kFixedStep);
        gCounting = false;
        all += gAllocations;
        if (engine.world().treeVersion() == tree) {
            quiet += gAllocations;
            ++quietFrames;
        }
    }
    Allocations a;
    if (n > 0) a.perFrame = double(all) / n;
    if (quietFrames > 0) a.perQuietFrame = double(quiet) / quietFrames;
    return a;
}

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

// The opponent's turn from its first frame to its last: the player's three
// shots and the hand-over are played first.
Allocations opponentTurnAllocations() {
    fh::Engine engine;
    std::ostringstream out;
    Driver driver{engine, out};
    engine.startScene(1);
    if (!bench::runLines(driver, out, bench::kToTheBet) || !bench::runLines(driver, out, {bench::kBet}) ||
        !bench::runLines(driver, out, bench::kToTheSight) || !bench::runLines(driver, out, bench::kShots))
        return {};
    auto opponents = [] {
        auto* lm = LevelManager::Instance.get();
        return lm && lm->ai_Turn;
    };
    for (int i = 0; i < 60 * 10 && !opponents(); ++i) engine.frame(fh::Time::kFixedStep);
    // Its first frames build the opponent; counted from its spawn on.
    for (int i = 0; i < 60 * 10 && opponents() && !Shooting::instance.get(); ++i) engine.frame(fh::Time::kFixedStep);
    for (int i = 0; i < 10; ++i) engine.frame(fh::Time::kFixedStep);
    if (!opponents() || !Shooting::instance.get()) return {};
    return allocationsPerFrame(engine, 60 * 60, opponents);
}

// The player in the sight while a slow motion runs and recovers.
Allocations slowMotionAllocations() {
    PlayerTurn turn;
    auto* tm = timeManager::instance.get();
    if (!turn.ready || !tm) return {};
    for (int i = 0; i < 120; ++i) turn.engine.frame(fh::Time::kFixedStep);
    if (!bench::runLines(turn.driver, turn.out, {"click timeManager.doSlowMotion"}) || !tm->slowMotion) return {};
    return allocationsPerFrame(turn.engine, 60 * 10,
                               [&] { return tm->slowMotion && turn.stillAiming() && turn.unchanged(); });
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
                         bench::formatTime(ref), ours / ref, 1.1);
    auto allocationRow = [](const char* label, double perFrame) {
        char text[64];
        if (perFrame < 0)
            std::snprintf(text, sizeof text, "not reached");
        else
            std::snprintf(text, sizeof text, "%.2f allocs/frame", perFrame);
        // Met only at none at all: a single allocation in the frames counted misses it.
        bench::printPlainMark(label, text, perFrame < 0 ? 1 : perFrame, 1e-9, "0");
    };
    allocationRow("heap allocations, player's turn, nothing fired",
                  gFramesCounted > 0 ? double(gAllocationsCounted) / double(gFramesCounted) : -1);
    const Allocations opponent = opponentTurnAllocations();
    allocationRow("heap allocations, the opponent's turn, frames between its shots", opponent.perQuietFrame);
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.2f allocs/frame", opponent.perFrame);
    bench::printInfo("heap allocations, the opponent's whole turn (shots spawn objects)",
                     opponent.perFrame < 0 ? "not reached" : whole);
    allocationRow("heap allocations, the sight in slow motion", slowMotionAllocations().perFrame);
    return 0;
}
