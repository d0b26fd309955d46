// Scenes: the registry of scene builders, loading and background loading.
#include "platform/Scene.h"

#include <map>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WorldImpl.h"

namespace fh {

namespace {

struct SceneEntry {
    std::string name;
    SceneBuild build;
};

// Function-local, so it exists whenever the first registration comes, even during static
// initialisation.
std::map<int, SceneEntry>& scenes() {
    static std::map<int, SceneEntry> all;
    return all;
}

// How many calls of switchScenes() a background load spends at the front of the queue before it
// may activate.
constexpr int kPrepareFrames = 3;

class WorldBuilder : public SceneBuilder {
public:
    explicit WorldBuilder(World& w) : world_(w) {}
    GameObject& create(std::string name, GameObject* parent) override {
        return world_.createObject(std::move(name), parent);
    }

private:
    World& world_;
};

void logUnknown(int index) { Log::error("Scene " + std::to_string(index) + " is not registered"); }

}  // namespace

void registerScene(int index, std::string name, SceneBuild build) {
    scenes()[index] = SceneEntry{std::move(name), std::move(build)};
}

bool sceneRegistered(int index) { return scenes().count(index) > 0; }

const std::string& registeredSceneName(int index) {
    // A static, so that the returned reference stays valid for an unknown index too.
    static const std::string none;
    auto it = scenes().find(index);
    return it == scenes().end() ? none : it->second.name;
}

int registeredSceneIndex(std::string_view name) {
    // The map walks in index order, so of several scenes with one name the lowest index wins.
    for (auto& [i, e] : scenes())
        if (e.name == name) return i;
    return -1;
}

// World's scene side.

void World::unloadScene() {
    // Hooks of the old scene may create objects; those go with it.
    for (int pass = 0; pass < 8; ++pass) {
        auto& roots = impl_->roots;
        // Kept objects occupy the first keptCount places, and only what follows them goes. The
        // pass limit stops hooks that create new roots each time from looping forever.
        if (roots.size() <= impl_->keptCount) break;
        // A copy, since hooks that run during removal may add to roots while the loop below walks.
        std::vector<std::shared_ptr<GameObject>> old(roots.begin() + std::ptrdiff_t(impl_->keptCount), roots.end());
        for (auto& o : old) removeTree(*o);
    }
}

void World::buildScene(int index) {
    auto it = scenes().find(index);
    if (it == scenes().end()) {
        logUnknown(index);
        return;
    }
    // A copied entry stays whole if the builder registers this index anew while it runs. An
    // unknown index was turned away before unloading, so it leaves the current scene in place.
    SceneEntry entry = it->second;
    unloadScene();
    impl_->sceneIndex = index;
    impl_->sceneName = entry.name;
    WorldBuilder builder(*this);
    beginBuild();
    if (entry.build) entry.build(builder);
    endBuild();
}

// Only records the index for switchScenes(); a later request before then replaces it.
void World::requestLoad(int index) {
    if (!sceneRegistered(index)) {
        logUnknown(index);
        return;
    }
    impl_->pendingLoad = index;
}

std::shared_ptr<AsyncLoad> World::requestLoadAsync(int index) {
    auto load = std::make_shared<AsyncLoad>();
    load->index_ = index;
    if (!sceneRegistered(index)) {
        logUnknown(index);
        return load;
    }
    impl_->asyncLoads.push_back(load);
    return load;
}

void World::switchScenes() {
    if (impl_->pendingLoad >= 0) {
        int index = impl_->pendingLoad;
        // Cleared before building, so a load requested by the new scene's code survives until the
        // next call.
        impl_->pendingLoad = -1;
        buildScene(index);
    }
    if (impl_->asyncLoads.empty()) return;
    // Only the front load advances: one held by allowActivation delays those queued behind it.
    auto load = impl_->asyncLoads.front();
    if (load->framesPrepared_ < kPrepareFrames) {
        load->framesPrepared_++;
        // 0.9f is written out because 0.3f * 3 rounds to a slightly different float.
        load->progress_ = load->framesPrepared_ >= kPrepareFrames ? 0.9f : 0.3f * float(load->framesPrepared_);
    }
    if (load->framesPrepared_ >= kPrepareFrames && load->allowActivation) {
        impl_->asyncLoads.pop_front();
        buildScene(load->index_);
        load->progress_ = 1;
        load->done_ = true;
    }
}

// SceneManager acts on the running Engine.

void SceneManager::load(int index) {
    if (Engine::exists()) Engine::current().world().requestLoad(index);
}

void SceneManager::load(std::string_view name) {
    int index = registeredSceneIndex(name);
    if (index < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not registered");
        return;
    }
    load(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
    // Without an Engine the caller still gets a load rather than nullptr, but it is in no queue
    // and stays at progress 0.
    if (!Engine::exists()) return std::make_shared<AsyncLoad>();
    return Engine::current().world().requestLoadAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    int index = registeredSceneIndex(name);
    if (index < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not registered");
        return std::make_shared<AsyncLoad>();
    }
    return loadAsync(index);
}

void SceneManager::reload() { load(activeIndex()); }

int SceneManager::activeIndex() { return Engine::exists() ? Engine::current().world().activeSceneIndex() : -1; }

std::string SceneManager::activeName() {
    return Engine::exists() ? Engine::current().world().activeSceneName() : std::string();
}

}  // namespace fh
