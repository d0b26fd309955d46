#include "duel/FadeAway.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"

void FadeAway::update() {
    age_ += fh::Time::deltaTime();
    if (age_ < after) return;
    const float k = length > 0 ? fh::clamp01(1 - (age_ - after) / length) : 0;
    if (!found_) gameObject().getComponentsInChildren(pieces_);
    found_ = true;
    for (fh::MeshRenderer* r : pieces_) r->color.a = k;
}
