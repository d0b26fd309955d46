// On a target: asks the range's spawner for a replacement when the target is
// hidden (broken) or removed while shown.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class RespawnObj : public fh::Component {
    FH_COMPONENT(RespawnObj)
public:
    int32_t ObjectNo = 0;              // the target's slot, 0..8
    fh::Ref<fh::GameObject> Spawnerrr; // the range's spawner, found by tag

    void describe(fh::Describe& d) override;
    void start() override;
    void onDisable() override;
};
