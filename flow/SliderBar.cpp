/*
 * Loads scene 2 in the background and polls the load once a frame, holding the scene switch back
 * until the slider has been set to full.
 */
#include "flow/SliderBar.h"

#include <string>

void SliderBar::describe(fh::Describe& d) {
    d.field("loadingscreenObj", loadingscreenObj);
    d.field("Slider", Slider);
    d.field("progressText", progressText);
}

void SliderBar::start() { run(LoadAsynchronously()); }

fh::Sequence SliderBar::LoadAsynchronously() {
    show(loadingscreenObj, true);
    operation = fh::SceneManager::loadAsync(2);
    if (!operation) co_return;
    // Set before the first poll, so that a quick load cannot switch scenes while the slider is
    // still behind.
    operation->allowActivation = false;
    while (!operation->isDone()) {
        const float progress = operation->progress();
        if (auto* s = Slider.get()) s->setValue(progress);
        // The loader holds at exactly 0.9 until the switch is released.
        if (progress == 0.9f) {
            if (auto* s = Slider.get()) s->setValue(1);
            operation->allowActivation = true;
            if (auto* t = progressText.get()) t->text = std::to_string(static_cast<int>(progress * 100)) + "%";
        }
        // Gives the frame back; without this the loop would spin and the slider could not be
        // drawn.
        co_await fh::nextFrame();
    }
}
