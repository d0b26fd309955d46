// Spawning: a fresh copy of a template's tree, woken once it is whole.
#include "platform/Template.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace fh {

namespace {

GameObject* spawnImpl(const Template& t, const Vec3* position, const Quat* rotation, GameObject* parent) {
    if (!t || !Engine::exists()) return nullptr;
    World& w = Engine::current().world();
    // An open build keeps the recipe's components from waking as they are attached. If a recipe or
    // hook spawns inside another build, the depth goes to 2 and that copy wakes with the outermost
    // endBuild.
    w.beginBuild();
    GameObject& root = w.createObject(t.name(), nullptr);
    if (t.build()) t.build()(root);
    // Read before parenting, while these still are the values the recipe set on a root.
    const Vec3 pos = position ? *position : root.transform().localPosition();
    const Quat rot = rotation ? *rotation : root.transform().localRotation();
    if (parent) {
        root.setParent(parent, false);
        // World values go in only once the parent is set, since setPosition converts through the
        // current parent. Without a rotation the recipe's own stays as the local one.
        root.transform().setPosition(pos);
        if (rotation) root.transform().setRotation(rot);
    } else {
        if (position) root.transform().setLocalPosition(pos);
        if (rotation) root.transform().setLocalRotation(rot);
    }
    w.endBuild();
    w.spawned(root);
    return &root;
}

}  // namespace

const std::string& Template::name() const {
    static const std::string none;
    return impl_ ? impl_->name : none;
}

GameObject* spawn(const Template& t) { return spawnImpl(t, nullptr, nullptr, nullptr); }

GameObject* spawn(const Template& t, Vec3 position) { return spawnImpl(t, &position, nullptr, nullptr); }

GameObject* spawn(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    return spawnImpl(t, &position, &rotation, parent);
}

}  // namespace fh
