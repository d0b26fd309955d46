// The interstitial and banner controller against the local ad service in each
// of its modes.
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/AdsHandler.h"
#include "tests/game/test_practice_support.h"

namespace {

using practice_test::EngineFixture;
using practice_test::LogTap;
using Mode = fh::LocalAdService::Mode;

// Each test starts its own engine through this fixture and then adds the controller. sdk() reaches
// into that engine, so call it only after a start, and take no reference across engine_.reset().
class AdsHandlerTest : public EngineFixture {
protected:
    // No frame has run when this returns, so the controller is still uninitialised and a test can
    // look at the state before start-up.
    AdsHandler& startWithAds(Mode mode) {
        fh::EngineConfig c;
        c.adMode = mode;
        startEmpty(c);
        return addController();
    }
    AdsHandler& addController() {
        // Scene values are set before creation, as a scene build does.
        fh::GameObject& o = fh::createObject("AdsHandler");
        // Inactive while the component is added, so both game ids are in place before the
        // controller first becomes active.
        o.setActive(false);
        auto& ads = o.addComponent<AdsHandler>();
        ads._androidGameId = "1234567";
        ads._iOSGameId = "7654321";
        o.setActive(true);
        return ads;
    }
    fh::LocalAdService& sdk() { return engine_->ads(); }
};

// The load count is taken before the show and compared 60 frames after it ends. A controller that
// dropped its loaded flag on showing would ask again and raise the count.
TEST_F(AdsHandlerTest, LoadsOneInterstitialAndOneBannerOnceInitialised) {
    AdsHandler& ads = startWithAds(Mode::Ok);
    EXPECT_FALSE(ads.AdsInitialized);
    frames(120);
    EXPECT_TRUE(ads.AdsInitialized);
    EXPECT_TRUE(ads.InterstitialLoaded);
    EXPECT_TRUE(ads.BannerLoaded);
    EXPECT_EQ(ads.Interstitial_adUnitId, "Interstitial_Android");
    EXPECT_EQ(ads._adUnitIdBanner, "Banner_Android");

    // Loaded: no further requests, not even after a show.
    const int loads = sdk().loadRequests("Interstitial_Android");
    ads.ShowInterstitialAd();
    EXPECT_EQ(sdk().showing(), "Interstitial_Android");
    sdk().finishShowing(true);
    frames(60);
    EXPECT_EQ(sdk().loadRequests("Interstitial_Android"), loads);
    EXPECT_TRUE(ads.InterstitialLoaded);
}

TEST_F(AdsHandlerTest, OnIosOnlyTheInterstitialUnitChanges) {
    fh::EngineConfig c;
    startEmpty(c);
    // The platform is switched after the engine starts but before the controller exists, because
    // the controller picks its interstitial unit from the platform.
    fh::App::setPlatform(fh::RuntimePlatform::IPhone);
    AdsHandler& ads = addController();
    frames(120);
    EXPECT_EQ(ads.Interstitial_adUnitId, "Interstitial_iOS");
    EXPECT_EQ(ads._adUnitIdBanner, "Banner_Android");
    EXPECT_TRUE(ads.AdsInitialized);  // initialised with the Android game id
    EXPECT_GT(sdk().loadRequests("Interstitial_iOS"), 0);
}

// Every failure stays inside the controller: flags, log lines and new requests.
TEST_F(AdsHandlerTest, FailuresOnlyLogAndRetry) {
    // The two modes fail at different points. Failing initialises but no load succeeds, so the
    // load is repeated; Offline never initialises, so no load is asked for and the initialisation
    // itself is repeated.
    struct Case {
        Mode mode;
        bool initialised;
        bool interstitialRetried;  // a new load on every frame
    };
    for (const Case& k : {Case{Mode::Failing, true, true}, Case{Mode::Offline, false, false}}) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        // Made before the engine starts, so start-up lines are caught, and made anew per mode, so
        // the counts of one case do not reach the next.
        LogTap log;
        AdsHandler& ads = startWithAds(k.mode);
        frames(120);
        EXPECT_EQ(ads.AdsInitialized, k.initialised);
        EXPECT_FALSE(ads.InterstitialLoaded);
        EXPECT_FALSE(ads.BannerLoaded);
        // Baselines taken after 120 frames. Ten more frames must add exactly ten requests of the
        // retried kind, which pins the rate at one per frame and not merely "some more".
        const int initsBefore = sdk().initRequests();
        const int loadsBefore = sdk().loadRequests("Interstitial_Android");
        frames(10);
        if (k.interstitialRetried) {
            EXPECT_EQ(sdk().loadRequests("Interstitial_Android"), loadsBefore + 10);
            EXPECT_GT(log.countStartingWith("Error loading Ad Unit: Interstitial_Android - InternalError - "), 0);
            EXPECT_GT(log.countStartingWith("Banner Error: "), 0);
        } else {
            EXPECT_EQ(sdk().loadRequests("Interstitial_Android"), 0);
            EXPECT_EQ(sdk().initRequests(), initsBefore + 10);  // asked again every frame
        }
        // Ends this case's engine before the next one starts; ads refers into it and must not be
        // used after this.
        engine_.reset();
    }
}

TEST_F(AdsHandlerTest, AShowThatFailsIsOnlyLogged) {
    LogTap log;
    AdsHandler& ads = startWithAds(Mode::Failing);
    frames(60);
    ads.ShowInterstitialAd();
    // The failure is looked for after two frames, not straight after the call.
    frames(2);
    EXPECT_EQ(sdk().showing(), "");
    EXPECT_EQ(log.count("Showing Ad: "), 1);
    EXPECT_EQ(log.countStartingWith("Error showing Ad Unit Interstitial_Android: "), 1);
}

// A hidden banner stays loaded. The request count is taken while the banner is visible and must be
// the same after hiding and showing it again.
TEST_F(AdsHandlerTest, HidingAndShowingTheBannerKeepsTheLoadedOne) {
    AdsHandler& ads = startWithAds(Mode::Ok);
    frames(120);
    ads.ShowBannerAd();
    EXPECT_TRUE(sdk().bannerVisible());
    const int bannerLoads = sdk().loadRequests("Banner_Android");
    ads.HideBannerAd();
    frames(2);
    EXPECT_FALSE(sdk().bannerVisible());
    EXPECT_TRUE(ads.BannerLoaded);
    ads.ShowBannerAd();
    frames(2);
    EXPECT_TRUE(sdk().bannerVisible());
    EXPECT_EQ(sdk().loadRequests("Banner_Android"), bannerLoads);
    EXPECT_EQ(sdk().bannerPosition(), fh::BannerPosition::BottomCenter);
}

// Slow mode keeps the requests pending while the controllers are replaced, moved across a scene
// load and destroyed. The second controller must not take over AdsInstance from the first.
TEST_F(AdsHandlerTest, TheFirstControllerStaysAcrossLoadsAndLateAnswersFindNobody) {
    AdsHandler& first = startWithAds(Mode::Slow);
    AdsHandler& second = addController();
    EXPECT_EQ(AdsHandler::AdsInstance.get(), &first);
    frames(2);
    EXPECT_TRUE(first.gameObject().keptAcrossLoads());

    fh::SceneManager::load(practice_test::kEmptyScene);
    frames(2);
    EXPECT_EQ(AdsHandler::AdsInstance.get(), &first);

    // The answers to the pending requests arrive after the controllers are gone.
    fh::destroy(&second.gameObject());
    fh::destroy(&first.gameObject());
    frames(1);
    EXPECT_FALSE(AdsHandler::AdsInstance);
    // 720 frames give the slow answers time to come in with no controller left. They must neither
    // crash nor bring AdsInstance back.
    frames(60 * 12);
    EXPECT_FALSE(AdsHandler::AdsInstance);
}

}  // namespace
