// What a scene shows that follows the game's state frame by frame without
// being the game's logic: selection marks, greyed offers, value labels, a
// bar shown with the panels it belongs to. Each entry reads state through
// references and sets only how things look; entries run in order.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

class SceneLook : public fh::Component {
    FH_COMPONENT(SceneLook)
public:
    std::vector<std::function<void()>> each;  // every frame

    void update() override;
};
