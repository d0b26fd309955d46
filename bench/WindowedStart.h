// The windowed game's start as the game makes it: the scenes registered, the
// window (SDL, OpenGL, sound) opened while the engine with its store and the
// first scene are built on a thread of their own.
#pragma once

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"

namespace bench {

// The engine, in `engine`, at scene `scene` with the store `prefs`; nullptr
// when the window did not open.
inline fh::Engine* startWindowed(fh::WindowedBackend& window, std::optional<fh::Engine>& engine,
                                 const std::string& prefs, int scene) {
    registerGameScenes();
    fh::EngineConfig config;
    config.prefsPath = prefs;
    if (!window.openWhile([&] {
            engine.emplace(config);
            engine->startScene(scene);
        }))
        return nullptr;
    return &*engine;
}

}  // namespace bench
