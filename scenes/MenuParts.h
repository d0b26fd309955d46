// What the builders of the main scene's menus hand each other: the menu canvas,
// the panel list and the components that several panels share. Pointers are
// valid only while the scene is being built.
//
// Build order (buildMainMenus): controller and panels, the navigation panels,
// the match set-up and result screens, the profile and economy panels, the
// first-duel cutscene.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "frontend/Panels.h"
#include "frontend/Ui.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"
#include "scenes/MainSceneParts.h"

class inGameUiManager;
class totalCoins;
class NameTransfer;
class OneShotMusic;
class RandomPlayers;
class SceneLook;

struct MenuParts {
    MenuParts(MainSceneParts& parts, inGameUiManager& m) : p(parts), menus(m) {}
    MainSceneParts& p;
    inGameUiManager& menus;
    fh::GameObject* controller = nullptr;  // always shown: carries the scene-wide menu components
    fh::GameObject* canvasObject = nullptr;
    std::vector<fh::GameObject*> panels;  // Gamepannel, by Panel
    totalCoins* coins = nullptr;
    NameTransfer* names = nullptr;
    OneShotMusic* oneShot = nullptr;
    RandomPlayers* randomPlayers = nullptr;
    fh::GameObject* menuCamera = nullptr;
    SceneLook* look = nullptr;  // the menus' state-following look

    fh::GameObject& panel(Panel i) { return *panels.at(panelIndex(i)); }
};

// The builders, in the order buildMainMenus runs them.
void buildMenuNavigation(MenuParts& m);
void buildMenuSetup(MenuParts& m);
// The result screens' summaries and the opponent's name on its turn; after the
// set-up's builder (it needs the drawn names).
void buildMatchSummaries(MenuParts& m);
void buildMenuProfile(MenuParts& m);
void buildMenuCutscene(MenuParts& m);

namespace menu {

// Adds one listener to a control: `op` of `target` under the handler name
// "Class.op"; the target is looked up when the control is used.
// (The operation may be the target's own or one it inherits.)
template <class T>
void bind(fh::Button& b, const std::string& handler, T& target, void (std::type_identity_t<T>::*op)()) {
    fh::Ref<T> ref(&target);
    ui::onClick(b, handler, [ref, op] {
        if (auto* t = ref.get()) (t->*op)();
    });
}

// The player's two avatar pictures and the opponents' two: drawn portraits,
// so the player and an opponent never share a face.
inline const std::vector<std::string> kPlayerPictures{"avatar_player_0", "avatar_player_1"};
inline const std::vector<std::string> kOpponentPictures{"avatar_rival_0", "avatar_rival_1"};

// The button click sound, on every menu control.
void clickSound(fh::Button& b);

// A caption button on `parent` bound to `op` of `target`, with the click sound.
template <class T>
fh::Button& button(fh::GameObject& parent, const std::string& handler, const std::string& caption, fh::Vec2 anchor,
                   fh::Vec2 position, fh::Vec2 size, T& target, void (std::type_identity_t<T>::*op)(),
                   fh::Color colour = ui::kButtonColour) {
    fh::Button& b = ui::button(parent, handler, caption, anchor, position, size, colour);
    bind(b, handler, target, op);
    clickSound(b);
    return b;
}

// The button's colour follows whether it can be pressed: `on` while it can,
// grey (its caption in the ink that reads on it) while it cannot.
void greyWhenOff(SceneLook& look, fh::Button& b, fh::Color on);
// A message strip on `parent` that shows each text it is given for a few
// seconds (what a claim paid, why an exchange was refused). Returns the call
// that shows a text.
std::function<void(const std::string&, fh::Color)> notice(SceneLook& look, fh::GameObject& parent, fh::Vec2 anchor,
                                                          fh::Vec2 position, fh::Vec2 size);

// The player's avatar (a PlayerAvatar on an image of the player's pictures).
fh::Image& playerAvatar(fh::GameObject& parent, const std::string& name, fh::Vec2 anchor, fh::Vec2 position,
                        fh::Vec2 size);
// A flag that follows a country (hidden while it is empty): the stored one,
// the picker's, or the one an opponent's name gives.
void flagFor(SceneLook& look, fh::Image& flag, std::function<std::string()> country);

// A panel title.
fh::Text& title(fh::GameObject& panel, const std::string& text);
// Puts a group of sliders on a settings panel at height `y`, on a card, each
// with its value beside it (a share of its range, in percent).
void adoptSliders(fh::GameObject* group, fh::GameObject& panel, SceneLook& look, float y);
// A small framed box on a panel, for a dialog's content.
fh::GameObject& box(fh::GameObject& panel, const std::string& name, fh::Vec2 size);

}  // namespace menu
