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
#include "tests/TestSupport.h"

namespace practice_test {

using test_support::callOp;
using test_support::LogTap;

constexpr int kEmptyScene = 9;

class EngineFixture : public test_support::EngineTest {
protected:
    // An empty scene: the test builds what it needs with fh::createObject.
    void startEmpty(fh::EngineConfig config = {}) {
        fh::registerScene(kEmptyScene, "Empty", [](fh::SceneBuilder& b) { b.create("Ground"); });
        startEngine(kEmptyScene, config);
    }
};

}  // namespace practice_test
