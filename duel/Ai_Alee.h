// The opponent's animated body: a random attack animation every second.
#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class Ai_Alee : public fh::Component {
    FH_COMPONENT(Ai_Alee)
public:
    void describe(fh::Describe& d) override;
    void start() override;

private:
    fh::Sequence Start();
    fh::Ref<fh::Animator> Anim;
};
