// Shared helpers of the practice and ads tests: an engine with an in-memory
// store on an empty scene or on the game's scenes, frames stepped by hand,
// operations called by name and a log tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "tests/game/GameTestSupport.h"

namespace practice_test {

using game_test::callOp;
using game_test::LogTap;

constexpr int kEmptyScene = 9;

class EngineFixture : public ::testing::Test {
protected:
    // An empty scene: the test builds what it needs with fh::createObject.
    void startEmpty(fh::EngineConfig config = {}) {
        fh::registerScene(kEmptyScene, "Empty", [](fh::SceneBuilder& b) { b.create("Ground"); });
        engine_ = std::make_unique<fh::Engine>(config);
        engine_->startScene(kEmptyScene);
    }
    void TearDown() override { engine_.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }

    template <class T>
    T* find() const {
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    size_t count() const {
        return engine_->world().componentsOfClass(T::kClassName).size();
    }

    std::unique_ptr<fh::Engine> engine_;
};

}  // namespace practice_test
