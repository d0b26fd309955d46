// The local analytics stand-in: its check completes on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Analytics.h"
#include "platform/Engine.h"

namespace {

// Covers the two ways a check is answered: unpaced, after delaySeconds, and paced, held until
// finishDue() is given a late enough time. The callbacks may run on another thread, so what they
// write is atomic, and the tests judge the final count only after join(), finishDue() or the
// service's destructor has returned. The last test makes no check and looks at the service a
// running Engine provides.
TEST(LocalAnalytics, TheCheckReportsItsStatusOnAnotherThread) {
    const fh::DependencyStatus statuses[] = {fh::DependencyStatus::Available, fh::DependencyStatus::UnavailableMissing,
                                             fh::DependencyStatus::UnavailableOther};
    for (auto expected : statuses) {
        SCOPED_TRACE(fh::dependencyStatusName(expected));
        fh::LocalAnalyticsService sdk;
        sdk.status = expected;
        sdk.delaySeconds = 0.01f;
        std::atomic<int> calls{0};
        std::atomic<bool> otherThread{false};
        // Starts at a status that is not in the list, so a callback that never ran cannot pass for
        // a right answer.
        std::atomic<fh::DependencyStatus> got{fh::DependencyStatus::UnavailableInvalid};
        const auto caller = std::this_thread::get_id();
        sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus s) {
            otherThread = std::this_thread::get_id() != caller;
            got = s;
            if (s == fh::DependencyStatus::Available) sdk.setAnalyticsCollectionEnabled(true);
            ++calls;
        });
        // The callback holds references to this round's locals, so it must be over before they are
        // read or go out of scope.
        sdk.join();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(otherThread);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(sdk.collectionEnabled(), expected == fh::DependencyStatus::Available);
    }
}

TEST(LocalAnalytics, DestroyingTheServiceWaitsForRunningChecks) {
    std::atomic<int> calls{0};
    {
        // Declared after the counter and in an inner scope, so the destructor runs while the
        // counter still exists. With no join(), only that destructor can wait for the three
        // delayed callbacks.
        fh::LocalAnalyticsService sdk;
        sdk.delaySeconds = 0.05f;
        for (int i = 0; i < 3; ++i) sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus) { ++calls; });
    }
    EXPECT_EQ(calls, 3);
}

// Paced, a check answers when the run's clock says so, not the wall clock's.
TEST(LocalAnalytics, APacedCheckAnswersOnceItsTimeHasComeAndNotBefore) {
    struct Case {
        fh::LocalAnalyticsService::Mode mode;
        // A negative value skips the early try, for modes already due at 0.
        double notYet;  // finishDue() times after the request at 0
        double due;
        fh::DependencyStatus status;
    };
    const Case cases[] = {
        {fh::LocalAnalyticsService::Mode::Ok, -1, 0, fh::DependencyStatus::Available},
        {fh::LocalAnalyticsService::Mode::Failing, -1, 0, fh::DependencyStatus::UnavailableMissing},
        {fh::LocalAnalyticsService::Mode::Slow, 4.99, 5, fh::DependencyStatus::Available},
    };
    for (const Case& c : cases) {
        fh::LocalAnalyticsService sdk;
        sdk.setMode(c.mode);
        sdk.setPaced(true);
        std::atomic<int> calls{0};
        std::atomic<fh::DependencyStatus> got{fh::DependencyStatus::UnavailableInvalid};
        sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus s) {
            got = s;
            ++calls;
        });
        if (c.notYet >= 0) {
            sdk.finishDue(c.notYet);
            // Gives a check released too early, at 4.99 instead of 5, time to show itself in the
            // count.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(calls, 0);
        }
        sdk.finishDue(c.due);
        // Read with no wait, so finishDue() must return only after the callback has run.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, c.status);
    }
    // A check still held when the service goes is let go, not waited for forever.
    std::atomic<int> calls{0};
    {
        fh::LocalAnalyticsService sdk;
        sdk.setMode(fh::LocalAnalyticsService::Mode::Slow);
        sdk.setPaced(true);
        // finishDue() is not called here, so the destructor must release the check, and its
        // callback still runs once.
        sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus) { ++calls; });
    }
    EXPECT_EQ(calls, 1);
}

TEST(LocalAnalytics, TheDefaultAppIsOneHandleAndGetIsTheEnginesService) {
    fh::Engine engine;
    auto& sdk = fh::AnalyticsService::get();
    EXPECT_EQ(&sdk, &engine.analytics());
    auto app = sdk.defaultInstance();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "[DEFAULT]");
    // Compares the handles themselves, so a second app of the same name would fail.
    EXPECT_EQ(app, sdk.defaultInstance());
    EXPECT_FALSE(sdk.collectionEnabled());
}

}  // namespace
