// The engine: owns the services and runs frames in the order documented in
// Engine.h.
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Cutaway.h"
#include "platform/EngineState.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/Recorder.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace fh {

namespace {
Engine* gCurrent = nullptr;
}

// The services are held by pointer so the constructor can build them one by one once gCurrent is
// set, and the destructor can take them down in an order of its own.
struct Engine::Impl {
    TimeState time;
    EngineState state;
    std::unique_ptr<World> world;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<LocalAdService> ads;
    std::unique_ptr<LocalAnalyticsService> analytics;
    bool quit = false;
    // Kept from step to step, so contacts cost no allocation once they have grown.
    std::vector<PhysicsWorld::ContactEvent> contacts;
    std::vector<std::weak_ptr<Object>> receivers;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>()) {
    // Set before the rest, because static services such as Screen, called below, reach their state
    // through the current engine.
    gCurrent = this;
    // First, so the store's opening lines reach the sink.
    attachEngineLog(impl_->state.log);
    impl_->state.random.seed(config_.seed);
    impl_->state.cutaway.enabled = config_.cutaways;
    Screen::setSize(config_.screenWidth, config_.screenHeight);
    impl_->world = std::make_unique<World>();
    impl_->prefs = std::make_unique<PrefsStore>(config_.prefsPath);
    // Needs the world built above, which it takes by reference.
    impl_->physics = std::make_unique<PhysicsWorld>(*impl_->world);
    impl_->ads = std::make_unique<LocalAdService>(config_.adMode);
    impl_->analytics = std::make_unique<LocalAnalyticsService>();
    impl_->analytics->setMode(config_.analyticsMode);
}

Engine::~Engine() {
    // A dependency check still running on its own thread finishes first, so
    // its continuation never runs against components that are gone.
    impl_->analytics->join();
    // Objects go next: their colliders and bodies leave the physics world.
    impl_->world->shutdown();
    impl_->world.reset();
    impl_->analytics.reset();
    impl_->ads.reset();
    impl_->physics.reset();
    if (impl_->prefs->dirty()) impl_->prefs->commit();
    impl_->prefs.reset();
    detachEngineLog(impl_->state.log);
    // Cleared last, so teardown code can still find the engine, and only if no later engine has
    // taken the place.
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
    if (!gCurrent) {
        std::fputs("fh::Engine::current(): no engine is running. Create an fh::Engine first; the engine "
                   "layer's services (Input, App, Screen, Random, Audio, createObject, ...) act on it.\n",
                   stderr);
        std::abort();
    }
    return *gCurrent;
}
bool Engine::exists() { return gCurrent != nullptr; }

World& Engine::world() { return *impl_->world; }
PrefsStore& Engine::prefs() { return *impl_->prefs; }
PhysicsWorld& Engine::physics() { return *impl_->physics; }
LocalAdService& Engine::ads() { return *impl_->ads; }
LocalAnalyticsService& Engine::analytics() { return *impl_->analytics; }
TimeState& Engine::timeState() { return impl_->time; }
EngineState& Engine::state() { return impl_->state; }
bool Engine::quitting() const { return impl_->quit; }

void Engine::startScene(int index) { impl_->world->buildScene(index); }

namespace {

// `comps` is room for the receiving object's components (a hook may add or
// remove some while they are called).
void dispatchContacts(const std::vector<PhysicsWorld::ContactEvent>& events,
                      std::vector<std::weak_ptr<Object>>& comps) {
    auto deliver = [&comps](const Ref<GameObject>& to, const Ref<GameObject>& from, Collider* fromCollider,
                            const PhysicsWorld::ContactEvent& ev, Vec3 normal) {
        GameObject* self = to.get();
        if (!self || World::removing(*self) || !self->activeInHierarchy()) return;
        // Weak references, so the list does not keep a component alive that a hook removes. A
        // component added by a hook is not in it and gets no report of this contact.
        comps.assign(self->components().begin(), self->components().end());
        for (auto& w : comps) {
            auto c = w.lock();
            // Checked again before each component, since the hook just called may have destroyed
            // or hidden the object.
            if (!c || World::removing(*self) || !self->activeInHierarchy()) return;
            Contact contact{from.get(), fromCollider, ev.point, normal};
            auto& comp = static_cast<Component&>(*c);
            if (ev.trigger)
                comp.onTriggerEnter(contact);
            else
                comp.onCollisionEnter(contact);
        }
    };
    for (auto& ev : events) {
        // Each side gets the other's object and collider, and the normal is turned round for the
        // second: (0, 1, 0) for a is (0, -1, 0) for b.
        deliver(ev.a, ev.b, ev.colliderB, ev, ev.normal);
        deliver(ev.b, ev.a, ev.colliderA, ev, -ev.normal);
    }
}

}  // namespace

void Engine::frame(float unscaledDt) {
    if (impl_->quit) return;
    // A closed window does not leave the frame here; the quit request is looked at further down.
    if (backend_ && !backend_->pollInput()) {
        Recorder::flag(ReplayEventKind::Quit, 0);
        App::quit();
    }

    TimeState& t = impl_->time;
    float udt = unscaledDt < 0 ? config_.fixedFrameTime : unscaledDt;
    // Noted before the limits below, so a frame of 0.5 s is recorded as 0.5 although the clocks
    // advance by the capped time.
    Recorder::frameTime(udt);
    // Catches NaN, which passes the test for negative above, as well as a negative fixedFrameTime
    // from the config.
    if (!(udt >= 0)) udt = 0;
    udt = std::min(udt, Time::kMaxFrameTime);
    // A held frame: the world's clocks and steps stand still while a cutaway plays.
    if (Cutaway::advance(udt)) {
        // A quit is honoured even while the world is held, and nothing is presented after it.
        if (App::quitRequested()) quitNow();
        if (backend_ && !impl_->quit) backend_->present();
        return;
    }
    t.frameCount++;
    t.unscaledDeltaTime = udt;
    // At a timeScale of 0 game time stands still and the accumulator gains nothing, so no physics
    // step becomes due, while unscaledTime runs on.
    t.deltaTime = udt * t.timeScale;
    t.unscaledTime += udt;
    t.time += t.deltaTime;

    t.fixedAccumulator += t.deltaTime;
    // Whatever is short of a full step carries over. With frames of 1/60 s at scale 1, the first
    // leaves 0.0167 and no step, the second reaches 0.0333, steps once and keeps 0.0133. The 1e-9
    // lets a sum that rounding left just under 0.02 still count as a step.
    while (t.fixedAccumulator + 1e-9 >= Time::kFixedStep) {
        t.fixedAccumulator -= Time::kFixedStep;
        t.inFixedStep = true;
        impl_->world->runFixedUpdates();
        impl_->physics->step(Time::kFixedStep);
        impl_->physics->takeContacts(impl_->contacts);
        dispatchContacts(impl_->contacts, impl_->receivers);
        // Cleared only after the contacts are delivered, so their hooks read the fixed step from
        // Time::deltaTime() as fixedUpdate() does.
        t.inFixedStep = false;
    }

    World& w = *impl_->world;
    w.runStarts();
    w.runUpdates();
    w.runInvokes();
    w.runSequences();
    w.runAnimators(t.deltaTime);
    // Voices, ads and analytics are given real time, so they advance even when timeScale is 0; the
    // animators above follow game time.
    Audio::advanceVoices(udt);
    impl_->ads->tick(udt);
    impl_->analytics->tick(t.unscaledTime);
    w.endOfFrame();
    impl_->prefs->commitFrame();
    // Comes after the frame's destroys and store commit, so the quit hooks meet a finished frame.
    if (App::quitRequested()) quitNow();
    if (backend_ && !impl_->quit) backend_->present();
}

void Engine::quitNow() {
    // The flag is set before the hooks run, so a hook that calls quitNow() again returns here and
    // onAppQuit() is not sent twice.
    if (impl_->quit) return;
    impl_->quit = true;
    impl_->world->quitAll();
    // Follows quitAll(), so that what the quit hooks write to the store is committed too.
    impl_->prefs->commit();
}

}  // namespace fh
