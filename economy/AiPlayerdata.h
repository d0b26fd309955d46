// One row of the rank list, filled from the made-up players at creation.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class PlayerData;

class AiPlayerdata : public fh::Component {
    FH_COMPONENT(AiPlayerdata)
public:
    fh::Ref<fh::Text> rankNum;
    fh::Ref<fh::Text> playerName;
    fh::Ref<fh::Text> score;
    fh::Ref<PlayerData> playerData;

    void describe(fh::Describe& d) override;
    void start() override;
};
