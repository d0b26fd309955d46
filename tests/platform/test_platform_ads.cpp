// The local advertising stand-in, stepped frame by frame by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace {

using Mode = fh::LocalAdService::Mode;
constexpr float kFrame = 1.0f / 60.0f;

// What came back, and when (the service's own clock).
struct Recorder {
    // Advanced by run in step with the service, so answer times can be compared with the frames
    // that were ticked. It does not depend on real time.
    float clock = 0;
    int initDone = 0, initFailed = 0;
    std::optional<float> initAt;
    std::vector<std::string> events;
    std::optional<float> loadAnsweredAt;

    // The listeners capture this object, so it must stay in place for as long as the service can
    // still answer them.
    fh::AdInitListener init() {
        // Counts each success but keeps the time of the first alone, since a test may send many
        // requests.
        return {[this] { ++initDone; if (!initAt) initAt = clock; },
                [this](fh::AdError e, std::string) { ++initFailed; events.push_back(std::string("initFailed ") + fh::adErrorName(e)); }};
    }
    fh::AdLoadListener load() {
        return {[this](std::string u) { events.push_back("loaded " + u); if (!loadAnsweredAt) loadAnsweredAt = clock; },
                [this](std::string u, fh::AdError e, std::string) {
                    events.push_back("loadFailed " + u + " " + fh::adErrorName(e));
                    if (!loadAnsweredAt) loadAnsweredAt = clock;
                }};
    }
    // The callbacks are given by position: failure, start, click, completion. All of them write
    // into one list, so a test can check their order as well as their content.
    fh::AdShowListener show() {
        return {[this](std::string u, fh::AdError e, std::string) { events.push_back("showFailed " + u + " " + fh::adErrorName(e)); },
                [this](std::string u) { events.push_back("start " + u); },
                [this](std::string u) { events.push_back("click " + u); },
                [this](std::string u, fh::AdShowCompletion c) {
                    events.push_back("complete " + u + (c == fh::AdShowCompletion::Completed ? " Completed" : " Skipped"));
                }};
    }
    void run(fh::LocalAdService& ads, float seconds) {
        // Rounds to whole frames. 1 s gives 60 ticks, and the added half keeps a quotient such as
        // 0.9999 from being cut down to 0 ticks.
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) {
            // Moves on before the tick, so a callback reads the time at the end of its frame.
            clock += kFrame;
            ads.tick(kFrame);
        }
    }
};

TEST(LocalAds, ModesTimeInitialisationAndLoadsLikeTheirSettings) {
    struct Case {
        Mode mode;
        // Empty where no answer to the request is expected.
        std::optional<float> initAt;      // seconds after the request
        std::optional<float> loadAfter;   // seconds after the load request
        const char* loadAnswer;
    };
    const Case cases[] = {
        {Mode::Ok, 0.5f, 0.75f, "loaded Interstitial_Android"},
        {Mode::Slow, 5.0f, 5.0f, "loaded Interstitial_Android"},
        {Mode::Failing, 0.5f, 0.75f, "loadFailed Interstitial_Android InternalError"},
        {Mode::Offline, std::nullopt, 0.0f, "loadFailed Interstitial_Android NotInitialized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        fh::LocalAdService ads(c.mode);
        Recorder r;
        ads.initialize("1234567", true, r.init());
        EXPECT_EQ(r.initDone, 0);  // never inside the request
        // Well beyond the slowest mode's 5 s, so an answer missing by now is not merely late.
        r.run(ads, 12);
        // An offline service leaves the request unanswered and does not report a failure, so both
        // counters stay at 0 there.
        EXPECT_EQ(r.initFailed, 0);
        ASSERT_EQ(r.initAt.has_value(), c.initAt.has_value());
        if (c.initAt) {
            EXPECT_NEAR(*r.initAt, *c.initAt, 1.5f * kFrame);
            EXPECT_EQ(r.initDone, 1);
        }
        EXPECT_EQ(ads.isInitialized(), c.initAt.has_value());
        const float requestedAt = r.clock;
        ads.load("Interstitial_Android", r.load());
        EXPECT_TRUE(r.events.empty());
        r.run(ads, 6);
        ASSERT_EQ(r.events, std::vector<std::string>{c.loadAnswer});
        // An answer comes with a tick and not inside the call, so even an offline refusal with a
        // delay of 0 takes one frame. The 1.5 frames of tolerance are 0.025 s.
        EXPECT_NEAR(*r.loadAnsweredAt - requestedAt, std::max(*c.loadAfter, kFrame), 1.5f * kFrame);
    }
}

TEST(LocalAds, AFullScreenAdCoversTheScreenUntilWatchedOrSkipped) {
    fh::LocalAdService ads;
    Recorder r;
    ads.initialize("1234567", true, r.init());
    // Long enough for the 0.5 s initialisation, as the next run is for the 0.75 s load.
    r.run(ads, 1);
    ads.load("Rewarded_Android", r.load());
    r.run(ads, 1);
    r.events.clear();

    ads.show("Rewarded_Android", r.show());
    // The screen is taken inside the call, while the start event waits for the next tick. That is
    // why the second request is already refused.
    EXPECT_EQ(ads.showing(), "Rewarded_Android");
    EXPECT_TRUE(r.events.empty());
    ads.show("Rewarded_Android", r.show());  // the screen is taken
    r.run(ads, kFrame);
    // Both answers arrive in the same tick, in the order of the requests.
    EXPECT_EQ(r.events, (std::vector<std::string>{"start Rewarded_Android", "showFailed Rewarded_Android AlreadyShowing"}));
    r.run(ads, 30);
    EXPECT_EQ(ads.showing(), "Rewarded_Android");  // no time limit: the player decides

    // Stands for the player's decision: true reports the ad as completed, false as skipped. The
    // screen is free at once and the answer follows with the next tick.
    ads.finishShowing(true);
    EXPECT_EQ(ads.showing(), "");
    r.run(ads, kFrame);
    EXPECT_EQ(r.events.back(), "complete Rewarded_Android Completed");

    r.events.clear();
    ads.show("Rewarded_Android", r.show());  // still loaded
    r.run(ads, kFrame);
    ads.finishShowing(false);
    ads.finishShowing(false);  // nothing on screen any more: no second answer
    r.run(ads, kFrame);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start Rewarded_Android", "complete Rewarded_Android Skipped"}));
    // Refused requests count too, so the total is 3. The single load served both ads that started.
    EXPECT_EQ(ads.showRequests("Rewarded_Android"), 3);
    EXPECT_EQ(ads.loadRequests("Rewarded_Android"), 1);
}

TEST(LocalAds, ShowsThatCannotStartFail) {
    // The default for inView lets the rows leave it out, except the one that tests a hidden app.
    struct Case { Mode mode; bool initialise; bool load; const char* answer; bool inView = true; };
    // Without a load the answer is NoFill, but a load that failed gives InternalError. Missing
    // initialisation is reported ahead of the missing load.
    const Case cases[] = {
        {Mode::Ok, false, false, "showFailed Interstitial_iOS NotInitialized"},
        {Mode::Offline, true, false, "showFailed Interstitial_iOS NotInitialized"},
        {Mode::Ok, true, false, "showFailed Interstitial_iOS NoFill"},
        {Mode::Failing, true, true, "showFailed Interstitial_iOS InternalError"},
        // Loaded and ready, but the app is out of view (a hidden page).
        {Mode::Ok, true, true, "showFailed Interstitial_iOS InternalError", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fh::LocalAdService ads(c.mode);
        Recorder r;
        if (c.initialise) ads.initialize("1234567", true, r.init());
        r.run(ads, 1);
        if (c.load) ads.load("Interstitial_iOS", r.load());
        r.run(ads, 1);
        r.events.clear();
        ads.setInView(c.inView);
        ads.show("Interstitial_iOS", r.show());
        // The view is back before the tick, and the request still fails. The outcome is therefore
        // decided inside show, and the tick merely delivers it.
        ads.setInView(true);
        EXPECT_EQ(ads.showing(), "");
        EXPECT_TRUE(r.events.empty());
        r.run(ads, kFrame);
        EXPECT_EQ(r.events, std::vector<std::string>{c.answer});
    }
}

TEST(LocalAds, InitialisingEveryFrameGivesEachRequestOneAnswer) {
    for (Mode mode : {Mode::Ok, Mode::Offline}) {
        fh::LocalAdService ads(mode);
        Recorder r;
        for (int frame = 0; frame < 120; ++frame) {
            ads.initialize("1234567", true, r.init());
            r.run(ads, kFrame);
        }
        EXPECT_EQ(ads.initRequests(), 120);
        // Initialisation finishes after about 30 frames, yet the requests sent before and after
        // that point each get their own answer. The last one is answered by the tick of its own
        // frame.
        EXPECT_EQ(r.initDone, mode == Mode::Ok ? 120 : 0);
        EXPECT_EQ(r.initFailed, 0);
    }
    fh::LocalAdService ads;
    Recorder r;
    ads.initialize("", true, r.init());
    r.run(ads, 1);
    EXPECT_EQ(r.events, std::vector<std::string>{"initFailed InvalidArgument"});
    EXPECT_FALSE(ads.isInitialized());
}

TEST(LocalAds, ACallbacksOwnRequestIsAnsweredAtTheNextTick) {
    fh::LocalAdService ads(Mode::Offline);
    int failures = 0;
    fh::AdLoadListener again;
    again.onFailedToLoad = [&](std::string unit, fh::AdError, std::string) {
        ++failures;
        // If the answer came inside load, or in the same tick, this retry would repeat without
        // end. Instead each tick brings exactly one failure.
        ads.load(unit, again);  // retries at once, as the game's controllers do every frame
    };
    ads.load("Banner_Android", again);
    for (int i = 1; i <= 5; ++i) {
        ads.tick(kFrame);
        EXPECT_EQ(failures, i);
    }
}

TEST(LocalAds, TheBannerShowsAtItsPositionOnceLoaded) {
    fh::LocalAdService ads;
    Recorder r;
    int loaded = 0, shown = 0, hidden = 0;
    std::vector<std::string> errors;
    fh::BannerLoadListener load{[&] { ++loaded; }, [&](std::string m) { errors.push_back(m); }};
    fh::BannerShowListener show{[] {}, [&] { ++hidden; }, [&] { ++shown; }};

    // Fails because the service is not initialised yet. This error stays in the list and is the
    // first of the two counted at the end.
    ads.loadBanner("Banner_Android", load);  // before initialisation
    r.run(ads, kFrame);
    EXPECT_EQ(errors.size(), 1u);
    ads.initialize("1234567", true, r.init());
    r.run(ads, 1);

    ads.setBannerPosition(fh::BannerPosition::BottomCenter);
    ads.loadBanner("Banner_Android", load);
    // The request is remembered while the load is under way, and the banner appears when the load
    // completes.
    ads.showBanner("Banner_Android", show);  // asked for before the load completes
    EXPECT_FALSE(ads.bannerVisible());
    r.run(ads, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerPosition(), fh::BannerPosition::BottomCenter);
    EXPECT_EQ(ads.bannerUnit(), "Banner_Android");
    EXPECT_EQ(shown, 1);

    // A plain hide keeps the banner loaded, so the next show needs no new load. The visible state
    // changes inside the call, and the listeners hear of it at the next tick.
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
    ads.showBanner("Banner_Android", show);  // the same loaded banner comes back at once
    EXPECT_TRUE(ads.bannerVisible());
    r.run(ads, kFrame);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 2);

    // With true the loaded banner is dropped as well, so the show that follows has nothing to
    // display until another load.
    ads.hideBanner(true);
    EXPECT_EQ(ads.bannerUnit(), "");
    ads.showBanner("Banner_Android", show);
    EXPECT_FALSE(ads.bannerVisible());
    // The counts include requests that led to nothing: the load before initialisation and the show
    // after the banner was dropped.
    EXPECT_EQ(ads.loadRequests("Banner_Android"), 2);
    EXPECT_EQ(ads.showRequests("Banner_Android"), 3);

    fh::LocalAdService failing(Mode::Failing);
    failing.initialize("1234567", true, r.init());
    r.run(failing, 1);
    failing.loadBanner("Banner_Android", load);
    // Asked for while the load is pending, as above, but the load fails and the banner must stay
    // hidden.
    failing.showBanner("Banner_Android", show);
    r.run(failing, 1);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(failing.bannerVisible());
}

TEST(LocalAds, ParsesTheDriversModeNames) {
    struct Case { const char* text; bool ok; Mode mode; };
    // Names are matched with their case, so "OK" is refused. A refused name must leave the target
    // unchanged, which is why those rows expect the starting value Slow.
    const Case cases[] = {{"ok", true, Mode::Ok},           {"slow", true, Mode::Slow},
                          {"failing", true, Mode::Failing}, {"offline", true, Mode::Offline},
                          {"OK", false, Mode::Slow},        {"", false, Mode::Slow}};
    for (const auto& c : cases) {
        Mode m = Mode::Slow;
        EXPECT_EQ(fh::parseAdMode(c.text, m), c.ok) << c.text;
        EXPECT_EQ(m, c.mode) << c.text;
    }
}

}  // namespace
