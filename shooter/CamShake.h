// Jitters its camera for the length of a shot's shake, then puts it back.
#pragma once

#include "platform/Component.h"

class CamShake : public fh::Component {
    FH_COMPONENT(CamShake)
public:
    // Run it as a sequence of the caller: run(camShake->Shake(d, m)).
    // `duration` in game seconds, `magnitude` in the camera's local units.
    fh::Sequence Shake(float duration, float magnitude);

    void describe(fh::Describe& d) override;
};
