// The cutscene of the first duel on a device: a shot on a melon, seen from the
// opening camera, the bullet and the target, with the sky darkened and restored.
// It runs on the menu controller, so hiding the cutscene's objects cannot stop
// it, and starts when the menu controller says the first duel is shown.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"

class OneShotMusic;

class CutsceneScript : public fh::Component {
    FH_COMPONENT(CutsceneScript)
public:
    static fh::Live<CutsceneScript> instance;

    fh::Ref<fh::GameObject> FadeinFadeout;
    fh::Ref<fh::GameObject> Camera;
    fh::Ref<fh::GameObject> Camera2;
    fh::Ref<fh::GameObject> fpsPlayer;
    fh::Ref<fh::GameObject> Bullet;
    fh::Ref<fh::GameObject> DestroyedWatermelon;
    fh::Ref<fh::GameObject> Watermelon;
    fh::Ref<fh::GameObject> targetspawner;
    fh::Ref<fh::GameObject> CameraBullet;
    fh::Ref<fh::GameObject> pathan;
    fh::Ref<OneShotMusic> music;
    float exposure = 0;
    float exposurenormal = 0;
    fh::Ref<fh::Light> Directionallight;

    void describe(fh::Describe& d) override;
    void start() override;

    static constexpr int kSteps = 10;

    // Started on the menu controller by the duel start (inGameUiManager.showGame).
    fh::Sequence FirstCutScene();
    // Control handler of the SKIP button: plays the steps still to come at
    // once (without their sounds), so the scene ends as the full cutscene
    // leaves it. Does nothing unless the cutscene is running.
    void Skip();

private:
    void runStep(int i, bool withSound);
    int stepsDone_ = 0;  // of the running cutscene; 0 when none has started
};
