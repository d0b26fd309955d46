// Scene 3, "WeaponTarget": where the second weapon sends the player once its
// first magazine is empty. It closes the practice round and offers the way
// back to the menu (scene 1) or another round (scene 2).
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "practice/inGameUiManagerPr.h"
#include "scenes/MenuParts.h"
#include "scenes/Scenes.h"
#include "scenes/Ui.h"

void buildWeaponScene(fh::SceneBuilder& b) {
    fh::GameObject& cam = b.create("Main Camera");
    cam.addComponent<fh::Camera>().background = fh::Color{0.06f, 0.08f, 0.12f, 1};

    auto& menus = b.create("inGameUiManagerPr").addComponent<inGameUiManagerPr>();

    fh::GameObject& canvasObj = b.create("RoundOverCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 10);
    fh::GameObject& panel = ui::panel(canvasObj, "RoundOver");
    menu::title(panel, "MAGAZINE EMPTY");
    ui::label(panel, "Text", "That was your practice round.", ui::kCentre, {0, 120}, {1400, 80}, 48);
    menu::button(panel, "inGameUiManagerPr.PracticeMenu", "MAIN MENU", ui::kCentre, {0, -20}, {460, 100}, menus,
                 &inGameUiManagerPr::PracticeMenu, fh::Color{0.25f, 0.7f, 0.35f, 1});
    menu::button(panel, "inGameUiManagerPr.RestartPractice", "PRACTICE AGAIN", ui::kCentre, {0, -150}, {460, 100},
                 menus, &inGameUiManagerPr::RestartPractice);
}
