// The cost of one engine frame that holds one physics step, beside one bare
// Bullet step of the same bodies.
//
// The scene has 40 objects: 20 bodies drifting and spinning without gravity
// (ten spheres, ten boxes), 10 static box colliders and 10 turning props with
// a component of their own. The reference is a plain btDiscreteDynamicsWorld
// built here with the same shapes, masses, poses and velocities. Everything
// the engine adds (the frame walks, the physics sync, the pose write-back,
// the contact scan) is what the ratio shows.
//
//     build/bench/engine_frame [benchmark options]
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/BenchRows.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

constexpr int kBodies = 20;
constexpr int kStatics = 10;
constexpr int kProps = 10;
// The number ties registerScene to startScene in BM_EngineFrame, so both must use this constant.
constexpr int kSceneIndex = 70;

// A prop that turns a little every frame, as scenery does.
class Turner : public fh::Component {
    FH_COMPONENT(Turner)
public:
    // Scaling by deltaTime keeps the turn rate independent of the frame length. The props carry no
    // collider, so their cost falls on the engine's side of the ratio alone.
    void update() override { transform().rotate({0, 30 * fh::Time::deltaTime(), 0}); }
};

// A grid of five columns and four rows, 3 units apart, so the bodies start clear of each other.
// The row relies on integer division before the cast: i = 7 is column 2, row 1, at (0, 5, 10).
fh::Vec3 bodyPosition(int i) { return {float(i % 5) * 3.0f - 6.0f, 2.0f + float(i / 5) * 3.0f, 10.0f}; }
// The z part is never zero, so no body starts at rest. For i = 7 the result is (0, 0.02, 0.1).
fh::Vec3 bodyVelocity(int i) { return {0.05f * float(i % 3 - 1), 0.02f * float(i % 4 - 2), 0.1f}; }
fh::Vec3 bodySpin(int i) { return {0.3f, 0.1f * float(i % 5), 0.2f}; }
fh::Vec3 staticPosition(int i) { return {float(i) * 4.0f - 18.0f, -1.0f, 40.0f}; }
// Sizes are full edge lengths here; BareWorld halves them because btBoxShape takes half extents.
const fh::Vec3 kStaticSize{2, 1, 2};
const fh::Vec3 kBoxSize{0.6f, 0.4f, 0.5f};
constexpr float kSphereRadius = 0.3f;
constexpr float kMass = 2;

// The bodies are created first and in index order, since BM_EngineFrame later hands out velocities
// by counting them.
void buildScene(fh::SceneBuilder& b) {
    for (int i = 0; i < kBodies; ++i) {
        fh::GameObject& o = b.create(i % 2 ? "Box" : "Ball");
        o.transform().setLocalPosition(bodyPosition(i));
        if (i % 2)
            o.addComponent<fh::BoxCollider>().size = kBoxSize;
        else
            o.addComponent<fh::SphereCollider>().radius = kSphereRadius;
        auto& rb = o.addComponent<fh::Rigidbody>();
        rb.mass = kMass;
        rb.useGravity = false;
        // Zero drag matches the zero damping a Bullet body has by default, so both worlds keep the
        // same motion.
        rb.drag = 0;
        rb.angularDrag = 0;
    }
    for (int i = 0; i < kStatics; ++i) {
        fh::GameObject& o = b.create("Block");
        o.transform().setLocalPosition(staticPosition(i));
        o.addComponent<fh::BoxCollider>().size = kStaticSize;
    }
    for (int i = 0; i < kProps; ++i) {
        fh::GameObject& o = b.create("Prop");
        o.transform().setLocalPosition({float(i) - 5.0f, 0, -5});
        o.addComponent<Turner>();
    }
}

// The benchmark library may call this several times, and each call starts from a new engine with
// the bodies back at their first poses.
void BM_EngineFrame(benchmark::State& state) {
    fh::registerScene(kSceneIndex, "EngineFrameBench", buildScene);
    fh::Engine engine;
    engine.startScene(kSceneIndex);
    // Counts only roots that have a Rigidbody, so blocks and props do not shift the index. The
    // pairing with BareWorld holds as long as roots come in creation order.
    int i = 0;
    for (auto& root : engine.world().roots()) {
        if (auto* rb = root->getComponent<fh::Rigidbody>()) {
            rb->setVelocity(bodyVelocity(i));
            rb->setAngularVelocity(bodySpin(i));
            ++i;
        }
    }
    // One untimed frame comes first, so that first-step work stays out of the measurement and the
    // body count can be checked. After SkipWithError the timed loop runs no iterations.
    engine.frame(fh::Time::kFixedStep);
    if (engine.physics().bodyCount() != kBodies) state.SkipWithError("the bodies did not enter the physics world");
    for (auto _ : state) engine.frame(fh::Time::kFixedStep);
    state.counters["bodies"] = double(engine.physics().bodyCount());
    state.counters["colliders"] = double(engine.physics().colliderCount());
}

// The same bodies in a Bullet world of their own.
struct BareWorld {
    // Declaration order matters: the world keeps pointers to the four members above it, so it must
    // be built after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared before the bodies so that it is destroyed after them, as each body holds a raw
    // pointer to its shape.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() {
        // A new Bullet world pulls down at 10 by default; zero matches useGravity = false in the
        // scene.
        world.setGravity(btVector3(0, 0, 0));
        for (int i = 0; i < kBodies; ++i) {
            std::unique_ptr<btCollisionShape> shape;
            if (i % 2)
                shape = std::make_unique<btBoxShape>(btVector3(kBoxSize.x, kBoxSize.y, kBoxSize.z) * 0.5f);
            else
                shape = std::make_unique<btSphereShape>(kSphereRadius);
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(kMass, inertia);
            fh::Vec3 p = bodyPosition(i), v = bodyVelocity(i), w = bodySpin(i);
            // Without a motion state the body takes its pose from m_startWorldTransform, and
            // Bullet has no pose to write back.
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            // These bodies move at about 0.12 at most and spin below 0.55, under Bullet's default
            // sleeping thresholds. Left alone they would fall asleep after a while and the
            // reference step would become too cheap.
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(v.x, v.y, v.z));
            body->setAngularVelocity(btVector3(w.x, w.y, w.z));
            world.addRigidBody(body.get());
            // Moving the pointer leaves the shape at the same address, so the body's pointer to it
            // stays valid.
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kStatics; ++i) {
            auto shape = std::make_unique<btBoxShape>(btVector3(kStaticSize.x, kStaticSize.y, kStaticSize.z) * 0.5f);
            fh::Vec3 p = staticPosition(i);
            // Mass 0 makes the body static in Bullet, and the inertia may then stay at its zero
            // default.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    // The vectors are destroyed before the world, which does not own the bodies, so they are taken
    // out while both still exist.
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    BareWorld bare;
    // With zero substeps allowed, Bullet advances by exactly the time passed in, one step a call,
    // with no leftover time carried over. This first step is untimed, like the engine's first
    // frame.
    bare.world.stepSimulation(fh::Time::kFixedStep, 0, fh::Time::kFixedStep);
    for (auto _ : state) bare.world.stepSimulation(fh::Time::kFixedStep, 0, fh::Time::kFixedStep);
}

BENCHMARK(BM_EngineFrame)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareBulletStep)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto& r = bench::runAll(argc, argv);
    const double ours = r.ns("BM_EngineFrame"), ref = r.ns("BM_BareBulletStep");
    // Also keeps the division below from meeting a zero reference.
    if (ours <= 0 || ref <= 0) return 0;  // filtered out
    bench::printMark("engine frame, 40 objects, 20 bodies moving: frame / bare Bullet step", bench::formatTime(ours),
                     bench::formatTime(ref), ours / ref, 2);
    return 0;
}
