// First version of the main scene's menus: the menu controller with the panel
// list and the hit comments, wired as far as the duel needs. The front-end
// engineer takes this file over.
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Ui.h"

namespace {
constexpr int kPanels = 32;
}

void buildMainMenus(MainSceneParts& p) {
    fh::GameObject& obj = p.builder.create("MenuController");
    auto& menus = obj.addComponent<inGameUiManager>();
    p.menusObject = &obj;
    p.menus = &menus;

    fh::GameObject& canvasObj = p.builder.create("MenuCanvas");
    ui::canvas(canvasObj, 10);
    for (int i = 0; i < kPanels; ++i) {
        fh::GameObject& panel = ui::panel(canvasObj, "Panel" + std::to_string(i), fh::Color::clear());
        panel.setActive(i == 0);
        menus.Gamepannel.push_back(panel.ref());
    }
    const char* comments[] = {"Nice shot!", "Great shot!", "Perfect shot!"};
    for (const char* c : comments) {
        fh::Text& t = ui::label(canvasObj, "Comment", c, ui::kCentre, {0, 260}, {900, 120}, 72);
        t.gameObject().setActive(false);
        menus.comments.push_back(fh::Ref<fh::Text>(&t));
    }
    if (p.weaponRig) menus.WeaponSystem = p.weaponRig->ref();
    if (p.tpsCam) menus.TpsCamera = p.tpsCam->ref();
    if (p.canvasObject) menus.CanvasObj = p.canvasObject->ref();
    if (p.practiceObjects) menus.Objects = p.practiceObjects->ref();
    for (fh::GameObject* v : p.rangeVariants) menus.Origionals.push_back(v->ref());
}
