/*
 * Runs the cutscene as ten numbered steps that can be played on a timer or all at once.
 * FirstCutScene walks them with waits between, and Skip runs whatever is left, both through
 * runStep so that they change the same objects in the same order. The two share stepsDone_, the
 * number of steps already run. The timed sequence goes on only while that count equals its own
 * next step, which is how a skip ends it.
 */
#include "flow/CutsceneScript.h"

#include "frontend/OneShotMusic.h"
#include "frontend/inGameUiManager.h"
#include "platform/Registry.h"

fh::Live<CutsceneScript> CutsceneScript::instance;
FH_LIVE(CutsceneScript, instance)

namespace {

void showPanel(fh::Component& by, Panel panel, bool shown) {
    if (auto* menu = by.needs(inGameUiManager::instance)) menu->showPanel(panel, shown);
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
    d.op("Skip", [this] { Skip(); });
    d.op("FirstCutScene", [this] {
        if (auto* menu = needs(inGameUiManager::instance)) menu->run(FirstCutScene());
    });
}

void CutsceneScript::start() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    // The first duel on the device opens on the cutscene.
    inGameUiManager::firstDuelShown.listen(*this, [this] {
        // An older component that is still around keeps its listener, so only the current holder
        // of the instance may start the scene.
        if (instance.get() != this) return;
        if (auto* menu = needs(inGameUiManager::instance)) menu->run(FirstCutScene());
    });
}

namespace {
// The wait after each of the ten steps (the last has none): 19.4 s in all.
constexpr float kWaits[CutsceneScript::kSteps] = {5.5f, 2.2f, 1.7f, 1.0f, 1.5f, 1.0f, 4.0f, 1.5f, 1.0f, 0};
}  // namespace

// Runs on the menu controller, so this component may be gone between steps:
// every step starts by checking it is still there, and that no skip has
// already played the rest.
fh::Sequence CutsceneScript::FirstCutScene() {
    // The sequence can outlive this component, so it keeps a reference that can be tested rather
    // than relying on the object being there.
    const fh::Ref<CutsceneScript> self(this);
    stepsDone_ = 0;
    for (int i = 0; i < kSteps; ++i) {
        // The reference must be tested first, since stepsDone_ is a member of the object it
        // checks. If Skip is pressed in the wait after step 2, stepsDone_ goes from 3 to 10; the
        // sequence then wakes with i at 3, sees the mismatch and ends.
        if (!self.get() || stepsDone_ != i) co_return;
        runStep(i, true);
        if (kWaits[i] > 0) co_await fh::wait(kWaits[i]);
    }
}

void CutsceneScript::Skip() {
    // After a finished scene the count is already 10, so the loop below has nothing to run and a
    // late press changes nothing.
    if (stepsDone_ <= 0) return;  // not running
    while (stepsDone_ < kSteps) runStep(stepsDone_, false);
}

void CutsceneScript::runStep(int i, bool withSound) {
    // Counted before the work is done: the loop in Skip passes this member as the step number and
    // relies on each call moving it forward to come to an end.
    stepsDone_ = i + 1;
    switch (i) {
        case 0:
            // What is hidden here comes back only in later steps, targetspawner in case 7, pathan
            // and the right layout in case 9. That is why Skip has to run the remaining steps and
            // can't simply stop the scene.
            showPanel(*this, Panel::RightLayout, false);
            show(pathan, false);
            show(targetspawner, false);
            show(FadeinFadeout, true);
            show(Camera, true);
            break;
        case 1:
            show(fpsPlayer, true);
            show(FadeinFadeout, false);
            show(Camera, false);
            break;
        case 2:
            // withSound silences only the effect; the rest of the step runs the same for a skip.
            if (auto* m = wired(music, "music"); m && withSound) m->Firing();
            show(fpsPlayer, false);
            if (auto* l = wired(Directionallight, "Directionallight")) l->intensity = 0.5f;
            exposure += 0.25f;
            fh::RenderSettings::setSkyExposure(exposure);
            fh::RenderSettings::setAmbientColor({0, 0, 0, 1});
            show(Bullet, true);
            show(CameraBullet, true);
            break;
        case 3:
            if (auto* m = wired(music, "music"); m && withSound) m->hiting();
            show(Bullet, false);
            show(CameraBullet, false);
            show(Camera2, true);
            // Only the first child is switched off, so the Watermelon object itself stays active.
            if (auto* w = wired(Watermelon, "Watermelon"))
                if (auto* intact = w->child(0)) intact->setActive(false);
            show(DestroyedWatermelon, true);
            break;
        case 4: show(DestroyedWatermelon, false); break;
        case 5: show(FadeinFadeout, true); break;
        case 6:
            // Replaces the dim light and black ambient colour set in case 2. Without this step the
            // duel would go on under them.
            if (auto* l = wired(Directionallight, "Directionallight")) l->intensity = 2;
            exposurenormal += 1;
            fh::RenderSettings::setSkyExposure(exposurenormal);
            fh::RenderSettings::setAmbientColor({1, 1, 1, 1});
            break;
        case 7:
            // Reached 16.9 s into an unskipped scene, the sum of the first seven waits. Camera2
            // has been on since case 3 and is let go here.
            show(FadeinFadeout, false);
            show(targetspawner, true);
            show(Camera2, false);
            if (auto* menu = needs(inGameUiManager::instance)) show(menu->CutScene, false);
            break;
        case 8: showPanel(*this, Panel::Difficulty, true); break;
        case 9:
            show(pathan, true);
            showPanel(*this, Panel::RightLayout, true);
            break;
        default: break;
    }
}
