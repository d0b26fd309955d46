// On a target: asks for a replacement when the target is hidden (broken) or removed while shown.
#pragma once

#include "duel/Respawner.h"

class RespawnObj : public Respawner {
    FH_COMPONENT(RespawnObj)
public:
    void onDisable() override;
};
