// Scene 0, "Launch": the title card. The scene manager adapts tall screens and
// loads the main scene after 4 s; the frame-rate component stays for the run.
#include "flow/applicationframerate.h"
#include "flow/scenemanager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scenes/Ui.h"

void buildLaunchScene(fh::SceneBuilder& b) {
    fh::GameObject& cam = b.create("Main Camera");
    auto& c = cam.addComponent<fh::Camera>();
    c.background = fh::Color{0.05f, 0.07f, 0.10f, 1};

    b.create("scenemanager").addComponent<scenemanager>();
    b.create("applicationframerate").addComponent<applicationframerate>();

    fh::GameObject& canvasObj = b.create("LaunchCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 0);
    fh::GameObject& card = ui::panel(canvasObj, "TitleCard", fh::Color{0.05f, 0.07f, 0.10f, 1});
    ui::label(card, "Title", "FERNHOLLOW", ui::kCentre, {0, 60}, {1400, 180}, 140, fh::Color{1, 0.86f, 0.35f, 1});
    ui::label(card, "Tagline", "Stake it. Shoot it. Win it twice.", ui::kCentre, {0, -90}, {1400, 80}, 48);
}
