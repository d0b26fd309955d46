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

void show(const fh::Ref<fh::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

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

void inGameUiManagerPr::showPanel(size_t index, bool shown) {
    if (index < Gamepannel.size()) show(Gamepannel[index], shown);
}

// Navigation.
void inGameUiManagerPr::Lobby() { showPanel(0, true); }
void inGameUiManagerPr::profile() {
    showPanel(11, true);
    showPanel(0, false);
}
void inGameUiManagerPr::Rank() { showPanel(5, true); }
void inGameUiManagerPr::dailycoins() { showPanel(14, true); }
void inGameUiManagerPr::comingsoon() { showPanel(15, true); }
void inGameUiManagerPr::shop() { showPanel(16, true); }
void inGameUiManagerPr::BackBtn() { showPanel(19, true); }
void inGameUiManagerPr::SettingMain() {
    showPanel(6, true);
    showPanel(0, false);
}
void inGameUiManagerPr::SettingMainBB() {
    showPanel(0, true);
    showPanel(6, false);
}
void inGameUiManagerPr::Controls() { showPanel(2, true); }
void inGameUiManagerPr::Continue() { showPanel(2, true); }
void inGameUiManagerPr::ControlBack() {
    showPanel(6, true);
    showPanel(2, false);
    showPanel(8, false);
}
void inGameUiManagerPr::ControlsIngameBB() { showPanel(21, true); }
void inGameUiManagerPr::ControlBackInGame() {
    showPanel(20, true);
    showPanel(21, false);
    showPanel(8, false);
}
void inGameUiManagerPr::tutorial() { showPanel(8, true); }
void inGameUiManagerPr::Resume() {
    fh::Time::setTimeScale(1);
    showPanel(8, false);
}
void inGameUiManagerPr::LEftpanel() {
    showPanel(9, true);
    showPanel(10, false);
}
void inGameUiManagerPr::RIGHTpanel() {
    showPanel(9, false);
    showPanel(10, true);
}
void inGameUiManagerPr::play() {
    showPanel(18, true);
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
    showPanel(7, true);
}
void inGameUiManagerPr::RESUMEButton() {
    fh::Time::setTimeScale(1);
    showPanel(7, false);
}
void inGameUiManagerPr::SETTINGInGame() {
    showPanel(20, true);
    showPanel(7, false);
}
void inGameUiManagerPr::SETTINGInGameBB() {
    showPanel(7, true);
    showPanel(20, false);
}
void inGameUiManagerPr::RESTARTButton() {
    showPanel(7, false);
    fh::SceneManager::reload();
}
void inGameUiManagerPr::MainMenu() {
    showPanel(0, true);
    showPanel(7, false);
}
void inGameUiManagerPr::PauseButtonpractice() {
    fh::Time::setTimeScale(0);
    showPanel(0, true);
}
void inGameUiManagerPr::ResumePractice() {
    fh::Time::setTimeScale(1);
    showPanel(0, false);
}
void inGameUiManagerPr::RestartPractice() {
    fh::Time::setTimeScale(1);
    fh::SceneManager::load(kPracticeScene);
}
void inGameUiManagerPr::PracticeMenu() { fh::SceneManager::load(kMainScene); }

// Set-up.
void inGameUiManagerPr::chooseVariant(size_t variant) {
    showPanel(17, false);
    showPanel(3, true);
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
    showPanel(3, true);
    run(vspannel());
}

fh::Sequence inGameUiManagerPr::vspannel() {
    co_await fh::wait(4.0f);
    showPanel(3, false);
    showPanel(1, true);
    co_await fh::wait(3.0f);
    run(showGame());
}

fh::Sequence inGameUiManagerPr::showGame() {
    showPanel(1, false);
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
    showPanel(12, true);
    showPanel(13, false);
    setPicture(spriterendererwin, newsprite);
    setPicture(spriterendererlose, oldsprite);
}
void inGameUiManagerPr::losescene() {
    showPanel(13, true);
    showPanel(12, false);
    setPicture(spriterendererwinLosePanel, oldsprite);
    setPicture(spriterendererloseLosePanel, newsprite);
}
void inGameUiManagerPr::winlosepanelRematch() {
    showPanel(12, false);
    showPanel(13, false);
    fh::SceneManager::load(fh::SceneManager::activeName());
}
void inGameUiManagerPr::winlosepanellobby() {
    showPanel(0, true);
    showPanel(12, false);
    showPanel(13, false);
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
