/*
 * Binds each scene's number and name to its builder, wrapped so the save notice is added after the
 * scene's own objects.
 */
#include "scenes/Scenes.h"

#include "frontend/SaveNotice.h"
#include "platform/Scene.h"

namespace {

// Every scene carries the notice that saving has stopped.
fh::SceneBuild withSaveNotice(void (*build)(fh::SceneBuilder&)) {
    // `build` is captured by value, because the returned function runs after this call has ended.
    return [build](fh::SceneBuilder& b) {
        build(b);
        addSaveNotice(b);
    };
}

}  // namespace

void registerGameScenes() {
    fh::registerScene(0, "Launch", withSaveNotice(buildLaunchScene));
    fh::registerScene(1, "Main", withSaveNotice(buildMainScene));
    fh::registerScene(2, "Practice", withSaveNotice(buildPracticeScene));
    fh::registerScene(3, "WeaponTarget", withSaveNotice(buildWeaponScene));
}
