// The local analytics stand-in: the dependency check runs on a thread of its
// own, as the real SDK's does.
#include "platform/Analytics.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Engine.h"

namespace fh {

const char* dependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::get() {
    if (Engine::exists()) return Engine::current().analytics();
    static LocalAnalyticsService detached;
    return detached;
}

struct LocalAnalyticsService::Impl {
    std::atomic<bool> collection{false};
    // Never reassigned, so handing out copies from any thread is safe.
    const std::shared_ptr<AnalyticsApp> app = std::make_shared<AnalyticsApp>();
    std::mutex mutex;
    std::vector<std::thread> checks;

    void joinAll() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex);
            running.swap(checks);
        }
        for (auto& t : running)
            if (t.joinable()) t.join();
    }
};

LocalAnalyticsService::LocalAnalyticsService() : impl_(std::make_unique<Impl>()) {}

LocalAnalyticsService::~LocalAnalyticsService() { impl_->joinAll(); }

void LocalAnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The settings are read here, on the caller's thread; the check sees only its copies.
    const DependencyStatus result = status;
    const auto delay = std::chrono::duration<float>(delaySeconds > 0 ? delaySeconds : 0);
    std::thread check([result, delay, done = std::move(done)] {
        std::this_thread::sleep_for(delay);
        if (done) done(result);
    });
    std::lock_guard lock(impl_->mutex);
    impl_->checks.push_back(std::move(check));
}

std::shared_ptr<AnalyticsApp> LocalAnalyticsService::defaultInstance() { return impl_->app; }

void LocalAnalyticsService::setAnalyticsCollectionEnabled(bool on) { impl_->collection = on; }

bool LocalAnalyticsService::collectionEnabled() const { return impl_->collection; }

void LocalAnalyticsService::join() { impl_->joinAll(); }

}  // namespace fh
