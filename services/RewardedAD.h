// The reward button: once the ad controller reports the SDK initialised it
// loads a rewarded ad, enables the button while one is ready, shows it on a
// press and pays 500 into "Coins" when the ad was watched to the end.
//
// "Coins" is a counter of its own; the balance the menus show and spend is
// "PlayerPoints", which this never touches.
//
// Control handler: ShowRewardedAd (bound to the button when an ad is ready).
// Reads: AdsHandler::AdsInstance (AdsInitialized).
#pragma once

#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"
#include "services/AdLog.h"

class RewardedAD : public fh::Component {
    FH_COMPONENT(RewardedAD)
public:
    fh::Ref<fh::Button> _showAdButton;
    std::string _androidAdUnitIdRewarded = "Rewarded_Android";
    std::string _iOSAdUnitIdRewarded = "Rewarded_iOS";  // not used by the logic
    std::string _adUnitIdRewarded;                     // always the Android unit
    bool RewardedLoaded = false;  // reported loaded, and no load failed since

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void LoadAdRewarded();
    // Control handler of the reward button.
    void ShowRewardedAd();

    // What the SDK reports back.
    void OnAdLoaded(const std::string& adUnitId);
    void OnAdFailedToLoad(const std::string& adUnitId, fh::AdError error, const std::string& message);
    void OnAdShowFailure(const std::string& adUnitId, fh::AdError error, const std::string& message);
    void OnAdShowStart(const std::string& adUnitId);
    void OnAdShowClick(const std::string& adUnitId);
    void OnAdShowComplete(const std::string& adUnitId, fh::AdShowCompletion showCompletionState);

private:
    void loadIfReady();
    fh::AdLoadListener loadListener();
    fh::AdShowListener showListener();

    AdLog log_;
};
