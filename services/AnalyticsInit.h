// Switches on the analytics SDK when its scene starts: asks the SDK to check
// its dependencies and, once they are available, takes the default app handle
// and enables automatic collection. The game records no events of its own.
//
// The check completes on another thread. That thread touches only `app`
// (behind a mutex), the SDK and a small hand-back slot; the log line of the
// outcome is written on the game thread, in the next update().
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/Analytics.h"
#include "platform/Component.h"

class AnalyticsInit : public fh::Component {
    FH_COMPONENT(AnalyticsInit)
public:
    void start() override;
    void update() override;

    // The SDK's default application handle; empty until the SDK is ready.
    std::shared_ptr<fh::AnalyticsApp> getApp() const;
    bool ready() const { return static_cast<bool>(getApp()); }

private:
    // What the check's thread and the game thread share; the check's
    // continuation holds it, so it outlives this component if need be.
    struct Shared {
        mutable std::mutex mutex;
        std::shared_ptr<fh::AnalyticsApp> app;
        std::optional<fh::DependencyStatus> outcome;  // waiting for the game thread's log line
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    bool logged_ = false;
};
