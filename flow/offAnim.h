// Switches off the animation of its own object when asked (end of a clip).
#pragma once

#include "platform/Component.h"

class offAnim : public fh::Component {
    FH_COMPONENT(offAnim)
public:
    void describe(fh::Describe& d) override;

    void offAnimator();
};
