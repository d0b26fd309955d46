// First version, an empty second-weapon target scene; the practice engineer
// takes it over.
#include "platform/Scene.h"
#include "scenes/Scenes.h"

void buildWeaponScene(fh::SceneBuilder& b) { b.create("WeaponTarget"); }
