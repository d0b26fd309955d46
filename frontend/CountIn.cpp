/*
 * Works out the time left afresh each frame from the moment of enabling, so showing the panel
 * again restarts the count.
 */
#include "frontend/CountIn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Time.h"

void CountIn::onEnable() { shownAt_ = fh::Time::time(); }

void CountIn::update() {
    fh::Text* t = label.get();
    if (!t) return;
    const double left = double(seconds) - (fh::Time::time() - shownAt_);
    // Rounded up and held at 1: with 2.4 s left it reads 3, and past the end it stays at 1.
    t->setText(std::to_string(std::max(1, int(std::ceil(left)))));
}
