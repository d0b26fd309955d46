// On a target: asks for a replacement when the target is destroyed (a break
// only hides it, so this one waits for the range clearing).
#pragma once

#include "duel/Respawner.h"

class RespawnDestroyObj : public Respawner {
    FH_COMPONENT(RespawnDestroyObj)
public:
    void onDestroy() override;
};
