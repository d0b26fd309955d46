// The menu controller on the real main scene: first-run notices, the rematch
// flag, mode choice, the pause flows with the time scale they leave, outside
// pages and the log-out.
#include "duel/GameManager.h"
#include "platform/App.h"
#include "test_front_support.h"

namespace front_test {
namespace {

// The duel-only objects come up with the duel view; the control layouts (and
// the pause control on them) are seen only then.
void showDuelView() {
    // Does nothing when the scene has no GameManager. Tests call this before they use the
    // right-hand layout, whose controls cannot be seen or pressed while the objects above them are
    // off.
    if (auto* gm = GameManager::instance.get())
        for (auto& o : gm->thingstooff) show(o, true);
}

// A panel's own switch, whether or not the view it sits in is up.
bool switchedOn(const inGameUiManager& m, Panel panel) {
    // An index past the end of the list or an empty slot counts as off. activeSelf ignores hidden
    // parents, which is how this differs from panel(): a layout chosen in the menu is switched on
    // here while panel() still reports it as not shown.
    const size_t i = panelIndex(panel);
    auto* p = i < m.Gamepannel.size() ? m.Gamepannel[i].get() : nullptr;
    return p && p->activeSelf();
}

class MenusTest : public SceneFixture {
protected:
    // The fixture's store is fresh, so every test here begins in a first run, with the welcome
    // notice over the main menu.
    void SetUp() override {
        start(1);
        frames(2);
    }
};

TEST_F(MenusTest, FirstRunShowsWelcomeThenPrivacyOnceEach) {
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_TRUE(panel(Panel::Welcome));
    EXPECT_FALSE(panel(Panel::Privacy));
    // The flag is written when the notice appears, not when it is dismissed, so it is already 1
    // here. Privacy stays at 0 until the welcome button brings that notice up.
    EXPECT_EQ(fh::Prefs::getInt("welcome"), 1);
    EXPECT_EQ(fh::Prefs::getInt("privacy"), 0);

    click("GameManager.okbutton");
    EXPECT_FALSE(panel(Panel::Welcome));
    EXPECT_TRUE(panel(Panel::Privacy));
    EXPECT_EQ(fh::Prefs::getInt("privacy"), 1);
    click("inGameUiManager.privacybutton");
    EXPECT_FALSE(panel(Panel::Privacy));

    // A reload is a later run: neither notice comes back.
    fh::SceneManager::reload();
    // The new scene needs frames to come up before its panels can be looked at.
    frames(2);
    EXPECT_FALSE(panel(Panel::Welcome));
    EXPECT_FALSE(panel(Panel::Privacy));
    // Calling the handler directly shows that it checks the stored flag itself: with privacy at 1
    // it opens nothing.
    menu().privacypolicy();
    EXPECT_FALSE(panel(Panel::Privacy));
}

TEST_F(MenusTest, RematchFlagOpensOnTheBetPanelOnce) {
    // The flag survives the reload because it lives in the store. The next start reads it, opens
    // the bet panel in place of the main menu and clears it.
    fh::Prefs::setInt("Reatart", 1);
    fh::SceneManager::reload();
    frames(2);
    EXPECT_TRUE(panel(Panel::Bet));
    EXPECT_FALSE(panel(Panel::MainMenu));
    EXPECT_EQ(fh::Prefs::getInt("Reatart"), 0);

    // With the flag back at 0, a second reload takes the ordinary path to the main menu.
    fh::SceneManager::reload();
    frames(2);
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::Bet));
}

TEST_F(MenusTest, PlayNeedsAModeAndFollowsIt) {
    EXPECT_FALSE(clickable("inGameUiManager.play"));  // not interactable before a mode
    // The button cannot be pressed yet, so the handler is called directly to show that it also
    // refuses by itself when no mode has been chosen.
    menu().play();
    EXPECT_FALSE(panel(Panel::Bet));
    EXPECT_FALSE(panel(Panel::PracticePlay));

    click("inGameUiManager.MultiClick");
    EXPECT_TRUE(menu().MultiplayerMode);
    click("inGameUiManager.play");
    EXPECT_TRUE(panel(Panel::Bet));
    // The bet panel opens over the main menu, which stays up; practice, below, hides the main menu
    // instead.
    EXPECT_TRUE(panel(Panel::MainMenu));

    // Reloading drops the multiplayer choice and its open panel, so practice is chosen from a new
    // controller.
    fh::SceneManager::reload();
    frames(2);
    click("inGameUiManager.PraticeClick");
    click("inGameUiManager.play");
    EXPECT_TRUE(menu().practiceChosen());
    EXPECT_FALSE(panel(Panel::MainMenu));
    EXPECT_TRUE(panel(Panel::PracticePlay));
    // The practice weapons may be left unassigned in the scene; an empty reference passes, an
    // assigned but hidden one does not.
    EXPECT_TRUE(shown(menu().WeaponSystemPractise) || !menu().WeaponSystemPractise.get());
    EXPECT_FALSE(shown(menu().WeaponSystem));
    EXPECT_FALSE(shown(menu().camera));
}

// Each row: the handlers pressed in order from a shown starting panel, and what
// they leave: the time scale and the panels shown and hidden.
struct PauseRow {
    const char* name;
    Panel startPanel;
    std::vector<const char*> handlers;
    float timeScale;
    std::vector<Panel> shownAfter;
    std::vector<Panel> hiddenAfter;
};

// Derives from SceneFixture and not MenusTest, so each row starts the scene itself in the test
// body.
class PauseFlows : public SceneFixture, public ::testing::WithParamInterface<PauseRow> {};

TEST_P(PauseFlows, LeaveTheirPanelsAndTimeScale) {
    const PauseRow& row = GetParam();
    start(1);
    frames(2);
    // Without the main menu the starting panel stands as it would during play, and what is shown
    // at the end comes from the handlers.
    menu().showPanel(Panel::MainMenu, false);
    // The right layout sits under objects that are off outside a duel, so they have to come on
    // before its pause button can be pressed. The practice panel needs no such step.
    if (row.startPanel == Panel::RightLayout) showDuelView();
    menu().showPanel(row.startPanel, true);
    // Order matters, since each control after the first sits on a panel that an earlier press
    // opened.
    for (const char* h : row.handlers) click(h);
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), row.timeScale);
    for (Panel p : row.shownAfter) EXPECT_TRUE(panel(p)) << "panel " << panelIndex(p);
    for (Panel p : row.hiddenAfter) EXPECT_FALSE(panel(p)) << "panel " << panelIndex(p);
}

// Only the plain pause ends with time stopped. LeaveDeclined goes from 0 at the pause to 1 at the
// leave question and stays at 1 when the pause panel returns; SettingsThenBack also ends at 1 with
// that panel up. The practice rows stay at 1 throughout, so they cannot tell whether resuming
// writes the scale; the test below does that.
INSTANTIATE_TEST_SUITE_P(
    Duel, PauseFlows,
    ::testing::Values(
        PauseRow{"Pause", Panel::RightLayout, {"inGameUiManager.PauseButton"}, 0, {Panel::Pause}, {}},
        PauseRow{"Resume", Panel::RightLayout, {"inGameUiManager.PauseButton", "inGameUiManager.RESUMEButton"}, 1,
                 {}, {Panel::Pause}},
        PauseRow{"SettingsThenBack", Panel::RightLayout,
                 {"inGameUiManager.PauseButton", "inGameUiManager.SETTINGInGame", "inGameUiManager.SETTINGInGameBB"},
                 1, {Panel::Pause}, {Panel::SettingsInGame}},
        PauseRow{"Restart", Panel::RightLayout, {"inGameUiManager.PauseButton", "inGameUiManager.RESTARTButton"}, 1,
                 {Panel::LeaveDuel}, {Panel::Pause}},
        PauseRow{"MainMenu", Panel::RightLayout, {"inGameUiManager.PauseButton", "inGameUiManager.MainMenu"}, 1,
                 {Panel::LeaveDuel}, {Panel::Pause}},
        PauseRow{"LeaveDeclined", Panel::RightLayout,
                 {"inGameUiManager.PauseButton", "inGameUiManager.MainMenu", "inGameUiManager.REQUITButtonNo"}, 1,
                 {Panel::Pause}, {Panel::LeaveDuel}},
        PauseRow{"PracticePauseKeepsScale", Panel::PracticePlay, {"inGameUiManager.PractisePause"}, 1,
                 {Panel::PracticePause}, {}},
        PauseRow{"PracticeResume", Panel::PracticePlay,
                 {"inGameUiManager.PractisePause", "inGameUiManager.RESUMEButtonPractise"}, 1, {},
                 {Panel::PracticePause}},
        PauseRow{"PracticeSettings", Panel::PracticePlay,
                 {"inGameUiManager.PractisePause", "inGameUiManager.practiseSetting",
                  "inGameUiManager.PractiseSettingBack"},
                 1, {Panel::PracticePause}, {Panel::PracticeSettings}},
        PauseRow{"PracticeLeaveDeclined", Panel::PracticePlay,
                 {"inGameUiManager.PractisePause", "inGameUiManager.RESTARTButtonPractise",
                  "inGameUiManager.REQUITButtonNoPractise"},
                 1, {Panel::PracticePause}, {Panel::LeavePractice}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, PracticeResumeSetsScaleEvenFromZero) {
    menu().showPanel(Panel::PracticePlay, true);
    // Starting from 0 separates the two handlers: pausing practice leaves the scale at 0, while
    // resuming sets it to 1 whatever it was.
    fh::Time::setTimeScale(0);
    click("inGameUiManager.PractisePause");
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), 0);
    click("inGameUiManager.RESUMEButtonPractise");
    EXPECT_FLOAT_EQ(fh::Time::timeScale(), 1);
}

TEST_F(MenusTest, LeavingTheDuelReloadsOntoTheMainMenu) {
    menu().showPanel(Panel::MainMenu, false);
    showDuelView();
    menu().showPanel(Panel::RightLayout, true);
    click("inGameUiManager.PauseButton");
    click("inGameUiManager.RESTARTButton");
    // Taken before the confirming press, so that it can be compared with the controller the reload
    // creates. It is used only as an address afterwards, because its object goes away with the old
    // scene.
    auto* before = &menu();
    click("inGameUiManager.REQUITButtonYes");
    frames(2);
    EXPECT_NE(&menu(), before);
    EXPECT_TRUE(panel(Panel::MainMenu));
    EXPECT_FALSE(panel(Panel::LeaveDuel));
    EXPECT_FALSE(panel(Panel::RightLayout));
}

TEST_F(MenusTest, PlusButtonsOpenTheShopOverTheBetPanel) {
    for (const char* h : {"inGameUiManager.plusCoins", "inGameUiManager.plusdiamond"}) {
        // Both panels are set again on each pass, because the first press leaves the shop open and
        // the bet panel closed.
        menu().showPanel(Panel::Bet, true);
        menu().showPanel(Panel::Shop, false);
        click(h);
        EXPECT_TRUE(panel(Panel::Shop)) << h;
        EXPECT_FALSE(panel(Panel::Bet)) << h;
    }
}

TEST_F(MenusTest, ClosingTheShopReachedFromTheBetPanelLeadsBackToTheMainMenu) {
    // As after a rematch: the bet panel alone, the main menu hidden.
    menu().showPanel(Panel::MainMenu, false);
    menu().showPanel(Panel::Bet, true);
    click("inGameUiManager.plusCoins");
    // The bet panel was closed on the way into the shop and the main menu was already hidden, so
    // closing the shop has to bring the main menu up or the player would face an empty screen.
    click("inGameUiManager.closeShop");
    EXPECT_FALSE(panel(Panel::Shop));
    EXPECT_TRUE(panel(Panel::MainMenu));
}

TEST_F(MenusTest, NoHandlerLeavesAPanelWithoutAWayOut) {
    // Panels that no navigation handler hides close through their own control.
    const struct {
        const char* open;
        const char* close;
        Panel panel;
    } rows[] = {
        {"inGameUiManager.Rank", "inGameUiManager.closeRank", Panel::RankList},
        {"inGameUiManager.profile", "inGameUiManager.closeProfile", Panel::Profile},
        {"inGameUiManager.dailycoins", "inGameUiManager.closeDailycoins", Panel::DailyCoins},
        {"inGameUiManager.comingsoon", "inGameUiManager.closeComingsoon", Panel::ComingSoon},
        {"inGameUiManager.shop", "inGameUiManager.closeShop", Panel::Shop},
        {"inGameUiManager.BackBtn", "inGameUiManager.closeBack", Panel::Back},
        {"inGameUiManager.RateBtn", "inGameUiManager.closeRate", Panel::Rate},
    };
    // The first-run notices are dismissed first, leaving the main menu as the starting point for
    // every row.
    click("GameManager.okbutton");
    click("inGameUiManager.privacybutton");
    for (auto& r : rows) {
        click(r.open);
        EXPECT_TRUE(panel(r.panel)) << r.open;
        click(r.close);
        EXPECT_FALSE(panel(r.panel)) << r.close;
        // The next row's opening button is pressed from the main menu, so each close must leave it
        // up.
        EXPECT_TRUE(panel(Panel::MainMenu)) << r.close;
    }
}

TEST_F(MenusTest, OutsidePagesOpenTheirAddresses) {
    // The settings panel is opened before the two page links are pressed. The rating page is
    // reached by calling its handler directly.
    click("inGameUiManager.SettingMain");
    click("inGameUiManager.privacyweb");
    click("inGameUiManager.Termsofservicesweb");
    menu().RateUs();
    const auto& urls = fh::App::openedUrls();
    // A wrong count ends the test here, before the list is indexed.
    ASSERT_EQ(urls.size(), 3u);
    // The base addresses are read from the controller, so the test fixes only the paths and the
    // order in which the pages open.
    EXPECT_EQ(urls[0], menu().siteAddress + "/?page_id=1101");
    EXPECT_EQ(urls[1], menu().siteAddress + "/?page_id=1122");
    EXPECT_EQ(urls[2], menu().storeAddress + "/store/apps/details?id=com.quillet.fernhollow");
}

TEST_F(MenusTest, LogOutErasesEverythingAndQuits) {
    // Shows that the starting points were really stored, so their absence after the log-out means
    // they were erased.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
    click("inGameUiManager.BackBtn");
    click("inGameUiManager.logoutGame");
    EXPECT_TRUE(fh::App::quitRequested());
    for (const char* key : {"PlayerPoints", "Diamond", "BC", "welcome", "privacy", "SettingAvatr"})
        EXPECT_FALSE(fh::Prefs::hasKey(key)) << key;
}

TEST_F(MenusTest, QuitFlushesAndQuits) {
    click("inGameUiManager.BackBtn");
    click("inGameUiManager.QuitGame");
    EXPECT_TRUE(fh::App::quitRequested());
    // Unlike the log-out, quitting keeps the stored points.
    EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 2000);
}

TEST_F(MenusTest, LayoutChoiceSwitchesPanelsAndMarks) {
    click("GameManager.okbutton");
    click("inGameUiManager.privacybutton");
    click("inGameUiManager.SettingMain");
    click("inGameUiManager.Controls");
    click("inGameUiManager.LEftpanel");
    // Chosen from the menu, the layout waits for the duel view.
    EXPECT_TRUE(switchedOn(menu(), Panel::LeftLayout));
    // The two layouts exclude each other: choosing one switches the other off, and the green marks
    // follow the choice.
    EXPECT_FALSE(switchedOn(menu(), Panel::RightLayout));
    EXPECT_FALSE(panel(Panel::LeftLayout));
    EXPECT_TRUE(shown(&menu().Greenpic->gameObject()));
    EXPECT_FALSE(shown(&menu().Greenpic1->gameObject()));
    click("inGameUiManager.RIGHTpanel");
    EXPECT_TRUE(switchedOn(menu(), Panel::RightLayout));
    EXPECT_FALSE(switchedOn(menu(), Panel::LeftLayout));
    // Going back leads one level up at a time, from the controls to the settings and from there to
    // the main menu.
    click("inGameUiManager.ControlBack");
    EXPECT_TRUE(panel(Panel::Settings));
    EXPECT_FALSE(panel(Panel::Controls));
    click("inGameUiManager.SettingMainBB");
    EXPECT_TRUE(panel(Panel::MainMenu));
}

// Draw order is scene order: a panel opened over another must come after it
// among the canvas's children, and a shown backdrop catches every tap on it.
TEST_F(MenusTest, PanelsOpenedOverOthersDrawAboveThemAndPracticeLeavesItsControlsFree) {
    // Gives the panel's position among its parent's children; a larger number draws later and so
    // on top. Positions can be compared only between panels with the same parent. A panel that is
    // not found gets the number of children, one past the last valid position.
    auto order = [this](Panel panel) {
        const fh::GameObject* p = menu().Gamepannel[panelIndex(panel)].get();
        const auto& siblings = p->parent()->children();
        for (size_t k = 0; k < siblings.size(); ++k)
            if (siblings[k].get() == p) return k;
        return siblings.size();
    };
    // Settings, then the tutorial over it, then the tutorial's controls over both.
    EXPECT_LT(order(Panel::Settings), order(Panel::Tutorial));
    EXPECT_LT(order(Panel::Tutorial), order(Panel::Controls));

    click("GameManager.okbutton");
    click("inGameUiManager.privacybutton");
    click("inGameUiManager.SettingMain");
    click("inGameUiManager.tutorial");
    click("inGameUiManager.Continue");
    EXPECT_TRUE(panel(Panel::Controls));
    // The controls were reached through the tutorial this time, and going back must still land on
    // the settings with the tutorial closed as well.
    click("inGameUiManager.ControlBack");
    EXPECT_TRUE(panel(Panel::Settings));
    EXPECT_FALSE(panel(Panel::Controls));
    EXPECT_FALSE(panel(Panel::Tutorial));
    click("inGameUiManager.SettingMainBB");

    click("inGameUiManager.PraticeClick");
    click("inGameUiManager.play");
    frames(1);
    for (size_t i = 0; i < menu().Gamepannel.size(); ++i) {
        // A panel's position in the list is its identity, so the index converts straight to the
        // enum value.
        const Panel id{i};
        if (!panel(id) || id == Panel::LeftLayout || id == Panel::RightLayout) continue;  // the duel's own
        // A shown panel passes if it has no image of its own or a fully transparent one. Any other
        // backdrop is taken to lie over the practice controls.
        auto* backdrop = menu().Gamepannel[i]->getComponent<fh::Image>();
        EXPECT_TRUE(!backdrop || backdrop->color.a == 0) << "panel " << i << " covers the practice controls";
    }
}

TEST_F(MenusTest, EveryHandlerOfTheControllerIsBoundInTheScene) {
    // Collects the names of the controller's operations that take no arguments, the form a button
    // can call. Operations with arguments and all fields are passed over.
    struct Names : fh::Describe {
        std::vector<std::string> ops;
        void fieldPtr(const char*, fh::FieldPtr) override {}
        void operation(const char* n, fh::Operation op) override {
            if (std::holds_alternative<std::function<void()>>(op)) ops.emplace_back(n);
        }
    } names;
    menu().describe(names);
    // Called by code, not by controls.
    const std::vector<std::string> byCode{"SetValues", "SetValuesprivacy", "Welcomepanel", "privacypolicy",
                                          "MAtchMakingLobby", "vspannel", "particles", "showGame",
                                          "winscene", "losescene", "Tiescene", "hitshot"};
    // A new handler without arguments must be bound to a button in the scene or listed above as
    // called by code; otherwise this loop reports it by name. It goes on after a failure, so one
    // run lists every unbound handler.
    for (const auto& op : names.ops) {
        if (std::find(byCode.begin(), byCode.end(), op) != byCode.end()) continue;
        EXPECT_NE(fh::findButtonFor("inGameUiManager." + op, true), nullptr) << op;
    }
}

}  // namespace
}  // namespace front_test
