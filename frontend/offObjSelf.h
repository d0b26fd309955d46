// Hides a panel a few seconds after it is shown.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class offObjSelf : public fh::Component {
    FH_COMPONENT(offObjSelf)
public:
    fh::Ref<fh::GameObject> Panel;

    void describe(fh::Describe& d) override;
    void start() override;

    void DisableSelf();

private:
    fh::Sequence hidePanel();
};
