/*
 * Matches the plate's image to its label every frame; a missing label hides it.
 */
#include "frontend/TextPlate.h"

#include "platform/GameObject.h"

void TextPlate::update() {
    auto* img = gameObject().getComponent<fh::Image>();
    if (!img) return;
    const fh::Text* t = text.get();
    img->enabled = t && !t->text.empty() && t->gameObject().activeInHierarchy();
}
