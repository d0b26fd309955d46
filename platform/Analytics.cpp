#include "platform/Analytics.h"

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

AnalyticsService& AnalyticsService::get() { return Engine::current().analytics(); }

struct LocalAnalyticsService::Impl {
    std::atomic<bool> collection{false};
    std::shared_ptr<AnalyticsApp> app = std::make_shared<AnalyticsApp>();
};

LocalAnalyticsService::LocalAnalyticsService() : impl_(std::make_unique<Impl>()) {}
LocalAnalyticsService::~LocalAnalyticsService() = default;
void LocalAnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (done) done(status);
}
std::shared_ptr<AnalyticsApp> LocalAnalyticsService::defaultInstance() { return impl_->app; }
void LocalAnalyticsService::setAnalyticsCollectionEnabled(bool on) { impl_->collection = on; }
bool LocalAnalyticsService::collectionEnabled() const { return impl_->collection; }
void LocalAnalyticsService::join() {}

}  // namespace fh
