#include "practice/inGameUiManagerPr.h"

#include "platform/App.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "practice/LevelManagerPractise.h"

fh::Live<inGameUiManagerPr> inGameUiManagerPr::instance;
FH_LIVE(inGameUiManagerPr, instance)

namespace {

constexpr int kMainScene = 1;
constexpr int kPracticeScene = 2;

void setPicture(const fh::Ref<fh::Image>& image, const std::string& picture) {
    if (auto* i = image.get()) i->sprite = picture;
}

}  // namespace

void inGameUiManagerPr::describe(fh::Describe& d) {
    d.field("Gamepannel", Gamepannel);
    d.field("comments", comments);
    d.field("Origionals", Origionals);
    d.field("spriterendererwin", spriterendererwin);
    d.field("spriterendererlose", spriterendererlose);
    d.field("spriterendererwinLosePanel", spriterendererwinLosePanel);
    d.field("spriterendererloseLosePanel", spriterendererloseLosePanel);
    d.field("Vanish", Vanish);
    d.field("newsprite", newsprite);
    d.field("oldsprite", oldsprite);

    d.op("Lobby", [this] { Lobby(); });
    d.op("profile", [this] { profile(); });
    d.op("Rank", [this] { Rank(); });
    d.op("dailycoins", [this] { dailycoins(); });
    d.op("comingsoon", [this] { comingsoon(); });
    d.op("shop", [this] { shop(); });
    d.op("BackBtn", [this] { BackBtn(); });
    d.op("SettingMain", [this] { SettingMain(); });
    d.op("SettingMainBB", [this] { SettingMainBB(); });
    d.op("Controls", [this] { Controls(); });
    d.op("Continue", [this] { Continue(); });
    d.op("ControlBack", [this] { ControlBack(); });
    d.op("ControlsIngameBB", [this] { ControlsIngameBB(); });
    d.op("ControlBackInGame", [this] { ControlBackInGame(); });
    d.op("tutorial", [this] { tutorial(); });
    d.op("Resume", [this] { Resume(); });
    d.op("LEftpanel", [this] { LEftpanel(); });
    d.op("RIGHTpanel", [this] { RIGHTpanel(); });
    d.op("play", [this] { play(); });
    d.op("QuitGame", [this] { QuitGame(); });
    d.op("PauseButton", [this] { PauseButton(); });
    d.op("RESUMEButton", [this] { RESUMEButton(); });
    d.op("SETTINGInGame", [this] { SETTINGInGame(); });
    d.op("SETTINGInGameBB", [this] { SETTINGInGameBB(); });
    d.op("RESTARTButton", [this] { RESTARTButton(); });
    d.op("MainMenu", [this] { MainMenu(); });
    d.op("PauseButtonpractice", [this] { PauseButtonpractice(); });
    d.op("ResumePractice", [this] { ResumePractice(); });
    d.op("RestartPractice", [this] { RestartPractice(); });
    d.op("PracticeMenu", [this] { PracticeMenu(); });
    d.op("Easy", [this] { Easy(); });
    d.op("Normal", [this] { Normal(); });
    d.op("Hard", [this] { Hard(); });
    d.op("MAtchMakingLobby", [this] { MAtchMakingLobby(); });
    d.op("vspannel", [this] { run(vspannel()); });
    d.op("showGame", [this] { run(showGame()); });
    d.op("VanishObj", [this] { run(VanishObj()); });
    d.op("winscene", [this] { winscene(); });
    d.op("losescene", [this] { losescene(); });
    d.op("winlosepanelRematch", [this] { winlosepanelRematch(); });
    d.op("winlosepanellobby", [this] { winlosepanellobby(); });
    d.opInt("VictoryText", [this](int32_t no) { VictoryText(no); });
    d.opInt("HideText", [this](int32_t no) { run(HideText(no)); });
}

void inGameUiManagerPr::awake() { instance = this; }

void inGameUiManagerPr::showPanel(PracticePanel panel, bool shown) {
    if (panelIndex(panel) < Gamepannel.size()) show(Gamepannel[panelIndex(panel)], shown);
}

// Navigation.
void inGameUiManagerPr::Lobby() { showPanel(PracticePanel::MainMenu, true); }
void inGameUiManagerPr::profile() {
    showPanel(PracticePanel::Profile, true);
    showPanel(PracticePanel::MainMenu, false);
}
void inGameUiManagerPr::Rank() { showPanel(PracticePanel::RankList, true); }
void inGameUiManagerPr::dailycoins() { showPanel(PracticePanel::DailyCoins, true); }
void inGameUiManagerPr::comingsoon() { showPanel(PracticePanel::ComingSoon, true); }
void inGameUiManagerPr::shop() { showPanel(PracticePanel::Shop, true); }
void inGameUiManagerPr::BackBtn() { showPanel(PracticePanel::Back, true); }
void inGameUiManagerPr::SettingMain() {
    showPanel(PracticePanel::Settings, true);
    showPanel(PracticePanel::MainMenu, false);
}
void inGameUiManagerPr::SettingMainBB() {
    showPanel(PracticePanel::MainMenu, true);
    showPanel(PracticePanel::Settings, false);
}
void inGameUiManagerPr::Controls() { showPanel(PracticePanel::Controls, true); }
void inGameUiManagerPr::Continue() { showPanel(PracticePanel::Controls, true); }
void inGameUiManagerPr::ControlBack() {
    showPanel(PracticePanel::Settings, true);
    showPanel(PracticePanel::Controls, false);
    showPanel(PracticePanel::Tutorial, false);
}
void inGameUiManagerPr::ControlsIngameBB() { showPanel(PracticePanel::ControlsInPlay, true); }
void inGameUiManagerPr::ControlBackInGame() {
    showPanel(PracticePanel::SettingsInPlay, true);
    showPanel(PracticePanel::ControlsInPlay, false);
    showPanel(PracticePanel::Tutorial, false);
}
void inGameUiManagerPr::tutorial() { showPanel(PracticePanel::Tutorial, true); }
void inGameUiManagerPr::Resume() {
    fh::Time::setTimeScale(1);
    showPanel(PracticePanel::Tutorial, false);
}
void inGameUiManagerPr::LEftpanel() {
    showPanel(PracticePanel::LeftLayout, true);
    showPanel(PracticePanel::RightLayout, false);
}
void inGameUiManagerPr::RIGHTpanel() {
    showPanel(PracticePanel::LeftLayout, false);
    showPanel(PracticePanel::RightLayout, true);
}
void inGameUiManagerPr::play() {
    showPanel(PracticePanel::Start, true);
    fh::Time::setTimeScale(1);
}
void inGameUiManagerPr::QuitGame() {
    fh::Prefs::flush();
    fh::App::quit();
}

// Pause flow. A restart keeps the time scale: the new run stays frozen until
// a handler that sets it back to 1 is used.
void inGameUiManagerPr::PauseButton() {
    fh::Time::setTimeScale(0);
    showPanel(PracticePanel::Pause, true);
}
void inGameUiManagerPr::RESUMEButton() {
    fh::Time::setTimeScale(1);
    showPanel(PracticePanel::Pause, false);
}
void inGameUiManagerPr::SETTINGInGame() {
    showPanel(PracticePanel::SettingsInPlay, true);
    showPanel(PracticePanel::Pause, false);
}
void inGameUiManagerPr::SETTINGInGameBB() {
    showPanel(PracticePanel::Pause, true);
    showPanel(PracticePanel::SettingsInPlay, false);
}
void inGameUiManagerPr::RESTARTButton() {
    showPanel(PracticePanel::Pause, false);
    fh::SceneManager::reload();
}
void inGameUiManagerPr::MainMenu() {
    showPanel(PracticePanel::MainMenu, true);
    showPanel(PracticePanel::Pause, false);
}
void inGameUiManagerPr::PauseButtonpractice() {
    fh::Time::setTimeScale(0);
    showPanel(PracticePanel::MainMenu, true);
}
void inGameUiManagerPr::ResumePractice() {
    fh::Time::setTimeScale(1);
    showPanel(PracticePanel::MainMenu, false);
}
void inGameUiManagerPr::RestartPractice() {
    fh::Time::setTimeScale(1);
    fh::SceneManager::load(kPracticeScene);
}
void inGameUiManagerPr::PracticeMenu() { fh::SceneManager::load(kMainScene); }

// Set-up.
void inGameUiManagerPr::chooseVariant(size_t variant) {
    showPanel(PracticePanel::Difficulty, false);
    showPanel(PracticePanel::Matching, true);
    // The chosen variant first, then the other two in order.
    if (variant < Origionals.size()) show(Origionals[variant], true);
    for (size_t i = 0; i < 3 && i < Origionals.size(); ++i)
        if (i != variant) show(Origionals[i], false);
}
void inGameUiManagerPr::Easy() { chooseVariant(0); }
void inGameUiManagerPr::Normal() { chooseVariant(1); }
void inGameUiManagerPr::Hard() {
    chooseVariant(2);
    run(VanishObj());
}

void inGameUiManagerPr::MAtchMakingLobby() {
    showPanel(PracticePanel::Matching, true);
    run(vspannel());
}

fh::Sequence inGameUiManagerPr::vspannel() {
    co_await fh::wait(4.0f);
    showPanel(PracticePanel::Matching, false);
    showPanel(PracticePanel::Versus, true);
    co_await fh::wait(3.0f);
    run(showGame());
}

fh::Sequence inGameUiManagerPr::showGame() {
    showPanel(PracticePanel::Versus, false);
    co_await fh::wait(2.0f);
    if (auto* lm = LevelManagerPractise::Instance.get()) lm->runTimer = true;
}

// Each use of Hard starts one more loop; loops run side by side until the scene ends.
fh::Sequence inGameUiManagerPr::VanishObj() {
    showVanish(false);
    co_await fh::wait(2.0f);
    showVanish(true);
    co_await fh::wait(3.0f);
    run(VanishObj());
}

void inGameUiManagerPr::showVanish(bool shown) {
    for (size_t i = 0; i < kVanishCount && i < Vanish.size(); ++i) show(Vanish[i], shown);
}

// Results.
void inGameUiManagerPr::winscene() {
    showPanel(PracticePanel::Win, true);
    showPanel(PracticePanel::Lose, false);
    setPicture(spriterendererwin, newsprite);
    setPicture(spriterendererlose, oldsprite);
}
void inGameUiManagerPr::losescene() {
    showPanel(PracticePanel::Lose, true);
    showPanel(PracticePanel::Win, false);
    setPicture(spriterendererwinLosePanel, oldsprite);
    setPicture(spriterendererloseLosePanel, newsprite);
}
void inGameUiManagerPr::winlosepanelRematch() {
    showPanel(PracticePanel::Win, false);
    showPanel(PracticePanel::Lose, false);
    fh::SceneManager::load(fh::SceneManager::activeName());
}
void inGameUiManagerPr::winlosepanellobby() {
    showPanel(PracticePanel::MainMenu, true);
    showPanel(PracticePanel::Win, false);
    showPanel(PracticePanel::Lose, false);
}

// A comment number outside the list shows nothing.
void inGameUiManagerPr::showComment(int32_t no, bool shown) {
    if (no < 0 || static_cast<size_t>(no) >= comments.size()) return;
    if (auto* t = comments[static_cast<size_t>(no)].get()) t->gameObject().setActive(shown);
}
void inGameUiManagerPr::VictoryText(int32_t no) {
    showComment(no, true);
    run(HideText(no));
}
fh::Sequence inGameUiManagerPr::HideText(int32_t no) {
    co_await fh::wait(3.0f);
    showComment(no, false);
}
