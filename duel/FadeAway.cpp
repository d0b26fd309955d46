#include "duel/FadeAway.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"

// The pieces are found as the copy is made (a frame that spawns anyway), not
// when the fade begins, which falls in a frame that should allocate nothing.
void FadeAway::awake() { gameObject().getComponentsInChildren(pieces_); }

void FadeAway::update() {
    age_ += fh::Time::deltaTime();
    if (age_ < after) return;
    const float k = length > 0 ? fh::clamp01(1 - (age_ - after) / length) : 0;
    for (fh::MeshRenderer* r : pieces_) r->color.a = k;
}
