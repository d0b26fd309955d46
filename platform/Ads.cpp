// The local advertising stand-in: a clock of its own, a queue of callbacks
// that tick() delivers, and the state of one full-screen ad and one banner.
#include "platform/Ads.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Recorder.h"

namespace fh {

namespace {

// Delays in seconds on the service's own clock, which tick() moves. In Slow mode kSlowStepSeconds
// replaces both of the others.
constexpr double kOkInitSeconds = 0.5;
constexpr double kOkLoadSeconds = 0.75;
constexpr double kSlowStepSeconds = 5.0;
constexpr const char* kFailMessage = "the test ad service is set to fail";

}  // namespace

const char* adErrorName(AdError e) {
    switch (e) {
        case AdError::NotInitialized: return "NotInitialized";
        case AdError::InternalError: return "InternalError";
        case AdError::InvalidArgument: return "InvalidArgument";
        case AdError::NoFill: return "NoFill";
        case AdError::Timeout: return "Timeout";
        case AdError::AlreadyShowing: return "AlreadyShowing";
        case AdError::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enum.
    return "Unknown";
}

AdService& AdService::get() {
    if (Engine::exists()) return Engine::current().ads();
    // Outside an engine nothing ever initialises, so every guarded ad is skipped.
    static LocalAdService offline(LocalAdService::Mode::Offline);
    return offline;
}

// Sits on the heap behind impl_, so queued callbacks can hold a reference to it; the queue is a
// member and dies with it.
struct LocalAdService::Impl {
    enum class InitState { None, Initialising, Done };

    Mode mode = Mode::Ok;
    bool inView = true;
    double now = 0;
    // Breaks ties between callbacks due at the same time and tells tick() which ones were queued
    // before it began.
    uint64_t nextSeq = 0;
    // Due callbacks by (time, order of request).
    std::map<std::pair<double, uint64_t>, std::function<void()>> queue;

    InitState init = InitState::None;
    std::vector<AdInitListener> initWaiters;
    // Units whose load has completed. Showing an ad does not remove its unit, so one load serves
    // repeated shows.
    std::set<std::string, std::less<>> loaded;

    // Empty means no ad is up. That is unambiguous because load() refuses an empty unit, so show()
    // never gets as far as storing one.
    std::string showing;
    AdShowListener showListener;

    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::string bannerLoaded;  // unit of the loaded banner, "" when none
    std::string bannerWanted;  // unit asked to be shown, "" after a hide
    bool bannerVisible = false;
    BannerShowListener bannerListener;

    int initRequests = 0;
    std::map<std::string, int, std::less<>> loadRequests, showRequests;

    // Nothing runs here, even with a delay of 0: the callback waits for a tick. A load asked for
    // at 2.0 in Ok mode is keyed 2.75.
    void at(double delay, std::function<void()> fn) { queue.emplace(std::make_pair(now + delay, nextSeq++), std::move(fn)); }

    double loadSeconds() const { return mode == Mode::Slow ? kSlowStepSeconds : kOkLoadSeconds; }
    double initSeconds() const { return mode == Mode::Slow ? kSlowStepSeconds : kOkInitSeconds; }

    void finishInit() {
        // Set before the waiters run, so a listener can call load() straight from onComplete.
        init = InitState::Done;
        auto waiters = std::move(initWaiters);
        initWaiters.clear();
        for (auto& w : waiters)
            if (w.onComplete) w.onComplete();
    }

    // Called both when a load completes and when a show is asked for, so whichever comes last
    // brings the banner up. onShown is copied out, leaving the listener whole for a later
    // onHidden.
    void showBannerIfReady() {
        if (bannerVisible || bannerWanted.empty() || bannerWanted != bannerLoaded) return;
        bannerVisible = true;
        if (auto shown = bannerListener.onShown) at(0, std::move(shown));
    }
};

LocalAdService::LocalAdService(Mode mode) : impl_(std::make_unique<Impl>()) { impl_->mode = mode; }

// Defined here because unique_ptr needs the complete Impl to delete it.
LocalAdService::~LocalAdService() = default;

void LocalAdService::initialize(std::string gameId, bool testMode, AdInitListener listener) {
    (void)testMode;  // the stand-in only ever serves test ads
    auto& m = *impl_;
    ++m.initRequests;
    if (gameId.empty()) {
        if (auto failed = listener.onFailed)
            m.at(0, [failed] { failed(AdError::InvalidArgument, "the game id is empty"); });
        return;
    }
    // Calls made while initialising share the one pending answer; calls made afterwards get
    // onComplete at the next tick. Failing mode still initialises, and only its loads and shows
    // fail.
    switch (m.init) {
        case Impl::InitState::Done:
            if (auto done = listener.onComplete) m.at(0, std::move(done));
            return;
        case Impl::InitState::Initialising:
            m.initWaiters.push_back(std::move(listener));
            return;
        // The state stays None and the listener is dropped, so after setMode() a new initialize()
        // can still succeed.
        case Impl::InitState::None:
            // Offline: the request goes out and nothing ever answers.
            if (m.mode == Mode::Offline) return;
            m.init = Impl::InitState::Initialising;
            m.initWaiters.push_back(std::move(listener));
            m.at(m.initSeconds(), [&m] { m.finishInit(); });
            return;
    }
}

bool LocalAdService::isInitialized() const { return impl_->init == Impl::InitState::Done; }

// The mode is read when the request is made, so a later setMode() does not change its outcome or
// delay. The queued closures copy the unit and callback because the parameters are gone by the
// time they run.
void LocalAdService::load(std::string unit, AdLoadListener listener) {
    auto& m = *impl_;
    ++m.loadRequests[unit];
    auto fail = [&m, &unit, &listener](double delay, AdError e, std::string message) {
        if (auto failed = listener.onFailedToLoad)
            m.at(delay, [failed, unit, e, message] { failed(unit, e, message); });
    };
    if (m.init != Impl::InitState::Done) return fail(0, AdError::NotInitialized, "the ad service is not initialized");
    if (unit.empty()) return fail(0, AdError::InvalidArgument, "the ad unit is empty");
    if (m.mode == Mode::Failing) return fail(m.loadSeconds(), AdError::InternalError, kFailMessage);
    m.at(m.loadSeconds(), [&m, unit, loaded = listener.onLoaded] {
        m.loaded.insert(unit);
        if (loaded) loaded(unit);
    });
}

// The first failed check decides the error: in Failing mode a unit that was never loaded reports
// InternalError, not NoFill. Each refusal reaches onFailure through the queue, not during this
// call.
void LocalAdService::show(std::string unit, AdShowListener listener) {
    auto& m = *impl_;
    ++m.showRequests[unit];
    auto fail = [&m, &unit, &listener](AdError e, std::string message) {
        if (auto failed = listener.onFailure) m.at(0, [failed, unit, e, message] { failed(unit, e, message); });
    };
    if (m.init != Impl::InitState::Done) return fail(AdError::NotInitialized, "the ad service is not initialized");
    if (!m.showing.empty()) return fail(AdError::AlreadyShowing, "an ad is already showing");
    if (!m.inView) return fail(AdError::InternalError, "the app is not in view");
    if (m.mode == Mode::Failing) return fail(AdError::InternalError, kFailMessage);
    if (m.loaded.find(unit) == m.loaded.end()) return fail(AdError::NoFill, "no ad has been loaded for this unit");
    // The ad covers the screen from now on; the game hears of it at the next tick.
    m.showing = unit;
    m.showListener = std::move(listener);
    if (auto start = m.showListener.onStart) m.at(0, [start, unit] { start(unit); });
}

void LocalAdService::setBannerPosition(BannerPosition p) { impl_->bannerPosition = p; }

void LocalAdService::setInView(bool inView) {
    // Only changes are recorded, so repeating the same value adds no replay event. Leaving view
    // blocks new ads but does not end one already showing.
    if (impl_->inView != inView) Recorder::flag(ReplayEventKind::InView, inView ? 1 : 0);
    impl_->inView = inView;
}

void LocalAdService::loadBanner(std::string unit, BannerLoadListener listener) {
    auto& m = *impl_;
    ++m.loadRequests[unit];
    auto fail = [&m, &listener](double delay, std::string message) {
        if (auto error = listener.onError) m.at(delay, [error, message] { error(message); });
    };
    if (m.init != Impl::InitState::Done) return fail(0, "the ad service is not initialized");
    if (unit.empty()) return fail(0, "the banner unit is empty");
    if (m.mode == Mode::Failing) return fail(m.loadSeconds(), kFailMessage);
    m.at(m.loadSeconds(), [&m, unit, loaded = listener.onLoaded] {
        m.bannerLoaded = unit;
        if (loaded) loaded();
        m.showBannerIfReady();
    });
}

void LocalAdService::showBanner(std::string unit, BannerShowListener listener) {
    auto& m = *impl_;
    ++m.showRequests[unit];
    // Before initialisation the request is counted but not remembered, and the listener hears
    // nothing.
    if (m.init != Impl::InitState::Done) return;
    // Switching to another unit takes the old banner down without calling its onHidden.
    if (m.bannerVisible && m.bannerLoaded != unit) m.bannerVisible = false;
    // A banner asked for before its load completes appears once it has loaded.
    m.bannerWanted = unit;
    m.bannerListener = std::move(listener);
    m.showBannerIfReady();
}

void LocalAdService::hideBanner(bool destroy) {
    auto& m = *impl_;
    // Forgetting the wanted unit keeps a load still in the queue from bringing the banner up
    // later.
    m.bannerWanted.clear();
    if (m.bannerVisible) {
        m.bannerVisible = false;
        if (auto hidden = m.bannerListener.onHidden) m.at(0, std::move(hidden));
    }
    // Without destroy the banner stays loaded, so the next showBanner() for that unit shows it at
    // once.
    if (destroy) m.bannerLoaded.clear();
}

LocalAdService::Mode LocalAdService::mode() const { return impl_->mode; }

void LocalAdService::setMode(Mode m) { impl_->mode = m; }

void LocalAdService::tick(float realSeconds) {
    auto& m = *impl_;
    // A zero or negative step leaves the clock alone, but callbacks already due are still
    // delivered.
    if (realSeconds > 0) m.now += realSeconds;
    // Callbacks queued by the callbacks below wait for the next tick.
    const uint64_t limit = m.nextSeq;
    while (!m.queue.empty()) {
        auto it = m.queue.begin();
        // With nextSeq at 7 on entry, callbacks 0 to 6 may run and one numbered 7 stops the loop.
        // Stopping there skips no older due callback: a new one is keyed at the current time or
        // later, and ties sort by number.
        if (it->first.first > m.now || it->first.second >= limit) break;
        auto fn = std::move(it->second);
        // Erased before the call, since the callback may itself add to the queue.
        m.queue.erase(it);
        fn();
    }
}

const std::string& LocalAdService::showing() const { return impl_->showing; }

// Does nothing, and records nothing, when no ad is up. The ad is gone at once, while onComplete
// waits for a tick and may then show another. onStart was queued earlier, so it still arrives
// first.
void LocalAdService::finishShowing(bool watched) {
    auto& m = *impl_;
    if (m.showing.empty()) return;
    Recorder::flag(ReplayEventKind::AdEnd, watched ? 1 : 0);
    std::string unit = std::exchange(m.showing, std::string());
    auto listener = std::exchange(m.showListener, AdShowListener{});
    auto state = watched ? AdShowCompletion::Completed : AdShowCompletion::Skipped;
    if (auto complete = listener.onComplete) m.at(0, [complete, unit, state] { complete(unit, state); });
}

bool LocalAdService::bannerVisible() const { return impl_->bannerVisible; }

BannerPosition LocalAdService::bannerPosition() const { return impl_->bannerPosition; }

// The loaded unit, whether or not it is visible.
const std::string& LocalAdService::bannerUnit() const { return impl_->bannerLoaded; }

int LocalAdService::initRequests() const { return impl_->initRequests; }

// Counts refused requests too, and banner loads along with full-screen ones. Using find keeps a
// query from adding an entry for an unknown unit.
int LocalAdService::loadRequests(std::string_view unit) const {
    auto it = impl_->loadRequests.find(unit);
    return it == impl_->loadRequests.end() ? 0 : it->second;
}

int LocalAdService::showRequests(std::string_view unit) const {
    auto it = impl_->showRequests.find(unit);
    return it == impl_->showRequests.end() ? 0 : it->second;
}

// Matches the whole name, case included; on failure out keeps its value.
bool parseAdMode(std::string_view s, LocalAdService::Mode& out) {
    using Mode = LocalAdService::Mode;
    static constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"ok", Mode::Ok}, {"slow", Mode::Slow}, {"failing", Mode::Failing}, {"offline", Mode::Offline}};
    for (auto& [name, mode] : kModes) {
        if (s == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

}  // namespace fh
