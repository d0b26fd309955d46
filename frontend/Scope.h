// The rifle scope the player looks through while aiming, duel and practice
// alike: a dark surround with a round view, a thin crosshair with range ticks
// and a faint lens tint. It is up exactly while the sight camera is the one
// drawn, and the weapon model in view is hidden meanwhile (the scope is what
// the player holds to the eye), and so is the crosshair marker in the world.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Render.h"

class SightScope : public fh::Component {
    FH_COMPONENT(SightScope)
public:
    fh::Ref<fh::Camera> sight;
    fh::Ref<fh::GameObject> overlay;      // the scope's interface, under the controls
    std::vector<fh::Ref<fh::GameObject>> hiddenWhileUp;  // the weapon model, the world's crosshair marker
    fh::Ref<fh::GameObject> slowRing;     // the scope's rim turns blue in slow motion
    fh::Ref<fh::GameObject> slowTint;     // out of the scope, slow motion tints the whole view

    bool up() const { return up_; }
    void update() override;

private:
    bool up_ = false;
};

// Builds the scope's overlay as the next child of `canvas` (so every control
// built after it draws over it), hidden, with the component that raises it.
SightScope& buildScope(fh::GameObject& canvas, fh::Camera& sight, std::initializer_list<fh::GameObject*> hiddenWhileUp);
