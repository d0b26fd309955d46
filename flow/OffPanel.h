// A marker on panels; it has no behaviour.
#pragma once

#include "platform/Component.h"

class OffPanel : public fh::Component {
    FH_COMPONENT(OffPanel)
public:
    void describe(fh::Describe& d) override;
};
