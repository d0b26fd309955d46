// Scene 3, "WeaponTarget": where the second weapon sends the player once its
// first magazine is empty. The range as the shooter left it: the rifle in
// hand, the targets still standing down the lane, and the magazine's state;
// a card offers the way back to the menu (scene 1) or another round (scene 2).
#include <string>

#include "frontend/Ui.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "practice/inGameUiManagerPr.h"
#include "scenes/MenuParts.h"
#include "scenes/Meshes.h"
#include "scenes/PracticeParts.h"
#include "scenes/Scenes.h"

namespace {

void buildRangeView(fh::SceneBuilder& b) {
    fh::RenderSettings::setSkyColors({0.42f, 0.60f, 0.88f, 1}, {0.86f, 0.90f, 0.95f, 1});
    fh::RenderSettings::setAmbientColor({0.50f, 0.50f, 0.52f, 1});
    fh::RenderSettings::setSkyExposure(1);
    fh::GameObject& sun = b.create("Sun");
    sun.transform().setLocalEulerAngles({40, 30, 0});
    sun.addComponent<fh::Light>().intensity = 1.1f;

    fh::GameObject& range = b.create("Range");
    meshes::landscape(range, -20, 20, -15, 45);
    meshes::coloured(range, "Lane", meshes::sand(4, 30), {0, 0.01f, 10});
    // The targets on their table down the lane.
    fh::GameObject& table = meshes::table(meshes::group(range, "TargetTable", {0, 0, 5.5f}), 3.2f);
    (void)table;
    const float top = meshes::kTableHeight;
    meshes::watermelon(meshes::group(range, "Watermelon", {-1.0f, top, 5.5f}));
    meshes::chalk(meshes::group(range, "Chalk", {0.1f, top, 5.5f}));
    meshes::fireStick(meshes::group(range, "FireStick", {1.1f, top, 5.5f}));
    meshes::watermelon(meshes::group(range, "Watermelon2", {0.55f, top, 5.7f}));
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        meshes::tree(meshes::group(range, "Tree" + std::to_string(i), {side * (5.5f + float(i)), 0, 12.0f + 3 * float(i)}),
                     3 + float(i % 3));
    }

    // The shooter's view, the rifle held low on the right.
    fh::GameObject& cam = b.create("Main Camera");
    cam.transform().setLocalPosition({0.4f, 1.55f, 0});
    cam.transform().setLocalEulerAngles({9, -4, 0});
    cam.addComponent<fh::Camera>().background = fh::Color{0.42f, 0.60f, 0.88f, 1};
    fh::GameObject& hold = meshes::group(cam, "Rifle", {0.30f, -0.30f, 0.85f}, {-2, -6, 0});
    meshes::gun(hold);
}

}  // namespace

void buildWeaponScene(fh::SceneBuilder& b) {
    buildRangeView(b);
    auto& menus = b.create("inGameUiManagerPr").addComponent<inGameUiManagerPr>();

    fh::GameObject& canvasObj = b.create("RoundOverCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 10);
    // See-through: the range shows; the card on the left holds the round's end.
    fh::GameObject& panel = ui::panel(canvasObj, "RoundOver", fh::Color::clear());
    fh::GameObject& card = ui::card(panel, "Card", ui::kLeft, {400, 30}, {680, 760});
    ui::label(card, "Title", "MAGAZINE EMPTY", ui::kTop, {0, -70}, {620, 90}, 60, ui::kGold);
    ui::label(card, "Text", "That was your practice round.", ui::kTop, {0, -150}, {620, 60}, 38);

    // The magazine: every round slot spent.
    const int rounds = tuning::practice::weapon1MegazineSize;
    fh::GameObject& mag = ui::rect(card, "Magazine", ui::kTop, {0, -250}, {600, 110});
    mag.addComponent<fh::Image>().color = fh::Color{0.05f, 0.06f, 0.09f, 1};
    // The slots keep to the left; the count, right, stands clear of the last.
    for (int i = 0; i < rounds; ++i)
        ui::image(mag, "Slot" + std::to_string(i), ui::kDisabled, ui::kLeft, {40.0f + 36.0f * float(i), 0}, {22, 70});
    ui::label(mag, "Count", "0 / " + std::to_string(rounds), ui::kRight, {-95, 0}, {170, 80}, 48);
    ui::label(card, "MagazineLabel", "ROUNDS LEFT IN THE MAGAZINE", ui::kTop, {0, -330}, {620, 44}, 28, ui::kMuted);

    menu::button(card, "inGameUiManagerPr.RestartPractice", "PRACTICE AGAIN", ui::kBottom, {0, 250}, {480, 110},
                 menus, &inGameUiManagerPr::RestartPractice, ui::kGoColour);
    menu::button(card, "inGameUiManagerPr.PracticeMenu", "MAIN MENU", ui::kBottom, {0, 110}, {480, 100}, menus,
                 &inGameUiManagerPr::PracticeMenu, ui::kSecondary);
}
