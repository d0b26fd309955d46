// The world's state, shared by the core's sources (World.cpp, Scheduler.cpp,
// Scene.cpp). Engine-internal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/LiveComponents.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace fh {

struct SequenceEntry {
    uint64_t id = 0;
    std::weak_ptr<Object> owner;  // the Component
    Component* ownerRaw = nullptr;
    Sequence::Handle handle{};
    bool dead = false;
    bool executing = false;  // a stop while it runs destroys it once it suspends
};

struct InvokeEntry {
    uint64_t id = 0;
    std::weak_ptr<Object> owner;
    const Component* ownerRaw = nullptr;
    std::string op;
    std::function<void()> fn;
    double due = 0;
    float interval = 0;
    bool repeating = false;
    int scheduledFrame = 0;  // calls fire in a later frame than the request
    bool cancelled = false;
};

struct DelayedDestroy {
    std::weak_ptr<Object> object;
    double due = 0;
};

struct World::Impl {
    std::vector<std::shared_ptr<GameObject>> roots;  // kept ones first
    size_t keptCount = 0;
    int sceneIndex = -1;
    std::string sceneName;

    int buildDepth = 0;
    std::vector<std::weak_ptr<Object>> built;

    std::vector<std::weak_ptr<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    std::vector<std::unique_ptr<SequenceEntry>> sequences;
    std::vector<std::unique_ptr<SequenceEntry>> spareSequences;  // ended ones, kept for the next
    std::vector<InvokeEntry> invokes;
    uint64_t nextId = 1;

    int pendingLoad = -1;
    std::deque<std::shared_ptr<AsyncLoad>> asyncLoads;

    // Bumped by every change of the tree: an object created, moved, shown,
    // hidden, destroyed or removed, or a component added. The live objects
    // (active, not being destroyed, in scene order) are listed again only
    // after such a change; the live components' lists follow every change.
    uint64_t treeVersion = 0;
    // componentsOfClassNow(): per class asked for, its components, kept as
    // they are added and removed, and the tree version they were last put in
    // scene order at.
    struct ClassList {
        uint64_t version = ~uint64_t(0);
        std::vector<Component*> components;
    };
    std::map<std::string, ClassList, std::less<>> classLists;
    std::vector<GameObject*> classWalk;  // the objects a class list was first made from, kept for its room
    uint64_t liveVersion = ~uint64_t(0);
    std::vector<GameObject*> live;
    LiveComponents liveLists;
    // The frame walks' component list, kept from frame to frame so a frame
    // allocates nothing; a walk started while one runs uses a list of its own.
    std::vector<Component*> walkComponents;
    bool walking = false;
    // The object lists of showing, hiding and removing, one for each depth of
    // nesting (their hooks may show or hide more), kept for their room.
    std::deque<std::vector<GameObject*>> objectLists;
    size_t objectListsInUse = 0;
};

// Depth first, scene order, objects active in hierarchy below (and with) `o`.
void collectActive(GameObject& o, std::vector<GameObject*>& out);
// Depth first, every object below (and with) `o`.
void collectAll(GameObject& o, std::vector<GameObject*>& out);

}  // namespace fh
