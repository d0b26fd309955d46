#include "flow/CutsceneStage.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

void setAlpha(fh::GameObject& o, float a) {
    if (auto* img = o.getComponent<fh::Image>()) img->color.a = a;
}

}  // namespace

void ScreenFade::onEnable() {
    elapsed_ = 0;
    setAlpha(gameObject(), 1);
}

void ScreenFade::update() {
    elapsed_ += fh::Time::deltaTime();
    const float k = length > 0 ? std::clamp(elapsed_ / length, 0.0f, 1.0f) : 1;
    // Eased: most of the black goes in the first part of the fade.
    setAlpha(gameObject(), (1 - k) * (1 - k));
}

void HideWhileShown::onEnable() {
    hidden_.clear();
    for (auto& r : objects)
        if (auto* o = r.get(); o && o->activeSelf()) {
            o->setActive(false);
            hidden_.push_back(r);
        }
}

void HideWhileShown::onDisable() {
    // Not while the scene itself goes: nothing is shown again then.
    if (gameObject().destroyed() || fh::World::removing(gameObject())) {
        hidden_.clear();
        return;
    }
    for (auto& r : hidden_)
        if (auto* o = r.get(); o && !o->destroyed() && !fh::World::removing(*o)) o->setActive(true);
    hidden_.clear();
}
