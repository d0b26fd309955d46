// First version, an empty launch scene; the front-end engineer takes it over.
#include "platform/Scene.h"
#include "scenes/Scenes.h"

void buildLaunchScene(fh::SceneBuilder& b) { b.create("Launch"); }
