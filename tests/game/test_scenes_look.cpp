// The menus' state-following looks run only while what they dress is shown:
// on the real main scene, a value that changed while its panel was closed is
// on the panel from the frame it opens again, and so is one never shown yet.
#include "test_front_support.h"

namespace front_test {
namespace {

struct LookRow {
    const char* name;
    Panel panel;
    const char* open;
    const char* close;
    // The label the look writes, from the panel.
    std::function<fh::Text*(fh::GameObject& panel)> label;
    // What changes while the panel is closed, and the label's text then.
    std::function<void(fh::GameObject& panel)> change;
    const char* expected;
};
void PrintTo(const LookRow& r, std::ostream* os) { *os << r.name; }

fh::Text* textAt(fh::GameObject& panel, const char* path) {
    fh::GameObject* o = panel.findChild(path);
    return o ? o->getComponent<fh::Text>() : nullptr;
}

// The menu settings' first slider and the value label beside it.
fh::Slider* firstSlider(fh::GameObject& panel) {
    fh::GameObject* group = panel.findChild("MenuSettingsSliders");
    auto sliders = group ? group->getComponentsInChildren<fh::Slider>(true) : std::vector<fh::Slider*>{};
    return sliders.empty() ? nullptr : sliders.front();
}
fh::Text* firstSliderValue(fh::GameObject& panel) {
    fh::Slider* s = firstSlider(panel);
    fh::GameObject* group = panel.findChild("MenuSettingsSliders");
    fh::GameObject* label = s && group ? group->findChild(s->gameObject().name + "Value") : nullptr;
    return label ? label->getComponent<fh::Text>() : nullptr;
}

const LookRow kRows[] = {
    {"GoldLine", Panel::DailyCoins, "inGameUiManager.dailycoins", "inGameUiManager.closeDailycoins",
     [](fh::GameObject& p) { return textAt(p, "Missions/Gold/Text"); },
     [](fh::GameObject&) { fh::Prefs::setInt("Gold", 1234); }, "Each claim pays 500 mission points (not coins). Yours: 1234"},
    {"MissionLevel", Panel::DailyCoins, "inGameUiManager.dailycoins", "inGameUiManager.closeDailycoins",
     [](fh::GameObject& p) { return textAt(p, "Missions/Play5Matches/LevelText"); },
     [](fh::GameObject&) { fh::Prefs::setInt("currentLevel", 7); }, "7"},
    {"AdBonus", Panel::Shop, "inGameUiManager.shop", "inGameUiManager.closeShop",
     [](fh::GameObject& p) { return textAt(p, "AdBonus"); },
     [](fh::GameObject&) { fh::Prefs::setInt("Coins", 1500); }, "Reward points: 1500 (not coins)"},
    {"SliderValue", Panel::Settings, "inGameUiManager.SettingMain", "inGameUiManager.SettingMainBB",
     firstSliderValue,
     [](fh::GameObject& p) {
         if (fh::Slider* s = firstSlider(p)) s->setValue(s->minValue);
     },
     "0%"},
};

class LookWhileHidden : public SceneFixture, public ::testing::WithParamInterface<LookRow> {
protected:
    void SetUp() override { toMainMenu(); }
    fh::GameObject& panelObject(Panel p) { return *menu().Gamepannel[panelIndex(p)].get(); }
};

TEST_P(LookWhileHidden, ShowsTheValueOfTheFrameItOpens) {
    const LookRow& row = GetParam();
    fh::GameObject& panel = panelObject(row.panel);
    fh::Text* label = row.label(panel);
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(panel.activeInHierarchy());

    // Never shown yet: the change comes first, the panel after.
    row.change(panel);
    frames(3);
    click(row.open);
    frames(1);
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_EQ(label->text, row.expected);

    // Shown once, closed, changed back and forth while closed.
    label->text = "stale";
    click(row.close);
    frames(3);
    ASSERT_FALSE(panel.activeInHierarchy());
    row.change(panel);
    frames(3);
    click(row.open);
    frames(1);
    EXPECT_EQ(label->text, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookWhileHidden, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace front_test
