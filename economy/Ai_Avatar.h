// Shows the current opponent's avatar ("AiAvatar").
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class Ai_Avatar : public fh::Component {
    FH_COMPONENT(Ai_Avatar)
public:
    std::vector<std::string> PlayerPic;
    fh::Ref<fh::Image> PlayerImage;
    bool IsAi = true;  // not looked at: this one always stands for the opponent

    void describe(fh::Describe& d) override;
    void start() override;
};
