// A plate behind a label that stands over the 3D view: drawn only while the
// label is shown with a text, so an empty plate never sits on the screen.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class TextPlate : public fh::Component {
    FH_COMPONENT(TextPlate)
public:
    fh::Ref<fh::Text> text;  // the label it stands behind
    void update() override;
};
