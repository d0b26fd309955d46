// One press, one movement: every control that moves coins or gems moves them
// once however many taps reach it in one frame (two fingers, a double click,
// a burst of events), through the real binary's clicks with no frame between
// them. A tap that finds the control already gone or dimmed is the driver's
// error for a control that cannot be pressed, and moves nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

struct OnePressCase {
    const char* name;
    const char* before;  // from the first frame to the control on screen
    const char* tap;     // one tap
    const char* after;   // what ends the press (an ad watched), then the frames
    std::vector<std::string> moved;  // the keys' lines once the press is done
};

const char* const kNotices = "frames 1\nclick GameManager.okbutton\nclick inGameUiManager.privacybutton\n";

const OnePressCase kCases[] = {
    {"DailyClaim", "click inGameUiManager.dailycoins\nwait 2.5\n", "click rewardTimer.Claimedreward\n", "",
     {"pref PlayerPoints = 2500"}},
    // The handler's own rule, without the button in the way.
    {"DailyClaimCalled", "click inGameUiManager.dailycoins\nwait 2.5\n", "call rewardTimer.Claimedreward\n", "",
     {"pref PlayerPoints = 2500"}},
    {"GemExchange10", "setpref Diamond 1000\nclick inGameUiManager.shop\n", "click Shop.buycoin1\n", "",
     {"pref PlayerPoints = 2500", "pref Diamond = 990"}},
    {"GemExchange30", "setpref Diamond 1000\nclick inGameUiManager.shop\n", "click Shop.buycoin3\n", "",
     {"pref PlayerPoints = 7000", "pref Diamond = 970"}},
    {"BetConfirm",
     "click inGameUiManager.MultiClick\nclick inGameUiManager.play\nframes 1\nclick Betscenario.firstBet\n",
     "click Betscenario.Betplay\n", "", {"pref PlayerPoints = 1500"}},
    {"RewardedAd", "wait 3\nclick inGameUiManager.shop\n", "click RewardedAD.ShowRewardedAd\n", "adwatch\nwait 2\n",
     {"pref Coins = 500"}},
    {"MissionClaim", "setpref palyerfire 5\nclick inGameUiManager.dailycoins\nframes 1\n",
     "click missionHandler.ClaimedWaterMelonAchivement\n", "", {"pref Gold = 500"}},
};

void PrintTo(const OnePressCase& c, std::ostream* os) { *os << c.name; }

class OnePress : public testing::TestWithParam<OnePressCase> {};

TEST_P(OnePress, MovesCoinsOrGemsOnceForAnyNumberOfTapsInAFrame) {
    const OnePressCase& c = GetParam();
    for (const int taps : {1, 2, 10}) {
        SCOPED_TRACE(std::to_string(taps) + " taps");
        std::string script = std::string("set rewardTimer#0.startTime 2\n") + kNotices + c.before;
        for (int i = 0; i < taps; ++i) script += c.tap;
        script += c.after;
        script += "frames 1\npref PlayerPoints\npref Diamond\npref Coins\npref Gold\n";
        const test_support::TempFolder folder(std::string("one_press_") + c.name);
        const gamerun::Result r = gamerun::run("--scene 1 --ads ok", script, folder);
        for (const std::string& moved : c.moved)
            EXPECT_EQ(gamerun::linesStartingWith(r, moved.substr(0, moved.find(" = ") + 3)),
                      std::vector<std::string>{moved})
                << r.out;
        const std::string tapped = std::string(c.tap).substr(std::string(c.tap).find(' ') + 1);
        for (const std::string& e : gamerun::linesStartingWith(r, "error: "))
            EXPECT_EQ(e, "error: click: no shown, interactable control bound to " +
                             tapped.substr(0, tapped.size() - 1))
                << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, OnePress, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OnePressCase>& i) { return std::string(i.param.name); });

}  // namespace
