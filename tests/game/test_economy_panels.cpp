// Balances, shop, profile, rank rows, daily reward and missions, on the real
// main scene (the rank rows also on a scene of their own, to control the draw).
#include <climits>

#include "economy/AiPlayerdata.h"
#include "economy/CountryPicker.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/PlayerData.h"
#include "economy/Shop.h"
#include "economy/missionHandler.h"
#include "economy/rewardTimer.h"
#include "economy/totalCoins.h"
#include "platform/App.h"
#include "test_front_support.h"

namespace front_test {
namespace {

class EconomyTest : public SceneFixture {
protected:
    void SetUp() override { start(1); }
    // Past the first-run notices, on the main menu.
    void toMenu() {
        // The frame has to come first, as the notices belong to the running scene. The welcome's
        // OK then opens the privacy notice, so the two clicks cannot be swapped.
        frames(1);
        click("GameManager.okbutton");
        click("inGameUiManager.privacybutton");
    }
    std::string text(const fh::Ref<fh::Text>& t) const { return t.get() ? t->text : "<none>"; }
};

TEST_F(EconomyTest, FirstRunGrantIsMadeOnceAndShownEverywhere) {
    // Nothing is granted while the scene is being set up; the grant comes with the first frame and
    // marks itself done in BC.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 0);
    frames(1);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    EXPECT_EQ(fh::Prefs::getInt("Diamond"), 15);
    EXPECT_EQ(fh::Prefs::getInt("BC"), 1);
    auto* coins = find<totalCoins>();
    EXPECT_EQ(text(coins->CoinCounter), "2000");
    EXPECT_EQ(text(coins->ShopCoinCounter), "2000");
    EXPECT_EQ(text(coins->gemsCounter), "15");
    EXPECT_EQ(text(coins->ShopgemsCounter), "15");

    // A balance different from the grant shows whether a reload grants again. With BC at 1 it has
    // to stay at 700, and the label must show the stored value.
    fh::Prefs::setInt("PlayerPoints", 700);
    fh::SceneManager::reload();
    frames(2);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 700);
    EXPECT_EQ(text(find<totalCoins>()->CoinCounter), "700");

    // Without the grant flag the balances are set again, not added to.
    fh::Prefs::setInt("BC", 0);
    fh::SceneManager::reload();
    frames(2);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    EXPECT_EQ(fh::Prefs::getInt("Diamond"), 15);
}

// One exchange attempt: the balances before it, the button's handler, and the balances after. A
// refused row repeats its starting balances.
struct ExchangeRow {
    const char* name;
    int32_t gems;
    int32_t coins;
    const char* handler;
    int32_t gemsAfter;
    int32_t coinsAfter;
    const char* logLine;  // "" when refused
};

class ShopExchanges : public SceneFixture, public ::testing::WithParamInterface<ExchangeRow> {};

// Each row starts a fresh main scene, overwrites the granted balances and presses a card the way a
// player would.
TEST_P(ShopExchanges, FollowTheTableAndRefuseWhatTheGemsCannotCover) {
    const ExchangeRow& r = GetParam();
    start(1);
    frames(1);
    click("GameManager.okbutton");
    click("inGameUiManager.privacybutton");
    fh::Prefs::setInt("Diamond", r.gems);
    fh::Prefs::setInt("PlayerPoints", r.coins);
    click("inGameUiManager.shop");
    // Attached after the menu clicks, so their log lines do not count. A refusal must log nothing
    // at all, which the empty check below relies on.
    LogTap log;
    click(r.handler);
    EXPECT_EQ(fh::Prefs::getInt("Diamond"), r.gemsAfter);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), r.coinsAfter);
    const std::string line = r.logLine;
    if (line.empty()) {
        EXPECT_TRUE(log.lines.empty());
    } else {
        EXPECT_EQ(log.count(line), 1);
        // The main menu and the shop have separate labels for each balance, and a successful
        // exchange has to bring all four up to date.
        auto* coins = find<totalCoins>();
        EXPECT_EQ(coins->CoinCounter->text, std::to_string(r.coinsAfter));
        EXPECT_EQ(coins->ShopCoinCounter->text, std::to_string(r.coinsAfter));
        EXPECT_EQ(coins->gemsCounter->text, std::to_string(r.gemsAfter));
        EXPECT_EQ(coins->ShopgemsCounter->text, std::to_string(r.gemsAfter));
    }
}

// 10 gems give 500 coins, 20 give 1500 and 30 give 5000. "Thirty" goes from 45 to 15 gems and from
// 0 to 5000 coins. "TenExact" shows that holding just the price is enough, and "ThirtyShort" that
// 29 gems are one too few. In "CoinsSaturate" 2147483547 + 500 stops at 2147483647, and the 10
// gems are still charged.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopExchanges,
    ::testing::Values(ExchangeRow{"Ten", 15, 2000, "Shop.buycoin1", 5, 2500, "minus 10 gems"},
                      ExchangeRow{"TenExact", 10, 0, "Shop.buycoin1", 0, 500, "minus 10 gems"},
                      ExchangeRow{"Twenty", 20, 100, "Shop.buycoin2", 0, 1600, "minus 20 gems"},
                      ExchangeRow{"Thirty", 45, 0, "Shop.buycoin3", 15, 5000, "minus 30 gems"},
                      ExchangeRow{"TwentyShort", 10, 0, "Shop.buycoin2", 10, 0, ""},
                      ExchangeRow{"ThirtyShort", 29, 7, "Shop.buycoin3", 29, 7, ""},
                      ExchangeRow{"TenShort", 5, 7, "Shop.buycoin1", 5, 7, ""},
                      ExchangeRow{"CoinsSaturate", 10, INT32_MAX - 100, "Shop.buycoin1", 0, INT32_MAX,
                                  "minus 10 gems"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shop's cards and the doors' plaques say what the exchanges and stakes are.
TEST_F(EconomyTest, CardsAndDoorsShowWhatTheyCostAndPay) {
    toMenu();
    // Finds a card or door by the handler its button calls, then the named text beneath it. The
    // shop is not opened in this test, so the search also has to reach objects that are off
    // screen. A miss returns a "<no ...>" text, so the failure names what was not found.
    auto label = [](const char* handler, std::string_view name) -> std::string {
        fh::Button* b = fh::findButtonFor(handler, true);
        if (!b) return "<no " + std::string(handler) + ">";
        for (fh::Text* t : b->gameObject().getComponentsInChildren<fh::Text>(true))
            if (t->gameObject().name == name) return t->text;
        return "<no " + std::string(name) + ">";
    };
    const struct {
        const char* handler;
        const char* price;
        const char* coins;
    } cards[] = {{"Shop.buycoin1", "10 GEMS", "500 COINS"},
                 {"Shop.buycoin2", "20 GEMS", "1500 COINS"},
                 {"Shop.buycoin3", "30 GEMS", "5000 COINS"}};
    // These texts are written apart from the exchange code, so this check and the exchange table
    // above have to be changed together when a price changes.
    for (const auto& c : cards) {
        EXPECT_EQ(label(c.handler, "Price"), c.price) << c.handler;
        EXPECT_EQ(label(c.handler, "Coins"), c.coins) << c.handler;
    }
    const struct {
        const char* handler;
        const char* stake;
    } doors[] = {{"Betscenario.firstBet", "500"}, {"Betscenario.SecondBet", "1000"}, {"Betscenario.ThirdBet", "5000"}};
    for (const auto& d : doors) EXPECT_EQ(label(d.handler, "Stake"), d.stake) << d.handler;
}

TEST_F(EconomyTest, FifteenGemsBuyOneTenGemExchangeOnly) {
    toMenu();
    click("inGameUiManager.shop");
    // The first press takes the 15 gems to 5 and the 2000 coins to 2500. The other three cost more
    // than 5 gems and must change nothing.
    for (const char* h : {"Shop.buycoin1", "Shop.buycoin1", "Shop.buycoin2", "Shop.buycoin3"}) click(h);
    EXPECT_EQ(fh::Prefs::getInt("Diamond"), 5);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2500);
    // Amounts off the table are ignored.
    auto* shop = find<Shop>();
    // 5 gems are still there to spend, so this refusal can come only from the amount not being on
    // the table and not from a short balance.
    shop->BuyCoins(5);
    shop->BuyCoins(15);
    EXPECT_EQ(fh::Prefs::getInt("Diamond"), 5);
}

TEST_F(EconomyTest, ProfileStoresNameAndCountry) {
    toMenu();
    auto* names = find<NameTransfer>();
    click("inGameUiManager.profile");
    // The button stays off until the input's text changes, so StoreName cannot be clicked before
    // the setText() below.
    EXPECT_FALSE(clickable("NameTransfer.StoreName"));  // OK waits for typing
    names->inputFeild->setText(" Ada Love ");  // spaces kept, ten characters
    click("NameTransfer.StoreName");
    EXPECT_EQ(fh::Prefs::getString("PlayerName"), " Ada Love ");
    EXPECT_EQ(names->TheName, " Ada Love ");
    // One stored name feeds five labels, and all of them must change on the same click, without a
    // reload.
    for (auto* label : {&names->TextDisplay, &names->playerName, &names->TextDisplay2, &names->TextDisplay3,
                        &names->TextDisplay4})
        EXPECT_EQ(text(*label), " Ada Love ");

    // Starting at the first country, two steps forward and one back land on index 1.
    click("CountryPicker.Next");
    click("CountryPicker.Next");
    click("CountryPicker.Previous");
    const std::string picked = find<CountryPicker>()->countries[1];
    click("NameTransfer.StoreCountry");
    EXPECT_EQ(fh::Prefs::getString("CountryName"), picked);
    EXPECT_EQ(text(names->DisplayCountry), picked);
    // Storing the country must leave the name label as it was.
    EXPECT_EQ(text(names->playerName), " Ada Love ");

    fh::SceneManager::reload();
    frames(2);
    // The reload replaces the scene's objects, so the old pointer must not be used any more and
    // the component is looked up again.
    names = find<NameTransfer>();
    EXPECT_EQ(text(names->playerName), " Ada Love ");
    EXPECT_EQ(text(names->TextDisplay4), " Ada Love ");
    EXPECT_EQ(text(names->DisplayCountry), picked);
    // A stored name does not enable OK; it waits for typing again after every load.
    EXPECT_FALSE(names->ok->interactable);
}

TEST_F(EconomyTest, FreshInstallShowsEmptyNamesAndAStableAvatar) {
    toMenu();
    auto* names = find<NameTransfer>();
    EXPECT_EQ(text(names->playerName), "");
    EXPECT_EQ(text(names->DisplayCountry), "");
    // This flag records that an avatar was drawn. The draw is random, so the test accepts 0 or 1
    // and then checks that the choice sticks.
    EXPECT_EQ(fh::Prefs::getInt("SettingAvatr"), 1);
    const int32_t avatar = fh::Prefs::getInt("Avatar");
    EXPECT_TRUE(avatar == 0 || avatar == 1);
    auto* first = find<PlayerAvatar>();
    // Copied as a string because the component it comes from is gone after the reload.
    const std::string sprite = first->PlayerImage->sprite;
    EXPECT_EQ(sprite, first->PlayerPic[avatar]);

    fh::SceneManager::reload();
    frames(2);
    EXPECT_EQ(fh::Prefs::getInt("Avatar"), avatar);
    EXPECT_EQ(find<PlayerAvatar>()->PlayerImage->sprite, sprite);
}

TEST_F(EconomyTest, AStoredAvatarOutsideThePicturesShowsTheFirst) {
    // Set before the first frame. With the flag at 1 no new avatar is drawn, so the out-of-range 7
    // reaches the picture lookup, which must fall back to index 0.
    fh::Prefs::setInt("SettingAvatr", 1);
    fh::Prefs::setInt("Avatar", 7);
    frames(1);
    auto* pa = find<PlayerAvatar>();
    EXPECT_EQ(pa->PlayerImage->sprite, pa->PlayerPic[0]);
}

TEST_F(EconomyTest, RewardCountdownLabelsAndClaim) {
    auto* reward = find<rewardTimer>();
    // Has to be set before toMenu() runs the first frame, since the countdown takes its start
    // value then.
    reward->startTime = 90;
    toMenu();
    // A few frames have already been counted off 90 s, and fractions are cut, so about 89.9 s
    // reads as 1m 29s.
    EXPECT_EQ(text(reward->timerText1), "1m 29s ");
    EXPECT_EQ(text(reward->timerText2), "1m 29s ");
    click("inGameUiManager.dailycoins");
    EXPECT_FALSE(clickable("rewardTimer.Claimedreward"));

    // 90 - 31 leaves 59 s, less the frames spent on the menu clicks, which puts the label at 58 s.
    seconds(31);
    EXPECT_EQ(text(reward->timerText1), "58s ");
    EXPECT_FALSE(reward->Claimreward->interactable);
    EXPECT_FALSE(shown(reward->TimerPannel));

    // No countdown at time scale 0.
    const float left = reward->timer1;
    fh::Time::setTimeScale(0);
    seconds(5);
    EXPECT_FLOAT_EQ(reward->timer1, left);
    fh::Time::setTimeScale(1);

    seconds(60);
    EXPECT_LE(reward->timer1, 0);
    EXPECT_EQ(text(reward->timerText1), "");
    EXPECT_TRUE(reward->Claimreward->interactable);
    // The claim opens at 0 or below but the badge needs a value below 0, so the expectation
    // follows whichever side the last frame landed on.
    EXPECT_EQ(shown(reward->TimerPannel), reward->timer1 < 0);

    const int32_t before = fh::Prefs::getInt("PlayerPoints");
    click("rewardTimer.Claimedreward");
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), before + 500);
    EXPECT_EQ(text(reward->Reward), std::to_string(before + 500));
    // The claim restarts the countdown from startTime. The next frame turns the button off again
    // and shows 1m 29s as at the beginning.
    frames(1);
    EXPECT_FALSE(reward->Claimreward->interactable);
    EXPECT_EQ(text(reward->timerText1), "1m 29s ");

    // The ready badge comes once per life of the component.
    reward->TimerPannel->setActive(false);
    seconds(91);
    EXPECT_TRUE(reward->Claimreward->interactable);
    EXPECT_FALSE(shown(reward->TimerPannel));
}

// Sets the timer and formats it without running a frame, so no countdown interferes. Each part is
// followed by a space, and a part that is 0 is left out: 3605 gives "1h 5s ". Fractions are cut,
// so 0.5 gives an empty label, as does a negative rest. Whole days are dropped: 90061 - 86400 =
// 3661, hence "1h 1m 1s ".
TEST_F(EconomyTest, FormatLeavesOutZeroParts) {
    auto* reward = find<rewardTimer>();
    const struct {
        float left;
        const char* label;
    } rows[] = {{3605, "1h 5s "}, {3600, "1h "}, {59.5f, "59s "}, {61, "1m 1s "}, {0.5f, ""}, {-2, ""},
                {90061, "1h 1m 1s "}};
    for (auto& r : rows) {
        reward->timer1 = r.left;
        reward->FormatText1();
        EXPECT_EQ(text(reward->timerText1), r.label) << r.left;
        EXPECT_EQ(text(reward->timerText2), r.label) << r.left;
    }
}

TEST_F(EconomyTest, MissionClaimRules) {
    toMenu();
    click("inGameUiManager.dailycoins");
    auto* mh = find<missionHandler>();
    auto button = [](const fh::Ref<fh::GameObject>& o) { return o->getComponent<fh::Button>(); };

    // One short of the goal of 4: the claim is visible but cannot be pressed. The labels and
    // buttons follow the stored value on the next frame, so each change below is followed by
    // frames(1).
    fh::Prefs::setInt("palyerfire", 3);
    frames(1);
    EXPECT_EQ(text(mh->pluspointsText), "3");
    EXPECT_EQ(text(mh->Play5MatchesText), "3");
    EXPECT_TRUE(shown(mh->pluspointsClaim));
    EXPECT_FALSE(button(mh->pluspointsClaim)->interactable);
    EXPECT_FALSE(clickable("missionHandler.ClaimedWaterMelonAchivement"));

    fh::Prefs::setInt("palyerfire", 4);
    frames(1);
    // Kept to show that mission claims pay into Gold, 500 at a time, and leave PlayerPoints
    // unchanged.
    const int32_t coins = fh::Prefs::getInt("PlayerPoints");
    click("missionHandler.ClaimedWaterMelonAchivement");
    EXPECT_EQ(fh::Prefs::getInt("Gold"), 500);
    EXPECT_FALSE(shown(mh->pluspointsClaim));
    EXPECT_TRUE(shown(mh->pluspointsClaimed));
    // Nothing records the claim: the next frame offers it again.
    frames(1);
    click("missionHandler.ClaimedWaterMelonAchivement");
    EXPECT_EQ(fh::Prefs::getInt("Gold"), 1000);
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), coins);

    // The matches mission: below level 4 its claim stays off.
    fh::Prefs::setInt("currentLevel", 3);
    frames(1);
    EXPECT_TRUE(shown(mh->Play5MatchesClaim));
    EXPECT_FALSE(button(mh->Play5MatchesClaim)->interactable);
    fh::Prefs::setInt("currentLevel", 4);
    frames(1);
    EXPECT_TRUE(shown(mh->Play5MatchesClaimed));
    EXPECT_TRUE(button(mh->Play5MatchesClaimed)->interactable);
    mh->Claimed5MatchsAchivement();
    // The two earlier claims made 1000, and this mission adds its own 500.
    EXPECT_EQ(fh::Prefs::getInt("Gold"), 1500);
    EXPECT_FALSE(shown(mh->Play5MatchesClaim));
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), coins);
}

// ---- rank rows on a scene of their own, so the draw is the row's alone ----

constexpr int kRankScene = 61;

// Filled in by buildRankScene(). The engine's scene owns the objects, so these pointers last no
// longer than the engine of one pass.
struct RankScene {
    AiPlayerdata* row = nullptr;
    PlayerData* data = nullptr;
};

void buildRankScene(fh::SceneBuilder& b, RankScene& s) {
    auto& dataObj = b.create("PlayerData");
    s.data = &dataObj.addComponent<PlayerData>();
    // Rows 0 to 2 stand for their own rank, row 3 for another, then more rows.
    const int32_t nums[] = {0, 1, 2, 7, 4, 9, 6, 3, 8};
    for (int i = 0; i < 9; ++i) s.data->mydata.push_back({"P" + std::to_string(i), nums[i], 100 * (i + 1)});
    auto& rowObj = b.create("Row");
    s.row = &rowObj.addComponent<AiPlayerdata>();
    // Gives each label a text of its own, so a draw that reads no rows can be recognised by the
    // text being unchanged.
    auto label = [&](const char* n, const char* t) {
        auto& tx = b.create(n).addComponent<fh::Text>();
        tx.text = t;
        return &tx;
    };
    s.row->rankNum = label("rankNum", "scene rank");
    s.row->playerName = label("playerName", "scene name");
    s.row->score = label("score", "scene score");
    s.row->playerData = s.data;
}

TEST(RankRow, DrawPicksTheRowAndTheLastMatchingRank) {
    std::vector<bool> seen(10, false);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        RankScene s;
        // Registered again on each pass, because the builder has to fill this pass's s.
        fh::registerScene(kRankScene, "RankRow", [&s](fh::SceneBuilder& b) { buildRankScene(b, s); });
        fh::EngineConfig config;
        config.seed = seed;
        fh::Engine engine(config);
        // Finds out the draw in advance: seed, take one number from 0 to 9, then seed again so
        // that the row gets the same number. This holds only while nothing else in the scene draws
        // before the row does.
        fh::Random::seed(seed);
        const int k = fh::Random::range(0, 10);
        fh::Random::seed(seed);
        engine.startScene(kRankScene);
        engine.frame();
        seen[k] = true;

        std::string rank = "scene rank", name = "scene name", score = "scene score";
        // Models the row: it reads the first k entries, each overwriting name and score, but the
        // rank only when the number matches the index. For k = 4 the last entry is row 3 with
        // number 7, so the labels read rank "2", name "P3" and score "400". For k = 0 the scene's
        // texts stay.
        for (int i = 0; i < k && i < 9; ++i) {
            const auto& r = s.data->mydata[i];
            if (r.num == i) rank = std::to_string(r.num);
            name = r.Name;
            score = std::to_string(r.score);
        }
        EXPECT_EQ(s.row->rankNum->text, rank) << "draw " << k;
        EXPECT_EQ(s.row->playerName->text, name) << "draw " << k;
        EXPECT_EQ(s.row->score->text, score) << "draw " << k;
        // Fixed values for one draw, so the model above is not the only thing the row is compared
        // with.
        if (k == 3) {
            EXPECT_EQ(s.row->rankNum->text, "2");
            EXPECT_EQ(s.row->playerName->text, "P2");
        }
    }
    // Confirms that the 60 seeds really reached no rows, the fixed case and the highest draw.
    // Otherwise the loop could pass without having tried them.
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[3]);
    EXPECT_TRUE(seen[9]);  // the highest draw reads all nine rows
}

}  // namespace
}  // namespace front_test
