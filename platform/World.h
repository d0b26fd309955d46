// The scene world: every live object of the active scene and of those kept
// across loads, the lifecycle queues, sequences, delayed calls and scene
// switching. Engine-internal (backends, the driver and tests may read it);
// game code uses GameObject.h, Scene.h and Component.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace fh {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Root objects in scene order: those kept across loads first, then the
    // active scene's.
    const std::vector<std::shared_ptr<GameObject>>& roots() const;
    // Every object active in hierarchy, depth first in scene order.
    void forEachActive(const std::function<void(GameObject&)>& fn) const;
    // Every object, shown or hidden, depth first in scene order.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    // Every component of class `className` (shown or hidden objects), in scene order.
    std::vector<Component*> componentsOfClass(std::string_view className) const;

    int activeSceneIndex() const;
    const std::string& activeSceneName() const;
    // Builds scene `index` at once, replacing the current one (Engine::startScene).
    void buildScene(int index);

    // Frame steps, called by Engine in the order documented there.
    void runStarts();
    void runUpdates();
    void runFixedUpdates();
    void runInvokes();
    void runSequences();
    void runAnimators(float dt);
    void endOfFrame();  // destroys, scene switch
    void quitAll();     // onAppQuit() for every live component

    // Implementation state is the core's business.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
