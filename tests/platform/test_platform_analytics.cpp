// The local analytics stand-in: its check completes on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Analytics.h"
#include "platform/Engine.h"

namespace {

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
        std::atomic<fh::DependencyStatus> got{fh::DependencyStatus::UnavailableInvalid};
        const auto caller = std::this_thread::get_id();
        sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus s) {
            otherThread = std::this_thread::get_id() != caller;
            got = s;
            if (s == fh::DependencyStatus::Available) sdk.setAnalyticsCollectionEnabled(true);
            ++calls;
        });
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
        fh::LocalAnalyticsService sdk;
        sdk.delaySeconds = 0.05f;
        for (int i = 0; i < 3; ++i) sdk.checkAndFixDependenciesAsync([&](fh::DependencyStatus) { ++calls; });
    }
    EXPECT_EQ(calls, 3);
}

TEST(LocalAnalytics, TheDefaultAppIsOneHandleAndGetIsTheEnginesService) {
    fh::Engine engine;
    auto& sdk = fh::AnalyticsService::get();
    EXPECT_EQ(&sdk, &engine.analytics());
    auto app = sdk.defaultInstance();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "[DEFAULT]");
    EXPECT_EQ(app, sdk.defaultInstance());
    EXPECT_FALSE(sdk.collectionEnabled());
}

}  // namespace
