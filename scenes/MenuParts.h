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
#include <vector>

#include "frontend/Panels.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Ui.h"

class inGameUiManager;
class totalCoins;
class NameTransfer;
class OneShotMusic;
class RandomPlayers;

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

    fh::GameObject& panel(Panel i) { return *panels.at(panelIndex(i)); }
};

// The builders, in the order buildMainMenus runs them.
void buildMenuNavigation(MenuParts& m);
void buildMenuSetup(MenuParts& m);
void buildMenuProfile(MenuParts& m);
void buildMenuCutscene(MenuParts& m);

namespace menu {

// Adds one listener to a control: `op` of `target` under the handler name
// "Class.op"; the target is looked up when the control is used.
template <class T>
void bind(fh::Button& b, const std::string& handler, T& target, void (T::*op)()) {
    fh::Ref<T> ref(&target);
    ui::onClick(b, handler, [ref, op] {
        if (auto* t = ref.get()) (t->*op)();
    });
}

// The button click sound, on every menu control.
void clickSound(fh::Button& b);

// A caption button on `parent` bound to `op` of `target`, with the click sound.
template <class T>
fh::Button& button(fh::GameObject& parent, const std::string& handler, const std::string& caption, fh::Vec2 anchor,
                   fh::Vec2 position, fh::Vec2 size, T& target, void (T::*op)(),
                   fh::Color colour = ui::kButtonColour) {
    fh::Button& b = ui::button(parent, handler, caption, anchor, position, size, colour);
    bind(b, handler, target, op);
    clickSound(b);
    return b;
}

// A panel title.
fh::Text& title(fh::GameObject& panel, const std::string& text);
// A small framed box on a panel, for a dialog's content.
fh::GameObject& box(fh::GameObject& panel, const std::string& name, fh::Vec2 size);

}  // namespace menu
