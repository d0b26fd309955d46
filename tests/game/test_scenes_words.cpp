// The words of the main scene's counters and rewards, read through the real
// scene: a countdown that is not a day is not called daily, the missions'
// counter and the ad's reward counter say what they are, and each payment
// into them is said where the player looks.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tests/game/test_front_support.h"

namespace {

using front_test::SceneFixture;

class Words : public SceneFixture {
protected:
    void SetUp() override { toMainMenu(); }
    // The shown label at `path` under the shown object named `root`.
    const fh::Text* shownText(const std::string& root, const std::string& path) const {
        for (auto* t : engine().world().componentsOfClass(fh::Text::kClassName)) {
            const fh::GameObject& o = t->gameObject();
            if (!o.activeInHierarchy()) continue;
            for (const fh::GameObject* p = &o; p; p = p->parent())
                if (p->name == root && p->findChild(path) == &o) return static_cast<const fh::Text*>(t);
        }
        return nullptr;
    }
};

// The reward countdown runs minutes, not a day: no text of the scene calls it daily.
TEST_F(Words, NoTextCallsTheCountdownDaily) {
    int texts = 0;
    for (auto* t : engine().world().componentsOfClass(fh::Text::kClassName)) {
        const std::string& s = static_cast<fh::Text*>(t)->text;
        EXPECT_EQ(s.find("DAILY"), std::string::npos) << s;
        EXPECT_EQ(s.find("Daily"), std::string::npos) << s;
        ++texts;
    }
    EXPECT_GT(texts, 100);
    click("inGameUiManager.dailycoins");
    frames(2);
    ASSERT_NE(shownText("Daily", "Caption"), nullptr);
    EXPECT_EQ(shownText("Daily", "Caption")->text, "FREE COINS");
}

// A mission claim says what it paid in the counter's own line, in its place
// (the line gives way while it is said), then the line shows the new count.
TEST_F(Words, AMissionClaimIsSaidInTheCountersLine) {
    fh::Prefs::setInt("palyerfire", 4);  // four melons broken: the melon mission can be claimed
    click("inGameUiManager.dailycoins");
    frames(3);
    const fh::Text* line = shownText("Gold", "Text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Each claim pays 500 mission points (not coins). Yours: 0");
    click("missionHandler.ClaimedWaterMelonAchivement");
    frames(2);
    const fh::Text* said = shownText("Notice", "Text");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text, "+500 mission points");
    EXPECT_EQ(line->text, "") << "one text in the line at a time";
    seconds(3);
    EXPECT_EQ(shownText("Notice", "Text"), nullptr);
    EXPECT_EQ(line->text, "Each claim pays 500 mission points (not coins). Yours: 500");
}

// The ad's button says what it gives; a watched ad is said over its counter,
// which shows the points it paid, apart from the coins.
TEST_F(Words, AWatchedAdSaysWhatItPaid) {
    const int coins = fh::Prefs::getInt("PlayerPoints");
    click("inGameUiManager.shop");
    fh::Button* button = nullptr;
    for (auto* b : engine().world().componentsOfClass(fh::Button::kClassName))
        if (b->gameObject().name == "RewardButton") button = static_cast<fh::Button*>(b);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject().findChild("Gives")->getComponent<fh::Text>()->text, "+500 reward points");
    for (int i = 0; i < 600 && !button->interactable; ++i) frames(1);
    ASSERT_TRUE(button->interactable);
    frames(2);
    const fh::Text* counter = shownText("Panel16", "AdBonus");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, "Reward points: 0 (not coins)");
    button->click();
    engine().ads().finishShowing(true);
    frames(3);
    EXPECT_EQ(counter->text, "Reward points: 500 (not coins)");
    const fh::Text* said = shownText("Notice", "Text");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text, "+500 reward points for the ad");
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), coins);
}

}  // namespace
