/*
 * Derives the whole picture from one clock: show() works out the face and the ring sizes from
 * shownFor_, so enabling just zeroes it and draws at once.
 */
#include "frontend/SearchRoulette.h"

#include <cmath>

#include "platform/Time.h"

void SearchRoulette::onEnable() {
    shownFor_ = 0;
    show();
}

void SearchRoulette::update() {
    shownFor_ += fh::Time::unscaledDeltaTime();
    show();
}

void SearchRoulette::show() {
    // With four faces, 0.7 s is step 4 and wraps to face 0; an empty list would make the modulo
    // divide by zero.
    if (auto* p = portrait.get(); p && !faces.empty())
        p->sprite = faces[size_t(shownFor_ / kFaceFor) % faces.size()];
    for (size_t i = 0; i < rings.size(); ++i) {
        fh::GameObject* ring = rings[i].get();
        if (!ring) continue;
        // Evenly apart in time: each spreads from the frame and fades as it goes.
        const float phase = std::fmod(shownFor_ / kPulseFor + float(i) / float(rings.size()), 1.0f);
        const float s = 1 + kSpread * phase;
        ring->transform().setLocalScale({s, s, 1});
        if (auto* img = ring->getComponent<fh::Image>()) img->color.a = ringAlpha * (1 - phase);
    }
}
