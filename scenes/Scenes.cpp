#include "scenes/Scenes.h"

#include "platform/Scene.h"

void registerGameScenes() {
    fh::registerScene(0, "Launch", buildLaunchScene);
    fh::registerScene(1, "Main", buildMainScene);
    fh::registerScene(2, "Practice", buildPracticeScene);
    fh::registerScene(3, "WeaponTarget", buildWeaponScene);
}
