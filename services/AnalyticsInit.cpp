#include "services/AnalyticsInit.h"

#include <string>

#include "platform/Log.h"

void AnalyticsInit::start() {
    // The continuation runs on the check's own thread: it holds the shared
    // slot (not this component) and the service, which joins its checks
    // before it goes.
    fh::AnalyticsService& sdk = fh::AnalyticsService::get();
    std::shared_ptr<Shared> shared = shared_;
    sdk.checkAndFixDependenciesAsync([shared, &sdk](fh::DependencyStatus status) {
        if (status == fh::DependencyStatus::Available) {
            std::shared_ptr<fh::AnalyticsApp> handle = sdk.defaultInstance();
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->app = std::move(handle);
            }
            sdk.setAnalyticsCollectionEnabled(true);
        }
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->outcome = status;
    });
}

// The log is not safe to write from the check's thread: the outcome is
// written here, on the game thread, in the first frame after it arrived.
void AnalyticsInit::update() {
    if (logged_) return;
    std::optional<fh::DependencyStatus> outcome;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        outcome = shared_->outcome;
    }
    if (!outcome) return;
    logged_ = true;
    if (*outcome == fh::DependencyStatus::Available)
        fh::Log::info("Analytics is ready");
    else
        fh::Log::error(std::string("Could not resolve all analytics dependencies: ") +
                       fh::dependencyStatusName(*outcome));
}

std::shared_ptr<fh::AnalyticsApp> AnalyticsInit::getApp() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->app;
}
