// The made-up players of the rank list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

class PlayerData : public fh::Component {
    FH_COMPONENT(PlayerData)
public:
    struct Data {
        std::string Name;
        int32_t num = 0;  // the rank the row stands for
        int32_t score = 0;
    };
    std::vector<Data> mydata;

    void describe(fh::Describe& d) override;
};
