/*
 * Copies one way, original to twin, so a value set on a twin lasts only until the next update;
 * pairs with a missing side are skipped.
 */
#include "frontend/ControlMirror.h"

void ControlMirror::update() {
    for (auto& [original, twin] : buttons)
        if (auto* o = original.get())
            if (auto* t = twin.get()) t->interactable = o->interactable;
    for (auto& [original, twin] : fills)
        if (auto* o = original.get())
            if (auto* t = twin.get()) t->setFillAmount(o->fillAmount());
}
