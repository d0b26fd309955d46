#include "flow/CutsceneScript.h"

#include "flow/OneShotMusic.h"
#include "frontend/inGameUiManager.h"
#include "platform/Registry.h"

fh::Live<CutsceneScript> CutsceneScript::instance;
FH_LIVE(CutsceneScript, instance)

namespace {

void showPanel(Panel panel, bool shown) {
    if (auto* menu = inGameUiManager::instance.get()) menu->showPanel(panel, shown);
}

}  // namespace

void CutsceneScript::describe(fh::Describe& d) {
    d.field("FadeinFadeout", FadeinFadeout);
    d.field("Camera", Camera);
    d.field("Camera2", Camera2);
    d.field("fpsPlayer", fpsPlayer);
    d.field("Bullet", Bullet);
    d.field("DestroyedWatermelon", DestroyedWatermelon);
    d.field("Watermelon", Watermelon);
    d.field("targetspawner", targetspawner);
    d.field("CameraBullet", CameraBullet);
    d.field("pathan", pathan);
    d.field("music", music);
    d.field("exposure", exposure);
    d.field("exposurenormal", exposurenormal);
    d.field("Directionallight", Directionallight);
    d.op("FirstCutScene", [this] {
        if (auto* menu = inGameUiManager::instance.get()) menu->run(FirstCutScene());
    });
}

void CutsceneScript::start() { instance = this; }

// Runs on the menu controller, so this component may be gone between steps:
// every step starts by checking it is still there.
fh::Sequence CutsceneScript::FirstCutScene() {
    const fh::Ref<CutsceneScript> self(this);

    showPanel(Panel::RightLayout, false);
    show(pathan, false);
    show(targetspawner, false);
    show(FadeinFadeout, true);
    show(Camera, true);
    co_await fh::wait(5.5f);
    if (!self.get()) co_return;

    show(fpsPlayer, true);
    show(FadeinFadeout, false);
    show(Camera, false);
    co_await fh::wait(2.2f);
    if (!self.get()) co_return;

    if (auto* m = music.get()) m->Firing();
    show(fpsPlayer, false);
    if (auto* l = Directionallight.get()) l->intensity = 0.5f;
    exposure += 0.25f;
    fh::RenderSettings::setSkyExposure(exposure);
    fh::RenderSettings::setAmbientColor({0, 0, 0, 1});
    show(Bullet, true);
    show(CameraBullet, true);
    co_await fh::wait(1.7f);
    if (!self.get()) co_return;

    if (auto* m = music.get()) m->hiting();
    show(Bullet, false);
    show(CameraBullet, false);
    show(Camera2, true);
    if (auto* w = Watermelon.get())
        if (auto* intact = w->child(0)) intact->setActive(false);
    show(DestroyedWatermelon, true);
    co_await fh::wait(1.0f);
    if (!self.get()) co_return;

    show(DestroyedWatermelon, false);
    co_await fh::wait(1.5f);
    if (!self.get()) co_return;

    show(FadeinFadeout, true);
    co_await fh::wait(1.0f);
    if (!self.get()) co_return;

    if (auto* l = Directionallight.get()) l->intensity = 2;
    exposurenormal += 1;
    fh::RenderSettings::setSkyExposure(exposurenormal);
    fh::RenderSettings::setAmbientColor({1, 1, 1, 1});
    co_await fh::wait(4.0f);
    if (!self.get()) co_return;

    show(FadeinFadeout, false);
    show(targetspawner, true);
    show(Camera2, false);
    if (auto* menu = inGameUiManager::instance.get()) show(menu->CutScene, false);
    co_await fh::wait(1.5f);
    if (!self.get()) co_return;

    showPanel(Panel::Difficulty, true);
    co_await fh::wait(1.0f);
    if (!self.get()) co_return;

    show(pathan, true);
    showPanel(Panel::RightLayout, true);
}
