// What a body at rest costs a headless frame: a scene of 40 live objects (a
// floor, and props turning a little every frame as scenery does) with and
// without 400 pieces lying still on the floor, as a duel's broken targets
// end up. Their difference over 400 is the cost of one resting piece; the
// frame without them over its 40 objects is a live object's, printed beside it.
//
//     build/bench/resting_bodies [benchmark options]
#include "bench/BenchRows.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

constexpr int kPieces = 400;
constexpr int kLive = 40;  // the floor and 39 props
constexpr int kWithPieces = 71, kWithout = 72;

class Turner : public fh::Component {
    FH_COMPONENT(Turner)
public:
    void update() override { transform().rotate({0, 30 * fh::Time::deltaTime(), 0}); }
};

void buildLive(fh::SceneBuilder& b) {
    fh::GameObject& floor = b.create("Floor");
    floor.transform().setLocalPosition({0, -0.5f, 0});
    floor.addComponent<fh::BoxCollider>().size = {60, 1, 60};
    for (int i = 1; i < kLive; ++i) {
        fh::GameObject& o = b.create("Prop");
        o.transform().setLocalPosition({float(i) - 20.0f, 0, -35});
        o.addComponent<Turner>();
    }
}

void buildWithPieces(fh::SceneBuilder& b) {
    buildLive(b);
    for (int i = 0; i < kPieces; ++i) {
        fh::GameObject& o = b.create("Piece");
        o.transform().setLocalPosition({float(i % 20) * 2.0f - 19.0f, 0.2f, float(i / 20) * 2.0f - 19.0f});
        o.addComponent<fh::BoxCollider>().size = {0.5f, 0.4f, 0.5f};
        o.addComponent<fh::Rigidbody>().mass = 0.3f;
    }
}

// Out of line so that a profiler can count the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(fh::Engine& engine) { engine.frame(fh::Time::kFixedStep); }

// The scene, after five seconds for the pieces to come to rest.
void frames(benchmark::State& state, int scene, size_t bodies) {
    fh::Engine engine;
    engine.startScene(scene);
    for (int i = 0; i < 300; ++i) engine.frame(fh::Time::kFixedStep);
    if (engine.physics().bodyCount() != bodies) state.SkipWithError("the pieces did not enter the physics world");
    for (auto _ : state) measuredFrame(engine);
}

void BM_WithRestingPieces(benchmark::State& state) { frames(state, kWithPieces, kPieces); }
void BM_LiveObjectsOnly(benchmark::State& state) { frames(state, kWithout, 0); }

BENCHMARK(BM_WithRestingPieces)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LiveObjectsOnly)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    fh::registerScene(kWithPieces, "RestingPiecesBench", buildWithPieces);
    fh::registerScene(kWithout, "LiveObjectsBench", buildLive);
    auto& r = bench::runAll(argc, argv);
    const double with = r.ns("BM_WithRestingPieces"), without = r.ns("BM_LiveObjectsOnly");
    if (with <= 0 || without <= 0) return 0;  // filtered out
    const double perPiece = (with - without) / kPieces, perLive = without / kLive;
    const bool met = perPiece <= 200;
    std::printf("mark\theadless frame: per resting body (400 pieces at rest) / per live object\t%s\t%s\t%.2fx\t<= 0.2 us a body\t%s\n",
                bench::formatTime(perPiece).c_str(), bench::formatTime(perLive).c_str(), perPiece / perLive,
                met ? "yes" : "NO");
    return 0;
}
