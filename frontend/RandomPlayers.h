// The opponent reveal of the matching panel: 4 s after the panel comes up, a
// made-up opponent (one of two pictures, one of two names) is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class OneShotMusic;

class RandomPlayers : public fh::Component {
    FH_COMPONENT(RandomPlayers)
public:
    std::vector<std::string> name{"Alexis", "Florida", "Amber"};
    fh::Ref<fh::Text> NameText;
    fh::Ref<fh::Text> LoseNameText;
    fh::Ref<fh::Text> WinNameText;
    fh::Ref<fh::GameObject> CoinContainer1;
    fh::Ref<fh::GameObject> CoinContainer2;
    fh::Ref<fh::Image> aiImage;
    std::vector<std::string> MatchImages;  // picture names
    fh::Ref<fh::Animator> ImagesAnim;
    fh::Ref<OneShotMusic> music;

    void describe(fh::Describe& d) override;
    void start() override;

private:
    fh::Sequence DoThings();
};
