// The loading screen of the practice scene: loads scene 2 in the background and
// follows its progress on a slider.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class SliderBar : public fh::Component {
    FH_COMPONENT(SliderBar)
public:
    fh::Ref<fh::GameObject> loadingscreenObj;
    fh::Ref<fh::Slider> Slider;
    fh::Ref<fh::Text> progressText;
    std::shared_ptr<fh::AsyncLoad> operation;  // the running background load

    void describe(fh::Describe& d) override;
    void start() override;

private:
    fh::Sequence LoadAsynchronously();
};
