// Scene 0, "Launch": the title card. The scene manager adapts tall screens and
// loads the main scene after 4 s; the frame-rate component stays for the run.
// The card is the game's art (dusk over the range, the three targets on a
// table) and a bar that fills over those 4 s.
#include <algorithm>
#include <memory>
#include <string>

#include "flow/applicationframerate.h"
#include "flow/scenemanager.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"

namespace {

// The launch wait of the scene manager.
constexpr float kLaunchWait = 4;

// The art is the range itself at dusk, drawn in 3D, so it fills any screen
// from 4:3 to 21:9: a table with the three targets,
// the fence behind it, the land rising into hills and the tree line.
void buildArt(fh::SceneBuilder& b) {
    fh::GameObject& sun = b.create("Sun");
    sun.transform().setLocalEulerAngles({12, -35, 0});
    auto& light = sun.addComponent<fh::Light>();
    light.intensity = 1.6f;
    light.color = {1.0f, 0.72f, 0.48f, 1};
    fh::RenderSettings::setAmbientColor({0.42f, 0.40f, 0.52f, 1});
    fh::RenderSettings::setAmbientIntensity(1);
    fh::RenderSettings::setSkyColors({0.20f, 0.24f, 0.50f, 1}, {0.98f, 0.66f, 0.42f, 1});
    fh::RenderSettings::setSkyExposure(1);

    fh::GameObject& world = b.create("Range");
    meshes::landscape(world, -30, 30, -10, 30);
    meshes::coloured(world, "Lane", meshes::sand(7, 22), {0, 0.01f, 11});
    meshes::coloured(world, "Fence", meshes::fence(-22, 22), {0, 0, 11.5f});
    for (int s : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            fh::GameObject& t = meshes::tree(world, 4.5f + float(i));
            t.transform().setLocalPosition({s * (6.5f + 2.5f * float(i)), 0, 12.0f + 4 * float(i)});
        }
    fh::GameObject& table = meshes::group(world, "Stand", {0, 0, 8});
    meshes::table(table, 2.4f);
    const float top = meshes::kTableHeight;
    meshes::watermelon(meshes::group(table, "Melon", {-0.75f, top, 0}));
    meshes::chalk(meshes::group(table, "Chalk", {0, top, 0.05f}));
    meshes::fireStick(meshes::group(table, "FireStick", {0.7f, top, -0.05f}));

    // Low, looking up the lane at the table, the title over the sky.
    fh::GameObject& cam = b.create("Main Camera");
    const fh::Vec3 eye{0.9f, 1.55f, 3.4f};
    cam.transform().setLocalPosition(eye);
    cam.transform().setRotation(fh::Quat::lookRotation(fh::Vec3{0, 1.5f, 9} - eye));
    auto& c = cam.addComponent<fh::Camera>();
    c.fieldOfView = 50;
    c.background = ui::kBackdrop;
}

}  // namespace

void buildLaunchScene(fh::SceneBuilder& b) {
    buildArt(b);

    b.create("scenemanager").addComponent<scenemanager>();
    b.create("applicationframerate").addComponent<applicationframerate>();

    fh::GameObject& canvasObj = b.create("LaunchCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 0);
    // The card lets the range show through; the title sits centred on a
    // dark band over the sky, the bar on one at the foot; the words carry an
    // outline and a shadow besides, whatever the range shows behind them.
    fh::GameObject& card = ui::panel(canvasObj, "TitleCard", fh::Color::clear());
    ui::image(card, "TitlePlate", fh::Color{0.03f, 0.04f, 0.08f, 0.62f}, ui::kCentre, {0, 225}, {1300, 330});
    ui::display(card, "Title", "FERNHOLLOW", ui::kCentre, {0, 270}, {1200, 180}, 150, ui::kGold).outlined = true;
    ui::label(card, "Tagline", "Stake it. Shoot it. Win it twice.", ui::kCentre, {0, 150}, {1200, 80},
              ui::kTypeControl)
        .outlined = true;
    ui::image(card, "BarPlate", fh::Color{0.03f, 0.04f, 0.08f, 0.62f}, ui::kBottom, {0, 180}, {1000, 150});

    // The bar fills as the launch wait runs out.
    fh::GameObject& bar = ui::rect(card, "Progress", ui::kBottom, {0, 150}, {900, 28});
    bar.addComponent<fh::Image>().color = fh::Color{0.03f, 0.04f, 0.07f, 0.9f};
    fh::Image& fill = ui::image(bar, "Fill", ui::kGold, ui::kCentre, {}, {892, 20});
    fill.fillMethod = fh::Image::FillMethod::Horizontal;
    fill.setFillAmount(0);
    fh::Text& label =
        ui::label(card, "Loading", "Loading the range... 0%", ui::kBottom, {0, 210}, {900, 56}, ui::kTypeBody);
    label.outlined = true;
    auto& look = canvasObj.addComponent<SceneLook>();
    auto waited = std::make_shared<float>(0);
    look.always([waited, fillRef = fh::Ref<fh::Image>(&fill), labelRef = fh::Ref<fh::Text>(&label)] {
        *waited += fh::Time::deltaTime();
        const float done = std::clamp(*waited / kLaunchWait, 0.0f, 1.0f);
        if (auto* f = fillRef.get()) f->setFillAmount(done);
        if (auto* t = labelRef.get()) t->text = "Loading the range... " + std::to_string(int(done * 100)) + "%";
    });
}
