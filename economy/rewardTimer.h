// The daily reward: a countdown of `startTime` game seconds; once it has run
// out the claim button pays 500 coins and starts it again.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class rewardTimer : public fh::Component {
    FH_COMPONENT(rewardTimer)
public:
    float startTime = 86400;
    fh::Ref<fh::Text> timerText1;
    fh::Ref<fh::Text> timerText2;
    float timer1 = 0;
    fh::Ref<fh::Button> Claimreward;
    fh::Ref<fh::Text> Reward;
    fh::Ref<fh::GameObject> TimerPannel;
    bool once = true;

    void describe(fh::Describe& d) override;
    void start() override;
    void update() override;

    // The claim button's handler.
    void Claimedreward();
    fh::Sequence Timer1();
    void FormatText1();

private:
    fh::SequenceHandle countdown_;
};
