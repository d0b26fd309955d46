// The notice every scene shows while the preferences store cannot save: a
// banner near the top of the screen, over whatever the scene shows there,
// that lets every press through. It comes and goes with the store's state.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace fh {
class SceneBuilder;
}

class SaveNotice : public fh::Component {
    FH_COMPONENT(SaveNotice)
public:
    fh::Ref<fh::GameObject> banner;

    void describe(fh::Describe& d) override;
    void start() override;
    void update() override;
};

// Adds the notice's own canvas, above every other, to the scene being built.
void addSaveNotice(fh::SceneBuilder& b);
