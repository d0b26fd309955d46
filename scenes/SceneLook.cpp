/*
 * Calls each stored entry per update; entries must not resize the list.
 */
#include "scenes/SceneLook.h"

void SceneLook::update() {
    for (auto& f : each) f();
}
