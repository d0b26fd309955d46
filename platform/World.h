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
#include "platform/Sequence.h"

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
    // The same list, kept from one call to the next until the tree changes
    // (treeVersion()), for a lookup made every frame: no walk and no
    // allocation while the tree stands. Change no object or component while
    // walking it.
    const std::vector<Component*>& componentsOfClassNow(std::string_view className) const;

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
    // Removes every object with its onDisable/onDestroy hooks (Engine teardown).
    void shutdown();

    // The core's own entry points, used by GameObject, Component, spawn and
    // SceneManager; game code goes through those.
    GameObject& createObject(std::string name, GameObject* parent);
    void requestDestroy(GameObject& obj, float delay);
    // Objects created between begin and end are built: their lifecycle waits,
    // and at the outermost end every active one gets awake().
    void beginBuild();
    void endBuild();
    void activeChanged(GameObject& obj, bool nowActive);
    // An object's own flag flipped under a hidden parent: no lifecycle, but a
    // change of the tree all the same.
    void activeSelfChanged();
    void attached(Component& c);
    void reparent(GameObject& obj, GameObject* parent);
    void keepAcrossLoads(GameObject& obj);
    // Grows with every change of the tree: objects and components added or
    // removed, shown or hidden, re-parented, destroyed.
    uint64_t treeVersion() const;
    // Destroy requested for it or an ancestor: it gets no more frame calls.
    static bool removing(const GameObject& obj);
    // Appends the objects below (and with) `o` that are active in hierarchy and
    // not being destroyed, depth first; `o`'s ancestors must be neither.
    static void collectLive(GameObject& o, std::vector<GameObject*>& out);
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    uint64_t startSequence(Component& owner, Sequence::Handle h);  // 0 when it ended at once
    void stopSequence(uint64_t id);
    void stopSequencesOf(const Component& owner);
    size_t runningSequenceCount() const;
    void scheduleInvoke(Component& owner, std::string_view op, float delay, float interval, bool repeating);
    void cancelInvokes(const Component& owner, std::string_view op);  // "" cancels all
    size_t pendingInvokeCount() const;

    void requestLoad(int index);
    std::shared_ptr<AsyncLoad> requestLoadAsync(int index);

    // What tools (the script driver) may watch: the root of every spawned copy
    // once it is whole, every object a destroy removes (just before its hooks
    // run; objects a scene load replaces are not destroyed), and the moment
    // the frame's steps are over, before its destroys and scene switch.
    struct Watcher {
        std::function<void(GameObject&)> spawned;
        std::function<void(GameObject&)> destroyed;
        std::function<void()> beforeEndOfFrame;
    };
    void setWatcher(Watcher w);
    void spawned(GameObject& root);  // spawn's entry point

    // Implementation state is the core's business.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    void wake(GameObject& obj);   // awake (first time) and onEnable of its components
    void wake(Component& c);
    void removeTree(GameObject& obj);  // onDisable, onDestroy, then out of the tree
    void unloadScene();                // every root not kept across loads
    void switchScenes();               // a pending load or a released background load
    std::unique_ptr<Impl> impl_;
    Watcher watcher_;
};

}  // namespace fh
