/*
 * Keeps a rewarded ad in supply behind one button, as a loop of requests and SDK answers. update()
 * sends loads through loadIfReady() while RewardedLoaded is false; OnAdLoaded() raises the flag
 * and unlocks the button, and a press runs ShowRewardedAd(). The flag stays up through the show,
 * so the load for the next ad comes from OnAdShowComplete(), after the reward is added. A failed
 * load lowers the flag, which hands the requests back to update().
 */
#include "services/RewardedAD.h"

#include "economy/Prices.h"
#include "economy/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "services/AdsHandler.h"

namespace {
constexpr const char* kHandler = "RewardedAD.ShowRewardedAd";
}

void RewardedAD::describe(fh::Describe& d) {
    d.field("_showAdButton", _showAdButton);
    d.field("_androidAdUnitIdRewarded", _androidAdUnitIdRewarded);
    d.field("_iOSAdUnitIdRewarded", _iOSAdUnitIdRewarded);
    d.field("_adUnitIdRewarded", _adUnitIdRewarded);
    d.field("RewardedLoaded", RewardedLoaded);

    d.op("LoadAdRewarded", [this] { LoadAdRewarded(); });
    d.op("ShowRewardedAd", [this] { ShowRewardedAd(); });
}

void RewardedAD::awake() {
    // loadIfReady() requests this id, so it has to be set before start(), which may already send a
    // load.
    _adUnitIdRewarded = _androidAdUnitIdRewarded;
    if (auto* b = _showAdButton.get()) b->interactable = false;
}

void RewardedAD::start() { loadIfReady(); }

void RewardedAD::update() { loadIfReady(); }

void RewardedAD::onDestroy() {
    // Clears every click handler on the button, not just the kHandler one.
    if (auto* b = _showAdButton.get()) b->onClick.removeAll();
}

// Nothing is remembered as pending: a load goes out every frame until one answers.
void RewardedAD::loadIfReady() {
    auto* ads = needs(AdsHandler::AdsInstance);
    if (ads && ads->AdsInitialized && !RewardedLoaded) LoadAdRewarded();
}

void RewardedAD::LoadAdRewarded() {
    log_.say("Loading Ad: " + _adUnitIdRewarded);
    fh::AdService::get().load(_adUnitIdRewarded, loadListener());
}

void RewardedAD::ShowRewardedAd() {
    // Locked before the show is requested, so a second press cannot ask for another; OnAdLoaded()
    // unlocks it.
    if (auto* b = _showAdButton.get()) b->interactable = false;
    fh::AdService::get().show(_adUnitIdRewarded, showListener());
}

void RewardedAD::OnAdLoaded(const std::string& adUnitId) {
    // changed() is called just when the flag flips, ahead of the new log line; a repeated load
    // with the flag already up skips it.
    if (!RewardedLoaded) log_.changed();
    RewardedLoaded = true;
    log_.say("Ad Loaded: " + adUnitId);
    if (adUnitId != _adUnitIdRewarded) return;
    auto* b = _showAdButton.get();
    if (!b) return;
    b->interactable = true;
    // One binding however many loads arrive, so a press asks for one show.
    if (!b->onClick.bound(kHandler)) {
        // The button keeps this closure, so it holds a weak reference: a press after the component
        // is gone does nothing.
        fh::Ref<RewardedAD> self(this);
        b->onClick.add(kHandler, [self] {
            if (auto* r = self.get()) r->ShowRewardedAd();
        });
    }
}

void RewardedAD::OnAdShowComplete(const std::string& adUnitId, fh::AdShowCompletion showCompletionState) {
    if (adUnitId != _adUnitIdRewarded || showCompletionState != fh::AdShowCompletion::Completed) return;
    fh::Log::info("Rewarded ad completed");
    // Shows that were not completed, or were for another unit, have already returned above.
    fh::Prefs::addInt(keys::Coins, prices::kRewardedAdPoints);
    fh::AdService::get().load(_adUnitIdRewarded, loadListener());
}

void RewardedAD::OnAdFailedToLoad(const std::string& adUnitId, fh::AdError error, const std::string& message) {
    if (RewardedLoaded) log_.changed();
    RewardedLoaded = false;
    log_.say("Error loading Ad Unit " + adUnitId + ": " + fh::adErrorName(error) + " - " + message);
}

void RewardedAD::OnAdShowFailure(const std::string& adUnitId, fh::AdError error, const std::string& message) {
    fh::Log::info("Error showing Ad Unit " + adUnitId + ": " + fh::adErrorName(error) + " - " + message);
}

void RewardedAD::OnAdShowStart(const std::string&) {}
void RewardedAD::OnAdShowClick(const std::string&) {}

// The SDK may answer after this component is gone: the listeners hold a weak
// reference and do nothing once it reads empty.
fh::AdLoadListener RewardedAD::loadListener() {
    fh::Ref<RewardedAD> self(this);
    return {
        [self](std::string unit) {
            if (auto* r = self.get()) r->OnAdLoaded(unit);
        },
        [self](std::string unit, fh::AdError error, std::string message) {
            if (auto* r = self.get()) r->OnAdFailedToLoad(unit, error, message);
        },
    };
}

fh::AdShowListener RewardedAD::showListener() {
    fh::Ref<RewardedAD> self(this);
    // The callbacks are matched by position: failure, start, click, complete. Start and click take
    // the same arguments, so swapping them would still compile.
    return {
        [self](std::string unit, fh::AdError error, std::string message) {
            if (auto* r = self.get()) r->OnAdShowFailure(unit, error, message);
        },
        [self](std::string unit) {
            if (auto* r = self.get()) r->OnAdShowStart(unit);
        },
        [self](std::string unit) {
            if (auto* r = self.get()) r->OnAdShowClick(unit);
        },
        [self](std::string unit, fh::AdShowCompletion state) {
            if (auto* r = self.get()) r->OnAdShowComplete(unit, state);
        },
    };
}
