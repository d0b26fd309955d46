// Shows the player's avatar (drawn once, on the first run) or, with IsAi, the
// current opponent's.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class PlayerAvatar : public fh::Component {
    FH_COMPONENT(PlayerAvatar)
public:
    std::vector<std::string> PlayerPic;  // picture names
    fh::Ref<fh::Image> PlayerImage;
    bool IsAi = false;

    void describe(fh::Describe& d) override;
    void start() override;
};

// The picture `index` of `pics` on `image`; a stored index outside the list
// falls back to the first picture.
void showPortrait(const std::vector<std::string>& pics, const fh::Ref<fh::Image>& image, int index);
