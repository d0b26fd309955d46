// The advertising SDK as the game sees it, and its local stand-in.
//
// The stand-in behaves like a real SDK: initialisation and loads complete
// asynchronously (their callbacks arrive on the game thread in a later frame,
// timed in real, unscaled seconds), a shown interstitial or rewarded ad covers
// the screen until it is watched to the end or skipped, and the banner sits at
// its position. Its Mode makes it slow, failing or offline.
//
// The stand-in in detail (its clock advances only in tick(), which the engine
// calls every frame with unscaled seconds):
// - Every callback is delivered inside tick(), never inside the request; one
//   queued by a callback waits for the next tick. Each request gets exactly one
//   answer, in the order the requests were made.
// - Ok: initialisation completes 0.5 s after the first request (requests made
//   meanwhile are answered together), a later initialize() is answered at the
//   next tick; loads complete after 0.75 s. Slow: the same with 5 s steps.
//   Failing: initialisation succeeds; loads fail after the load time and shows
//   at once (InternalError), banner loads report an error. Offline: initialize()
//   is never answered.
// - Before initialisation, loads and shows fail with NotInitialized (a banner
//   load reports an error, a banner show does nothing). An empty game id fails
//   initialisation with InvalidArgument, an empty unit a load.
// - show() needs a unit whose load has completed (else NoFill); a loaded unit
//   stays loaded after shows. The ad covers the screen (showing()) from the
//   show() call until finishShowing(); onStart and onComplete follow at the
//   next tick. A show while another ad covers the screen fails with
//   AlreadyShowing. onClick is never called.
// - showBanner() shows the loaded banner of that unit at once, or as soon as
//   its load completes; hideBanner() hides it (onHidden) and, with destroy,
//   unloads it. onShown comes once per hidden-to-visible change.
// - Listeners are called as long as the service lives, so a requester that may
//   be destroyed first must capture a weak reference (Ref), not `this`.
// - setMode() applies to later requests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fh {

enum class AdError { NotInitialized, InternalError, InvalidArgument, NoFill, Timeout, AlreadyShowing, Unknown };
const char* adErrorName(AdError e);

enum class AdShowCompletion { Skipped, Completed, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

struct AdInitListener {
    std::function<void()> onComplete;
    std::function<void(AdError, std::string message)> onFailed;
};
struct AdLoadListener {
    std::function<void(std::string unit)> onLoaded;
    std::function<void(std::string unit, AdError, std::string message)> onFailedToLoad;
};
struct AdShowListener {
    std::function<void(std::string unit, AdError, std::string message)> onFailure;
    std::function<void(std::string unit)> onStart;
    std::function<void(std::string unit)> onClick;
    std::function<void(std::string unit, AdShowCompletion)> onComplete;
};
struct BannerLoadListener {
    std::function<void()> onLoaded;
    std::function<void(std::string message)> onError;
};
struct BannerShowListener {
    std::function<void()> onClicked;
    std::function<void()> onHidden;
    std::function<void()> onShown;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(std::string gameId, bool testMode, AdInitListener listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(std::string unit, AdLoadListener listener) = 0;
    virtual void show(std::string unit, AdShowListener listener) = 0;
    virtual void setBannerPosition(BannerPosition p) = 0;
    virtual void loadBanner(std::string unit, BannerLoadListener listener) = 0;
    virtual void showBanner(std::string unit, BannerShowListener listener) = 0;
    virtual void hideBanner(bool destroy = false) = 0;

    // The SDK of this run (the stand-in unless a backend installs another).
    static AdService& get();
};

// The local stand-in.
class LocalAdService : public AdService {
public:
    enum class Mode { Ok, Slow, Failing, Offline };
    explicit LocalAdService(Mode mode = Mode::Ok);
    ~LocalAdService() override;

    void initialize(std::string gameId, bool testMode, AdInitListener listener) override;
    bool isInitialized() const override;
    void load(std::string unit, AdLoadListener listener) override;
    void show(std::string unit, AdShowListener listener) override;
    void setBannerPosition(BannerPosition p) override;
    void loadBanner(std::string unit, BannerLoadListener listener) override;
    void showBanner(std::string unit, BannerShowListener listener) override;
    void hideBanner(bool destroy = false) override;

    Mode mode() const;
    void setMode(Mode m);
    // Advances the service's own clock (real seconds); delivers due callbacks.
    void tick(float realSeconds);

    // While the app is out of view (a hidden page, a phone turned the wrong
    // way) a full-screen ad cannot be shown: a show asked for then fails, as
    // a real SDK's does. In view on a new service.
    void setInView(bool inView);
    // The full-screen ad now showing, if any ("" when none).
    const std::string& showing() const;
    // The player ends it: watched to the end, or skipped.
    void finishShowing(bool watched);
    bool bannerVisible() const;
    BannerPosition bannerPosition() const;
    // The unit of the loaded banner ("" when none is loaded).
    const std::string& bannerUnit() const;

    // Counters that tests read; banner requests count under their unit too.
    int initRequests() const;
    int loadRequests(std::string_view unit) const;
    int showRequests(std::string_view unit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Parses "ok", "slow", "failing", "offline"; false for anything else.
bool parseAdMode(std::string_view s, LocalAdService::Mode& out);

}  // namespace fh
