// A marker on panels; it has no behaviour.
//
// No scene carries it: nothing in the game looks for the marker (the panels
// are addressed through the menu controllers' lists, frontend/Panels.h), so
// placing it would change nothing. It is kept for scene content that wants to
// tag a panel.
//
// Reads: nothing. Read by: nothing.
#pragma once

#include "platform/Component.h"

class OffPanel : public fh::Component {
    FH_COMPONENT(OffPanel)
public:
    void describe(fh::Describe& d) override;
};
