// Object templates: object trees that are not part of the running scene.
//
// A template is a recipe: spawning builds a fresh copy of the tree into the
// active scene, so each copy has its own components and its references point
// inside the copy. The recipe sets the root's own position and rotation; spawn
// may then place it elsewhere. Creation hooks of the copy run inside spawn(),
// after the whole tree is built, so the spawner can set fields on the copy
// before its first frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Math.h"

namespace fh {

class GameObject;

class Template {
public:
    using Build = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Build build)
        : impl_(std::make_shared<Impl>(Impl{std::move(name), std::move(build)})) {}

    const std::string& name() const;
    explicit operator bool() const { return static_cast<bool>(impl_); }
    const Build& build() const { return impl_->build; }

private:
    struct Impl {
        std::string name;
        Build build;
    };
    std::shared_ptr<Impl> impl_;
};

// Spawns a copy of `t` into the active scene. Without a position, the copy
// keeps the template's own; without a rotation, the template's own rotation.
// Under a parent, position and rotation are world values. Returns nullptr for
// an empty template.
GameObject* spawn(const Template& t);
GameObject* spawn(const Template& t, Vec3 position);
GameObject* spawn(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);

}  // namespace fh
