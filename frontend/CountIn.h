// The seconds before a round starts, counted down on a label from the moment
// its panel shows: "3", "2", "1" for a three-second count, in game time.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class CountIn : public fh::Component {
    FH_COMPONENT(CountIn)
public:
    float seconds = 3;
    fh::Ref<fh::Text> label;
    void onEnable() override;
    void update() override;

private:
    double shownAt_ = 0;
};
