// Writes a debug line when its target enters a trigger volume.
#pragma once

#include "platform/Component.h"

namespace fh {
struct Contact;
}

class RespawnHardLevelAI : public fh::Component {
    FH_COMPONENT(RespawnHardLevelAI)
public:
    void onTriggerEnter(const fh::Contact& c) override;
};
