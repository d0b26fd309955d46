// Asks for 60 frames per second and lives across every scene load.
#pragma once

#include "platform/Component.h"

class applicationframerate : public fh::Component {
    FH_COMPONENT(applicationframerate)
public:
    int targetFrameRate = 60;

    void describe(fh::Describe& d) override;
    void awake() override;
};
