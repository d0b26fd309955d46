// The game's four scenes, built from code: 0 "Launch", 1 "Main" (menus and the
// duel range), 2 "Practice", 3 "WeaponTarget" (the second weapon's target).
#pragma once

namespace fh {
class SceneBuilder;
}

// Registers the four scenes with the engine; the app calls it once at start-up.
void registerGameScenes();

void buildLaunchScene(fh::SceneBuilder& b);
void buildMainScene(fh::SceneBuilder& b);
void buildPracticeScene(fh::SceneBuilder& b);
void buildWeaponScene(fh::SceneBuilder& b);
