// Scene 0, "Launch": the title card. The scene manager adapts tall screens and
// loads the main scene after 4 s; the frame-rate component stays for the run.
// The card is the game's art (dusk over the range, a target on its stand) and
// a bar that fills over those 4 s.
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
#include "scenes/Scenes.h"

namespace {

// The launch wait of the scene manager.
constexpr float kLaunchWait = 4;

void buildArt(fh::GameObject& card) {
    // Dusk: bands of sky from deep blue to a warm horizon.
    const fh::Color bands[] = {{0.07f, 0.09f, 0.20f, 1}, {0.14f, 0.15f, 0.32f, 1}, {0.32f, 0.24f, 0.40f, 1},
                               {0.70f, 0.40f, 0.35f, 1}, {0.95f, 0.62f, 0.38f, 1}};
    for (int i = 0; i < 5; ++i) {
        fh::Image& b = ui::image(card, "Sky" + std::to_string(i), bands[i], ui::kTop, {0, -108.0f * i - 54}, {1920, 110});
        b.gameObject().getComponent<fh::UiRect>()->stretchX = true;
    }
    ui::image(card, "Sun", fh::Color{1, 0.85f, 0.55f, 1}, ui::kCentre, {420, 30}, {200, 200}).shape =
        fh::Image::Shape::Ellipse;
    ui::image(card, "HillFar", fh::Color{0.20f, 0.32f, 0.24f, 1}, ui::kBottom, {-500, 540}, {1400, 240}).shape =
        fh::Image::Shape::Ellipse;
    ui::image(card, "HillNear", fh::Color{0.16f, 0.28f, 0.18f, 1}, ui::kBottom, {600, 540}, {1500, 180}).shape =
        fh::Image::Shape::Ellipse;
    fh::Image& ground = ui::image(card, "Ground", fh::Color{0.12f, 0.22f, 0.14f, 1}, ui::kBottom, {0, 270}, {1920, 540});
    ground.gameObject().getComponent<fh::UiRect>()->stretchX = true;
    fh::Image& path = ui::image(card, "Lane", fh::Color{0.55f, 0.45f, 0.30f, 1}, ui::kBottom, {120, 0}, {1100, 500});
    path.shape = fh::Image::Shape::Ellipse;
    // The target on its stand, a watermelon beside it.
    ui::image(card, "Post", fh::Color{0.35f, 0.22f, 0.12f, 1}, ui::kCentre, {-600, -170}, {26, 300});
    ui::picture(card, "Target", "target", ui::kCentre, {-600, 0}, {260, 260});
    ui::image(card, "Melon", fh::Color{0.12f, 0.45f, 0.15f, 1}, ui::kCentre, {-380, -270}, {150, 110}).shape =
        fh::Image::Shape::Ellipse;
    ui::image(card, "MelonStripe", fh::Color{0.20f, 0.60f, 0.22f, 1}, ui::kCentre, {-380, -270}, {40, 104}).shape =
        fh::Image::Shape::Ellipse;
}

}  // namespace

void buildLaunchScene(fh::SceneBuilder& b) {
    fh::GameObject& cam = b.create("Main Camera");
    auto& c = cam.addComponent<fh::Camera>();
    c.background = ui::kBackdrop;

    b.create("scenemanager").addComponent<scenemanager>();
    b.create("applicationframerate").addComponent<applicationframerate>();

    fh::GameObject& canvasObj = b.create("LaunchCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 0);
    fh::GameObject& card = ui::panel(canvasObj, "TitleCard", ui::kBackdrop);
    buildArt(card);
    ui::label(card, "Title", "FERNHOLLOW", ui::kCentre, {120, 270}, {1200, 180}, 150, ui::kGold);
    ui::label(card, "Tagline", "Stake it. Shoot it. Win it twice.", ui::kCentre, {120, 150}, {1200, 80}, 50);

    // The bar fills as the launch wait runs out.
    fh::GameObject& bar = ui::rect(card, "Progress", ui::kBottom, {0, 150}, {900, 28});
    bar.addComponent<fh::Image>().color = fh::Color{0.03f, 0.04f, 0.07f, 0.9f};
    fh::Image& fill = ui::image(bar, "Fill", ui::kGold, ui::kCentre, {}, {892, 20});
    fill.fillMethod = fh::Image::FillMethod::Horizontal;
    fill.setFillAmount(0);
    fh::Text& label = ui::label(card, "Loading", "Loading the range... 0%", ui::kBottom, {0, 210}, {900, 50}, 34);
    auto& look = canvasObj.addComponent<SceneLook>();
    auto waited = std::make_shared<float>(0);
    look.always([waited, fillRef = fh::Ref<fh::Image>(&fill), labelRef = fh::Ref<fh::Text>(&label)] {
        *waited += fh::Time::deltaTime();
        const float done = std::clamp(*waited / kLaunchWait, 0.0f, 1.0f);
        if (auto* f = fillRef.get()) f->setFillAmount(done);
        if (auto* t = labelRef.get()) t->text = "Loading the range... " + std::to_string(int(done * 100)) + "%";
    });
}
