// On a broken target: its pieces fade out over `length` seconds from `after`
// seconds on, so they are gone before the copy is taken away, not cut off.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace fh {
class MeshRenderer;
}

class FadeAway : public fh::Component {
    FH_COMPONENT(FadeAway)
public:
    float after = 0;
    float length = 1;

    void awake() override;
    void update() override;

private:
    float age_ = 0;
    std::vector<fh::MeshRenderer*> pieces_;  // found at creation
};
