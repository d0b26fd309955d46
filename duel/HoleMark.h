// On the bullet-hole template: a mark stays where it was made until more
// than `kept` marks stand, then the oldest goes. A duel leaves fewer, so only
// a long practice session loses its first marks.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class HoleMark : public fh::Component {
    FH_COMPONENT(HoleMark)
public:
    int32_t kept = 0;  // marks left standing, set by the template

    void start() override;
};
