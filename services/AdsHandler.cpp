/*
 * Keeps an interstitial and a banner loaded through the ad SDK. Requests go out from awake, start
 * and update; the answers come back through listener objects into the On... methods, which set
 * AdsInitialized, InterstitialLoaded and BannerLoaded. Those three flags are the only link between
 * the two directions: update reads them to decide what to ask for again. Unit ids are picked in
 * start, so initialisation may come before it but loading may not.
 */
#include "services/AdsHandler.h"

#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"

fh::Live<AdsHandler> AdsHandler::AdsInstance;
FH_LIVE(AdsHandler, AdsInstance)

void AdsHandler::describe(fh::Describe& d) {
    // The keys are plain strings, so renaming a member does not rename its key.
    d.field("_androidGameId", _androidGameId);
    d.field("_iOSGameId", _iOSGameId);
    d.field("_testMode", _testMode);
    d.field("_gameId", _gameId);
    d.field("_androidAdUnitId", _androidAdUnitId);
    d.field("_iOsAdUnitId", _iOsAdUnitId);
    d.field("Interstitial_adUnitId", Interstitial_adUnitId);
    d.field("_androidAdUnitIdBanner", _androidAdUnitIdBanner);
    d.field("_iOSAdUnitIdBanner", _iOSAdUnitIdBanner);
    d.field("_adUnitIdBanner", _adUnitIdBanner);
    d.field("AdsInitialized", AdsInitialized);
    d.field("BannerLoaded", BannerLoaded);
    d.field("InterstitialLoaded", InterstitialLoaded);

    d.op("ShowInterstitialAd", [this] { ShowInterstitialAd(); });
    d.op("ShowBannerAd", [this] { ShowBannerAd(); });
    d.op("HideBannerAd", [this] { HideBannerAd(); });
    d.op("InitializeAds", [this] { InitializeAds(); });
    d.op("LoadInterstitialAd", [this] { LoadInterstitialAd(); });
    d.op("LoadBanner", [this] { LoadBanner(); });
}

void AdsHandler::awake() {
    // A later controller neither replaces the first nor goes.
    fh::claimLive(AdsInstance, *this, fh::LiveClaim::FirstStaysOthersLive);
    InitializeAds();
}

void AdsHandler::start() {
    fh::keepAcrossLoads(gameObject());
    // Must run before the first load, which passes this id on: "Interstitial_iOS" on an iPhone by
    // default, the Android id on every other platform.
    Interstitial_adUnitId = fh::App::platform() == fh::RuntimePlatform::IPhone ? _iOsAdUnitId : _androidAdUnitId;
    _adUnitIdBanner = _androidAdUnitIdBanner;
    fh::AdService::get().setBannerPosition(_bannerPosition);
    // Covers an SDK that answered the request from awake before this point; otherwise update sends
    // the first loads.
    if (AdsInitialized) {
        if (!InterstitialLoaded) LoadInterstitialAd();
        if (!BannerLoaded) LoadBanner();
    }
}

void AdsHandler::update() {
    if (!AdsInitialized) {
        InitializeAds();
        // Tested again because the answer may arrive inside the call above; if so, the loads go
        // out in this same frame.
        if (!AdsInitialized) return;
    }
    if (!InterstitialLoaded) LoadInterstitialAd();
    if (!BannerLoaded) LoadBanner();
}

// Checks neither AdsInitialized nor InterstitialLoaded, so the guard is the caller's duty. The
// outcome arrives later through showListener.
void AdsHandler::ShowInterstitialAd() {
    fh::Log::info("Showing Ad: " + _gameId);
    fh::AdService::get().show(Interstitial_adUnitId, showListener());
}

void AdsHandler::ShowBannerAd() {
    fh::AdService::get().showBanner(_adUnitIdBanner, fh::BannerShowListener{[] {}, [] {}, [] {}});
}

void AdsHandler::HideBannerAd() { fh::AdService::get().hideBanner(false); }

void AdsHandler::InitializeAds() { fh::AdService::get().initialize(_androidGameId, _testMode, initListener()); }

void AdsHandler::LoadInterstitialAd() {
    // Goes through the strand's log because update can repeat this call every frame; the show
    // request above logs directly, once per call.
    interstitialLog_.say("Loading Ad: " + _gameId);
    fh::AdService::get().load(Interstitial_adUnitId, loadListener());
}

void AdsHandler::LoadBanner() {
    fh::AdService& sdk = fh::AdService::get();
    // Read afresh on each load, so a position changed after start applies from the next banner
    // load.
    sdk.setBannerPosition(_bannerPosition);
    fh::Ref<AdsHandler> self(this);
    sdk.loadBanner(_adUnitIdBanner, fh::BannerLoadListener{
                                        [self] {
                                            if (auto* a = self.get()) a->OnBannerLoaded();
                                        },
                                        [self](std::string message) {
                                            if (auto* a = self.get()) a->OnBannerError(message);
                                        },
                                    });
}

void AdsHandler::OnInitializationComplete() {
    // The old flag value must be tested before it is overwritten, since only a real change of
    // state clears the strand's log.
    if (!AdsInitialized) initLog_.changed();
    AdsInitialized = true;
    initLog_.say("Ads initialization complete.");
}

void AdsHandler::OnInitializationFailed(fh::AdError error, const std::string& message) {
    if (AdsInitialized) initLog_.changed();
    AdsInitialized = false;
    initLog_.say(std::string("Ads initialization failed: ") + fh::adErrorName(error) + " - " + message);
}

void AdsHandler::OnAdLoaded(const std::string&) {
    if (!InterstitialLoaded) interstitialLog_.changed();
    InterstitialLoaded = true;
}

void AdsHandler::OnAdFailedToLoad(const std::string& adUnitId, fh::AdError error, const std::string& message) {
    // While nothing is loaded, repeated failures with the same text leave one line; a different
    // message still gets its own, as the log compares whole lines.
    if (InterstitialLoaded) interstitialLog_.changed();
    InterstitialLoaded = false;
    interstitialLog_.say("Error loading Ad Unit: " + adUnitId + " - " + fh::adErrorName(error) + " - " + message);
}

void AdsHandler::OnAdShowFailure(const std::string& adUnitId, fh::AdError error, const std::string& message) {
    // Bypasses the strand logs, so every failed show is written, even with identical text. No flag
    // changes.
    fh::Log::info("Error showing Ad Unit " + adUnitId + ": " + fh::adErrorName(error) + " - " + message);
}

void AdsHandler::OnAdShowStart(const std::string&) {}
void AdsHandler::OnAdShowClick(const std::string&) {}
void AdsHandler::OnAdShowComplete(const std::string&, fh::AdShowCompletion) {}

void AdsHandler::OnBannerLoaded() {
    if (!BannerLoaded) bannerLog_.changed();
    bannerLog_.say("Banner loaded");
    BannerLoaded = true;
}

void AdsHandler::OnBannerError(const std::string& message) {
    // Example: the answers error A, error A, loaded, error A write three lines. The second A is a
    // repeat, while the last follows a change of state that emptied the log.
    if (BannerLoaded) bannerLog_.changed();
    bannerLog_.say("Banner Error: " + message);
    BannerLoaded = false;
}

// The SDK may answer after this controller is gone: every listener holds a
// weak reference and does nothing once it reads empty.
fh::AdInitListener AdsHandler::initListener() {
    fh::Ref<AdsHandler> self(this);
    return {
        [self] {
            if (auto* a = self.get()) a->OnInitializationComplete();
        },
        [self](fh::AdError error, std::string message) {
            if (auto* a = self.get()) a->OnInitializationFailed(error, message);
        },
    };
}

fh::AdLoadListener AdsHandler::loadListener() {
    fh::Ref<AdsHandler> self(this);
    return {
        [self](std::string unit) {
            if (auto* a = self.get()) a->OnAdLoaded(unit);
        },
        [self](std::string unit, fh::AdError error, std::string message) {
            if (auto* a = self.get()) a->OnAdFailedToLoad(unit, error, message);
        },
    };
}

fh::AdShowListener AdsHandler::showListener() {
    fh::Ref<AdsHandler> self(this);
    // Callbacks are matched by position: failure, start, click, complete. Start and click take the
    // same argument, so swapping them would still compile and send each event to the wrong method.
    return {
        [self](std::string unit, fh::AdError error, std::string message) {
            if (auto* a = self.get()) a->OnAdShowFailure(unit, error, message);
        },
        [self](std::string unit) {
            if (auto* a = self.get()) a->OnAdShowStart(unit);
        },
        [self](std::string unit) {
            if (auto* a = self.get()) a->OnAdShowClick(unit);
        },
        [self](std::string unit, fh::AdShowCompletion state) {
            if (auto* a = self.get()) a->OnAdShowComplete(unit, state);
        },
    };
}
