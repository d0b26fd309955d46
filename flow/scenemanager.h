// The launch scene: adapts the canvases to very tall screens, waits 4 s and
// loads the main scene.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class scenemanager : public fh::Component {
    FH_COMPONENT(scenemanager)
public:
    static fh::Live<scenemanager> Instance;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;

private:
    fh::Sequence loadMain();
};
