// Stage hands of the first duel's cutscene: the fade overlay that comes up
// black and clears within half a second (so a cut to it never leaves the
// screen black), and the object that keeps the duel's interface out of the
// cutscene's shots while it is shown.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class ScreenFade : public fh::Component {
    FH_COMPONENT(ScreenFade)
public:
    float length = 0.45f;  // seconds of game time from black to clear

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0;
};

class HideWhileShown : public fh::Component {
    FH_COMPONENT(HideWhileShown)
public:
    std::vector<fh::Ref<fh::GameObject>> objects;

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<fh::Ref<fh::GameObject>> hidden_;  // those it hid, and so shows again
};
