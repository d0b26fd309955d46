/*
 * Picks a portrait by stored index and draws it through showPortrait, which Ai_Avatar also uses. A
 * start that finds the first-pick flag at 0 draws an index and stores it; later starts read one
 * back.
 */
#include "economy/PlayerAvatar.h"

#include "economy/StoredKeys.h"
#include "platform/App.h"
#include "platform/Prefs.h"

void showPortrait(const std::vector<std::string>& pics, const fh::Ref<fh::Image>& image, int index) {
    auto* img = image.get();
    // An empty list has no first picture to fall back on, so the image keeps its sprite.
    if (!img || pics.empty()) return;
    // Stored indices are not checked when read back: anything else shows the first picture.
    const size_t i = (index >= 0 && static_cast<size_t>(index) < pics.size()) ? static_cast<size_t>(index) : 0;
    img->sprite = pics[i];
}

void PlayerAvatar::describe(fh::Describe& d) {
    d.field("PlayerPic", PlayerPic);
    d.field("PlayerImage", PlayerImage);
    d.field("IsAi", IsAi);
}

void PlayerAvatar::start() {
    if (fh::Prefs::getInt(keys::SettingAvatr) != 0) {
        showPortrait(PlayerPic, PlayerImage, fh::Prefs::getInt(IsAi ? keys::AiAvatar : keys::Avatar));
        return;
    }
    fh::Prefs::setInt(keys::SettingAvatr, 1);
    const int pick = fh::Random::range(0, 2);
    showPortrait(PlayerPic, PlayerImage, pick);
    fh::Prefs::setInt(keys::Avatar, pick);
}
