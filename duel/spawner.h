// The range's spawner: puts a fresh copy of a slot's target back in place 5 s
// after the target left the range, while the duel clocks run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Template.h"

class spawner : public fh::Component {
    FH_COMPONENT(spawner)
public:
    static constexpr int32_t kSlots = 9;

    std::vector<fh::Ref<fh::GameObject>> Position;  // slot places, 0..8
    std::vector<fh::Template> ObjectsToSpawn;       // slot templates, 0..8

    void describe(fh::Describe& d) override;

    // The respawn request for slot No (from RespawnObj and RespawnDestroyObj).
    void ReSpawnObj(int32_t No);
    // Slot refills, run only as the delayed calls ReSpawnObj schedules.
    void DelaytoRe();
    void DelaytoRe1();
    void DelaytoRe2();
    void DelaytoRe3();
    void DelaytoRe4();
    void DelaytoRe5();
    void DelaytoRe6();
    void DelaytoRe7();
    void DelaytoRe8();

private:
    void refill(int32_t slot);
    int32_t tempNo = 0;  // slot of the last request
};
