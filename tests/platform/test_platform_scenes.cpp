// Background scene loading.
#include <gtest/gtest.h>

#include "core_probe.h"
#include "platform/Log.h"
#include "tests/TestSupport.h"

using namespace fh;

namespace {

// Checks two rules of scene changes. A background load with activation held back climbs for three
// frames, stops at 0.9 with the old scene still active, and finishes one frame after it is
// released. A request for a scene nobody registered costs an error line and nothing else.
TEST(SceneLoading, BackgroundLoadHoldsAtExactlyNineTenthsUntilReleased) {
    registerScene(110, "Loader", [](SceneBuilder& b) { b.create("LoadingScreen"); });
    registerScene(111, "Practice", [](SceneBuilder& b) { b.create("Range"); });
    Engine engine;
    engine.startScene(110);
    auto load = SceneManager::loadAsync(111);
    load->allowActivation = false;
    float last = load->progress();
    for (int i = 0; i < 3; ++i) {
        engine.frame();
        EXPECT_GT(load->progress(), last);
        last = load->progress();
    }
    for (int i = 0; i < 30; ++i) {
        engine.frame();
        EXPECT_EQ(load->progress(), 0.9f);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(SceneManager::activeIndex(), 110);
    }
    load->allowActivation = true;
    engine.frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(SceneManager::activeIndex(), 111);
    // Stops the test here if the new scene has no root, since the next line indexes the first one.
    ASSERT_EQ(engine.world().roots().size(), 1u);
    EXPECT_EQ(engine.world().roots()[0]->name, "Range");
}

TEST(SceneLoading, UnknownSceneIsLoggedAndIgnored) {
    registerScene(112, "Only", [](SceneBuilder& b) { b.create("X"); });
    test_support::LogTap log;
    Engine engine;
    engine.startScene(112);
    SceneManager::load(999);
    SceneManager::load("Nowhere");
    engine.frame();
    // One error for the unknown index and one for the unknown name.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_EQ(SceneManager::activeIndex(), 112);
}

}  // namespace
