// The left-handed control layout's buttons follow the right-handed ones the
// game's classes drive: each frame a twin takes its original's interactable
// state and fill, so the left fire button greys out and fills during a reload
// just as the right one does. The game's classes keep one set of controls.
#pragma once

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

class ControlMirror : public fh::Component {
    FH_COMPONENT(ControlMirror)
public:
    // (original, twin) pairs.
    std::vector<std::pair<fh::Ref<fh::Button>, fh::Ref<fh::Button>>> buttons;
    std::vector<std::pair<fh::Ref<fh::Image>, fh::Ref<fh::Image>>> fills;

    void update() override;
};
