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
#include "tests/game/GameTestSupport.h"

namespace front_test {

using game_test::callOp;
using game_test::LogTap;
using game_test::shown;

// The game's scenes on a fresh engine with an in-memory store.
class SceneFixture : public ::testing::Test {
protected:
    void start(int scene, fh::EngineConfig config = {}) {
        registerGameScenes();
        engine_ = std::make_unique<fh::Engine>(config);
        engine_->startScene(scene);
    }
    void TearDown() override { engine_.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }
    // Runs frames until `seconds` of real time have passed (60 frames a second).
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    template <class T>
    T* find() const {
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Presses the shown, interactable control bound to `handler`, as a player would.
    void click(const std::string& handler) {
        fh::Button* b = fh::findButtonFor(handler);
        ASSERT_NE(b, nullptr) << "no usable control bound to " << handler;
        b->pointerDown();
        b->pointerUp();
        b->click();
    }
    bool clickable(const std::string& handler) const { return fh::findButtonFor(handler) != nullptr; }

    // From a fresh store to the shown bet panel of the main scene.
    void toBetPanel() {
        frames(1);
        click("GameManager.okbutton");
        click("inGameUiManager.privacybutton");
        click("inGameUiManager.MultiClick");
        click("inGameUiManager.play");
        frames(1);
    }

    inGameUiManager& menu() const { return *inGameUiManager::instance.get(); }
    bool panel(Panel p) const { return menu().panelShown(p); }

    std::unique_ptr<fh::Engine> engine_;
};

}  // namespace front_test
