// The analytics start-up: the dependency check completes on another thread.
// This test also runs under ThreadSanitizer (target analytics_tsan_tests).
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/AnalyticsInit.h"
#include "tests/game/test_practice_support.h"

namespace {

using practice_test::EngineFixture;
using practice_test::LogTap;

class AnalyticsTest : public EngineFixture {};

TEST_F(AnalyticsTest, EnablesCollectionOrLogsTheMissingDependencies) {
    struct Case {
        fh::DependencyStatus status;
        bool ready;
        const char* line;
        fh::LogLevel level;
    };
    const Case cases[] = {
        {fh::DependencyStatus::Available, true, "Analytics is ready", fh::LogLevel::Info},
        {fh::DependencyStatus::UnavailableMissing, false, "Could not resolve all analytics dependencies: ",
         fh::LogLevel::Error},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(fh::dependencyStatusName(k.status));
        LogTap log;
        startEmpty();
        engine_->analytics().status = k.status;
        engine_->analytics().delaySeconds = 0.01f;
        auto& init = fh::createObject("AnalyticsInit").addComponent<AnalyticsInit>();
        EXPECT_FALSE(init.ready());
        frames(1);  // the check starts just before the first frame
        engine_->analytics().join();
        frames(1);  // the outcome is logged on the game thread
        EXPECT_EQ(init.ready(), k.ready);
        EXPECT_EQ(engine_->analytics().collectionEnabled(), k.ready);
        ASSERT_EQ(log.countStartingWith(k.line), 1);
        std::string expected = k.line;
        if (!k.ready) expected += fh::dependencyStatusName(k.status);
        EXPECT_EQ(log.count(expected), 1);
        frames(5);
        EXPECT_EQ(log.countStartingWith(k.line), 1);  // once, no retry
        engine_.reset();
    }
}

// The check may finish while the game thread reads the handle, and after the
// component is gone; neither is a race.
TEST_F(AnalyticsTest, CompletionRacesNothing) {
    startEmpty();
    engine_->analytics().delaySeconds = 0.0f;
    auto& init = fh::createObject("AnalyticsInit").addComponent<AnalyticsInit>();
    frames(1);
    // Frames keep reading the handle while the check may be writing it.
    for (int i = 0; i < 200 && !init.ready(); ++i) frames(1);
    engine_->analytics().join();
    EXPECT_TRUE(init.ready());

    auto& gone = fh::createObject("AnalyticsInit").addComponent<AnalyticsInit>();
    engine_->analytics().delaySeconds = 0.02f;
    frames(1);
    fh::destroy(&gone.gameObject());
    frames(1);
    engine_->analytics().join();
    frames(1);
    EXPECT_TRUE(engine_->analytics().collectionEnabled());
}

}  // namespace
