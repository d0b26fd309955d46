// The local analytics stand-in: the dependency check runs on a thread of its
// own, as the real SDK's does (on the game thread, later, where there are none).
#include "platform/Analytics.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Chosen when compiling for the web without pthreads. Everything below that would start a thread
// keeps the continuation as a plain callable instead, and `<thread>` is not even included.
#define FH_ANALYTICS_THREADS 0
#else
#define FH_ANALYTICS_THREADS 1
#include <thread>
#endif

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
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new status is left out.
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::get() {
    if (Engine::exists()) return Engine::current().analytics();
    // Built on the first call made with no Engine and shared by later such calls. Being static, it
    // joins its leftover checks at program exit.
    static LocalAnalyticsService detached;
    return detached;
}

namespace {

// Holds a paced check until the driver lets it answer.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    // The flag changes under the mutex, so a waiter cannot test it, miss the notification and then
    // sleep for good.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    // The predicate covers spurious wakeups and a release() that came before the wait, in which
    // case this returns at once.
    void await() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

}  // namespace

struct LocalAnalyticsService::Impl {
    struct Check {
#if FH_ANALYTICS_THREADS
        std::thread thread;
#else
        std::function<void()> answer;  // the continuation with its status
        int askedInFrame = 0;
#endif
        // Held by the check's thread too, so the gate stays alive until both sides are done with
        // it. Null marks an unpaced check.
        std::shared_ptr<Gate> gate;  // paced checks only
        // Engine unscaled time, in seconds, from which the check may answer. With threads it is
        // set for paced checks only, as the others time themselves by sleeping.
        double due = 0;
    };

    std::atomic<bool> collection{false};
    // Never reassigned, so handing out copies from any thread is safe.
    const std::shared_ptr<AnalyticsApp> app = std::make_shared<AnalyticsApp>();
    bool paced = false;
    std::mutex mutex;
    std::vector<Check> checks;

    // Lets go and joins the checks that `pick` chooses.
    template <class Pick>
    void finish(Pick pick) {
        // Chosen checks are moved out under the lock but joined or answered after it is dropped. A
        // continuation that asks for another check takes the same mutex, so joining while holding
        // it would deadlock.
        std::vector<Check> chosen;
        {
            std::lock_guard lock(mutex);
            for (size_t i = 0; i < checks.size();) {
                if (pick(checks[i])) {
                    chosen.push_back(std::move(checks[i]));
                    // The next check slides into slot `i`, so the index stays put. Erasing in
                    // place also keeps the order in which the checks were asked for.
                    checks.erase(checks.begin() + std::ptrdiff_t(i));
                } else {
                    ++i;
                }
            }
        }
        for (auto& c : chosen) {
            // The gate has to open before the join, or the join would wait for ever. Each paced
            // check is joined before the next gate opens, so their continuations run one at a
            // time, in order.
            if (c.gate) c.gate->release();
#if FH_ANALYTICS_THREADS
            if (c.thread.joinable()) c.thread.join();
#else
            if (c.answer) c.answer();
#endif
        }
    }
    void joinAll() {
        finish([](const Check&) { return true; });
    }
};

LocalAnalyticsService::LocalAnalyticsService() : impl_(std::make_unique<Impl>()) {}

// Must run before `impl_` goes: destroying a std::thread that is still joinable terminates the
// program.
LocalAnalyticsService::~LocalAnalyticsService() { impl_->joinAll(); }

void LocalAnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The settings are read here, on the caller's thread; the check sees only its copies.
    const DependencyStatus result = status;
    Impl::Check check;
    const double now = Engine::exists() ? Engine::current().timeState().unscaledTime : 0;
#if !FH_ANALYTICS_THREADS
    check.answer = [result, done = std::move(done)] {
        if (done) done(result);
    };
    // Remembered so that tick() can hold the answer back to a later frame, even with a delay of 0.
    check.askedInFrame = Engine::exists() ? Engine::current().timeState().frameCount : 0;
    if (impl_->paced) check.gate = std::make_shared<Gate>();
    check.due = now + double(impl_->paced ? std::max(0.0f, pacedDelaySeconds) : std::max(0.0f, delaySeconds));
#else
    if (impl_->paced) {
        check.gate = std::make_shared<Gate>();
        // Asked at 2 s with a paced delay of 5, the check is due at 7 s. A negative delay counts
        // as 0, making it due at once.
        check.due = now + double(pacedDelaySeconds > 0 ? pacedDelaySeconds : 0);
        check.thread = std::thread([result, gate = check.gate, done = std::move(done)] {
            gate->await();
            if (done) done(result);
        });
    } else {
        const auto delay = std::chrono::duration<float>(delaySeconds > 0 ? delaySeconds : 0);
        check.thread = std::thread([result, delay, done = std::move(done)] {
            std::this_thread::sleep_for(delay);
            if (done) done(result);
        });
    }
#endif
    std::lock_guard lock(impl_->mutex);
    // The thread may already have finished by now. Its entry stays here, still joinable, until a
    // finish() picks it.
    impl_->checks.push_back(std::move(check));
}

std::shared_ptr<AnalyticsApp> LocalAnalyticsService::defaultInstance() { return impl_->app; }

void LocalAnalyticsService::setAnalyticsCollectionEnabled(bool on) { impl_->collection = on; }

bool LocalAnalyticsService::collectionEnabled() const { return impl_->collection; }

void LocalAnalyticsService::join() { impl_->joinAll(); }

void LocalAnalyticsService::tick(double now) {
#if FH_ANALYTICS_THREADS
    (void)now;
#else
    const int frame = Engine::exists() ? Engine::current().timeState().frameCount : 0;
    impl_->finish([now, frame](const Impl::Check& c) {
        // Asked in frame 10 with no delay, a check answers in frame 11 at the earliest. Gated
        // checks are left to finishDue() and join().
        return !c.gate && c.askedInFrame < frame && c.due <= now + 1e-6;
    });
#endif
}

void LocalAnalyticsService::setPaced(bool on) { impl_->paced = on; }

void LocalAnalyticsService::finishDue(double now) {
    // Frame times add up in binary: a due time of 5 s is reached by 300 frames of 1/60 s.
    impl_->finish([now](const Impl::Check& c) { return !c.gate || c.due <= now + 1e-6; });
}

void LocalAnalyticsService::setMode(Mode m) {
    // Affects only checks asked for afterwards, since each one copies the status and its delay
    // when it starts.
    status = m == Mode::Failing ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
    delaySeconds = m == Mode::Slow ? 5.0f : 0.05f;
    pacedDelaySeconds = m == Mode::Slow ? 5.0f : 0;
}

// Matches whole words, case included: "slow" is accepted, "Slow" is not. On false, `out` keeps its
// old value.
bool parseAnalyticsMode(std::string_view s, LocalAnalyticsService::Mode& out) {
    using Mode = LocalAnalyticsService::Mode;
    static constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"ok", Mode::Ok}, {"failing", Mode::Failing}, {"slow", Mode::Slow}};
    for (auto& [name, mode] : kModes) {
        if (s == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

}  // namespace fh
