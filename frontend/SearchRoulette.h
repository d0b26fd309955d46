// The matching screen's search, while no opponent is found: faces flick
// past in the opponent's frame and rings pulse out from it, one after
// another. It runs in unscaled time from the moment it shows; the set-up
// hides it when the opponent is revealed.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class SearchRoulette : public fh::Component {
    FH_COMPONENT(SearchRoulette)
public:
    static constexpr float kFaceFor = 0.15f;   // seconds each face shows
    static constexpr float kPulseFor = 1.5f;   // seconds a ring takes to spread and fade
    static constexpr float kSpread = 0.45f;    // how much wider a ring grows than it starts
    fh::Ref<fh::Image> portrait;
    std::vector<std::string> faces;  // picture names, shown in turn
    std::vector<fh::Ref<fh::GameObject>> rings;
    float ringAlpha = 0.6f;  // a ring's opacity as it starts
    void onEnable() override;
    void update() override;

private:
    void show();
    float shownFor_ = 0;
};
