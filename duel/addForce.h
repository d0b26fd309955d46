// Gives its object one of four fixed pushes, once, when it appears.
#pragma once

#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

class addForce : public fh::Component {
    FH_COMPONENT(addForce)
public:
    void describe(fh::Describe& d) override;
    void start() override;

private:
    void addForceAtPos(float x);
    fh::Ref<fh::Rigidbody> rb;
    float randomPos = 0;  // the chosen push, 1..4
};
