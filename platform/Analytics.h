// The analytics SDK as the game sees it, and its local stand-in.
//
// The dependency check completes on another thread, as the real SDK's does;
// the continuation runs there. The stand-in's `available` setting decides the
// status it reports, and `delaySeconds` how long the check takes.
//
// Each check is a thread of its own that sleeps `delaySeconds` and then calls
// `done` there; `status` and `delaySeconds` are read when the check is asked
// for. defaultInstance(), setAnalyticsCollectionEnabled() and
// collectionEnabled() may be called from any thread. join() and the
// destructor wait for every check still running, so a continuation never
// outlives the service.
//
// Paced (the script driver's runs): a check does not watch the wall clock. It
// waits until finishDue() is called with a time `pacedDelaySeconds` or more
// after the engine's unscaled time when it was asked, then calls `done` on
// its thread and is joined there, so the answer lands in the same frame on
// every run.
//
// Where there are no threads (the web build: a page has no shared memory
// without special headers), a check is kept instead and answers on the game
// thread: through tick(), which the engine calls once a frame, in the first
// frame after the one it was asked in once `delaySeconds` of real time have
// passed; paced, through finishDue() as above; join() answers every kept check
// at once.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fh {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailableOther };
const char* dependencyStatusName(DependencyStatus s);

// The SDK's default application handle.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Calls `done` on another thread once the check has finished.
    virtual void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual std::shared_ptr<AnalyticsApp> defaultInstance() = 0;
    virtual void setAnalyticsCollectionEnabled(bool on) = 0;
    virtual bool collectionEnabled() const = 0;

    static AnalyticsService& get();
};

class LocalAnalyticsService : public AnalyticsService {
public:
    LocalAnalyticsService();
    ~LocalAnalyticsService() override;  // joins a check still running
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    std::shared_ptr<AnalyticsApp> defaultInstance() override;
    void setAnalyticsCollectionEnabled(bool on) override;
    bool collectionEnabled() const override;

    // What --analytics chooses: ok (available at once), failing (the
    // dependencies are missing) or slow (available after 5 s).
    enum class Mode { Ok, Failing, Slow };
    void setMode(Mode m);

    DependencyStatus status = DependencyStatus::Available;
    float delaySeconds = 0.05f;
    float pacedDelaySeconds = 0;
    // Waits for every running check to finish (tests, shutdown); paced checks
    // are let go first.
    void join();

    // Once a frame, after the frame's steps, with the engine's unscaled time:
    // answers the kept checks that are due where there are no threads
    // (nothing otherwise, and nothing for paced checks).
    void tick(double now);

    void setPaced(bool on);
    // Paced: lets the checks asked for at `now - pacedDelaySeconds` or earlier
    // answer, and waits for them.
    void finishDue(double now);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool parseAnalyticsMode(std::string_view s, LocalAnalyticsService::Mode& out);

}  // namespace fh
