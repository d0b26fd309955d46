// The reward button against the local ad service: it pays into "Coins" only
// for an ad watched to the end.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "services/AdsHandler.h"
#include "services/RewardedAD.h"
#include "tests/game/test_practice_support.h"

namespace {

using practice_test::EngineFixture;
using practice_test::LogTap;

class RewardedTest : public EngineFixture {
protected:
    void SetUp() override {
        startEmpty();
        // Scene values are set before creation, as a scene build does.
        fh::GameObject& adsObj = fh::createObject("AdsHandler");
        adsObj.setActive(false);
        adsObj.addComponent<AdsHandler>()._androidGameId = "1234567";
        adsObj.setActive(true);
        fh::GameObject& buttonObj = fh::createObject("RewardButton");
        button = &buttonObj.addComponent<fh::Button>();
        fh::GameObject& rewardObj = fh::createObject("RewardedAD");
        rewardObj.setActive(false);
        reward = &rewardObj.addComponent<RewardedAD>();
        reward->_showAdButton = button;
        rewardObj.setActive(true);
        fh::Prefs::setInt("PlayerPoints", 2000);
    }
    // Ready: initialised, loaded and the button enabled.
    void untilReady() {
        for (int i = 0; i < 600 && !button->interactable; ++i) frames(1);
        ASSERT_TRUE(button->interactable);
        frames(60);  // the answers to the loads asked for while waiting
    }
    fh::LocalAdService& sdk() { return engine_->ads(); }

    fh::Button* button = nullptr;
    RewardedAD* reward = nullptr;
};

TEST_F(RewardedTest, PaysFiveHundredCoinsOnlyForAWatchedAd) {
    struct Case {
        bool watched;
        int coins;
        bool buttonAfter;  // enabled again once the next ad has loaded
    };
    for (const Case& k : {Case{true, 500, true}, Case{false, 0, false}}) {
        SCOPED_TRACE(k.watched);
        if (!reward) SetUp();
        fh::Prefs::setInt("Coins", 0);
        EXPECT_EQ(reward->_adUnitIdRewarded, "Rewarded_Android");
        EXPECT_FALSE(button->interactable);
        untilReady();
        LogTap log;
        const int loads = sdk().loadRequests("Rewarded_Android");
        button->click();
        EXPECT_FALSE(button->interactable);
        EXPECT_EQ(sdk().showing(), "Rewarded_Android");
        sdk().finishShowing(k.watched);
        frames(120);
        EXPECT_EQ(fh::Prefs::getInt("Coins"), k.coins);
        // A watched ad asks the SDK for the next one straight away (no load log
        // line); a skipped one asks for nothing.
        EXPECT_EQ(sdk().loadRequests("Rewarded_Android"), loads + (k.watched ? 1 : 0));
        EXPECT_EQ(log.count("Loading Ad: Rewarded_Android"), 0);
        EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
        EXPECT_EQ(button->interactable, k.buttonAfter);
        engine_.reset();
        reward = nullptr;
    }
}

TEST_F(RewardedTest, OnePressAsksForOneShowHoweverManyLoadsCameBefore) {
    untilReady();
    for (int round = 0; round < 2; ++round) {
        button->click();
        sdk().finishShowing(true);
        untilReady();
    }
    EXPECT_EQ(fh::Prefs::getInt("Coins"), 1000);
    const int shows = sdk().showRequests("Rewarded_Android");
    button->click();
    EXPECT_EQ(sdk().showRequests("Rewarded_Android"), shows + 1);
}

TEST_F(RewardedTest, ALoadOfAnotherUnitLeavesTheButtonAlone) {
    LogTap log;
    reward->OnAdLoaded("Interstitial_Android");
    EXPECT_TRUE(reward->RewardedLoaded);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(log.count("Ad Loaded: Interstitial_Android"), 1);
}

TEST_F(RewardedTest, NothingLoadsWithoutAnInitialisedAdController) {
    fh::destroy(&AdsHandler::AdsInstance->gameObject());
    frames(120);
    EXPECT_EQ(sdk().loadRequests("Rewarded_Android"), 0);
    EXPECT_FALSE(button->interactable);
}

TEST_F(RewardedTest, TheRewardSaturatesInsteadOfOverflowing) {
    fh::Prefs::setInt("Coins", 2147483600);
    reward->OnAdShowComplete("Rewarded_Android", fh::AdShowCompletion::Completed);
    EXPECT_EQ(fh::Prefs::getInt("Coins"), 2147483647);
}

}  // namespace
