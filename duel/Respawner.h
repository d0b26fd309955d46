// On a target: asks the range's spawner for a replacement of its slot. The
// two kinds differ only in when they ask: RespawnObj when the target is
// hidden (broken) or removed while shown, RespawnDestroyObj when it is
// destroyed (a break only hides it, so that one waits for the range clearing).
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class Respawner : public fh::Component {
public:
    int32_t ObjectNo = 0;              // the target's slot, 0..8
    fh::Ref<fh::GameObject> Spawnerrr; // the range's spawner, found by tag

    void describe(fh::Describe& d) override;
    void start() override;

protected:
    void askForReplacement();
};
