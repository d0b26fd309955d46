// First version, an empty practice scene; the practice engineer takes it over.
#include "platform/Scene.h"
#include "scenes/Scenes.h"

void buildPracticeScene(fh::SceneBuilder& b) { b.create("Practice"); }
