// The components of the live objects (shown and not being destroyed) that
// animate, update, fixed-update or have not started yet, each list in scene
// order. The lists follow each change of the tree as it
// happens, so a frame that spawns, shows or hides something pays for what
// changed, not for a walk of every object. Engine-internal (the world's).
//
// Scene order is a key on every object that grows depth first in scene order
// (keys are spread apart so that a new object nearly always finds room
// between its neighbours; all are dealt anew when one does not). A subtree's
// keys are one unbroken run, so its components are one run of every list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace fh {

class Component;
class GameObject;

class LiveComponents {
public:
    using Roots = std::vector<std::shared_ptr<GameObject>>;

    // `o` has just taken its place in the tree (created, re-parented, moved
    // among the roots): its subtree gets keys there. Call hidden() on it
    // first when it moved.
    void placed(GameObject& o, const Roots& roots);
    // `c` was just added to its object: listed when the object is live.
    void attached(Component& c);
    // The live objects of `o`'s subtree are listed, and no others of it.
    void shown(GameObject& o);
    // `o`'s subtree leaves the lists.
    void hidden(GameObject& o);
    // Started components leave the list of those waiting for start().
    void dropStarted();

    // Scene order of components of objects in the tree.
    static bool before(const Component* a, const Component* b);

    const std::vector<Component*>& animators() const { return animators_; }
    const std::vector<Component*>& updaters() const { return updaters_; }
    const std::vector<Component*>& fixedUpdaters() const { return fixedUpdaters_; }
    const std::vector<Component*>& unstarted() const { return unstarted_; }

private:
    void renumber(const Roots& roots);
    void list(const std::vector<Component*>& run);
    std::vector<Component*> animators_, updaters_, fixedUpdaters_, unstarted_;
    std::vector<Component*> run_, part_;  // room for a run being listed
    std::vector<GameObject*> walk_;       // room for the objects of a subtree
};

}  // namespace fh
