// The game's one controller of the advertising SDK for full-screen ads and
// the banner. It initialises the SDK, keeps one interstitial and one banner
// loaded and offers the menus three requests: show an interstitial, show the
// banner, hide the banner. Ads are optional: every caller first checks
// `AdsInstance` and `AdsInitialized` and skips the ad otherwise.
//
// Lives on an object kept across scene loads; the first controller stays the
// single live one. Nothing is remembered as pending: until the SDK answers,
// fresh initialisation and load requests go out on every frame.
#pragma once

#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "services/AdLog.h"

class AdsHandler : public fh::Component {
    FH_COMPONENT(AdsHandler)
public:
    static fh::Live<AdsHandler> AdsInstance;

    std::string _androidGameId;  // used for initialisation on every platform
    std::string _iOSGameId;      // not used by the logic
    bool _testMode = true;
    std::string _gameId;  // never set; only appended to two log lines
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string Interstitial_adUnitId;  // chosen before the first frame
    fh::BannerPosition _bannerPosition = fh::BannerPosition::BottomCenter;
    std::string _androidAdUnitIdBanner = "Banner_Android";
    std::string _iOSAdUnitIdBanner = "Banner_iOS";  // not used by the logic
    std::string _adUnitIdBanner;  // chosen before the first frame
    bool AdsInitialized = false;
    bool BannerLoaded = false;
    bool InterstitialLoaded = false;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;

    // Requests of the menus and the verdict (always behind the guard above).
    void ShowInterstitialAd();
    void ShowBannerAd();
    void HideBannerAd();

    void InitializeAds();
    void LoadInterstitialAd();
    void LoadBanner();

    // What the SDK reports back.
    void OnInitializationComplete();
    void OnInitializationFailed(fh::AdError error, const std::string& message);
    void OnAdLoaded(const std::string& adUnitId);
    void OnAdFailedToLoad(const std::string& adUnitId, fh::AdError error, const std::string& message);
    void OnAdShowFailure(const std::string& adUnitId, fh::AdError error, const std::string& message);
    void OnAdShowStart(const std::string& adUnitId);
    void OnAdShowClick(const std::string& adUnitId);
    void OnAdShowComplete(const std::string& adUnitId, fh::AdShowCompletion state);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

private:
    fh::AdInitListener initListener();
    fh::AdLoadListener loadListener();
    fh::AdShowListener showListener();

    AdLog initLog_, interstitialLog_, bannerLog_;
};
