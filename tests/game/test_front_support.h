// Shared helpers of the front-end tests: an engine on the game's real scenes,
// frame stepping by hand, controls pressed by their handler names, components
// found by class, and a log tap.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/inGameUiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"

namespace front_test {

using test_support::callOp;
using test_support::LogTap;
using test_support::shown;

// The game's scenes on a fresh engine with an in-memory store.
class SceneFixture : public test_support::EngineTest {
protected:
    void start(int scene, fh::EngineConfig config = {}) {
        registerGameScenes();
        startEngine(scene, config);
    }

    // From a fresh store to the shown bet panel of the main scene.
    void toBetPanel() {
        frames(1);
        click("GameManager.okbutton");
        click("inGameUiManager.privacybutton");
        click("inGameUiManager.MultiClick");
        click("inGameUiManager.play");
        frames(1);
    }

    // The main scene on a fresh store, past its welcome and privacy notices.
    void toMainMenu() {
        start(1);
        frames(1);
        click("GameManager.okbutton");
        click("inGameUiManager.privacybutton");
        frames(1);
    }

    inGameUiManager& menu() const { return *inGameUiManager::instance.get(); }
    bool panel(Panel p) const { return menu().panelShown(p); }
};

}  // namespace front_test
