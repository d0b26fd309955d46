/*
 * Answers the practice menus' buttons by switching panels, loading scenes and setting the time
 * scale. Set-up after a match request is a chain of timed sequences: MAtchMakingLobby starts
 * vspannel, which starts showGame, which sets runTimer on the live LevelManagerPractise so that
 * its update counts the clock down. Choosing a difficulty swaps panels and range variants but does
 * not start that chain. The handlers share the time scale: PauseButton and PauseButtonpractice set
 * it to 0, while play, ResumePractice and RestartPractice set it back to 1.
 */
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

// Skips an image that is not there, so a result panel with a missing marker still opens.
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

    describeNavigation(d);
    d.op("SettingMain", [this] { SettingMain(); });
    d.op("Controls", [this] { Controls(); });
    d.op("ControlsIngameBB", [this] { ControlsIngameBB(); });
    d.op("LEftpanel", [this] { LEftpanel(); });
    d.op("RIGHTpanel", [this] { RIGHTpanel(); });
    d.op("play", [this] { play(); });
    d.op("QuitGame", [this] { QuitGame(); });
    d.op("PauseButton", [this] { PauseButton(); });
    d.op("SETTINGInGame", [this] { SETTINGInGame(); });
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
    // These three are timed sequences, so their handlers pass them to run, as the calls further
    // down do.
    d.op("vspannel", [this] { run(vspannel()); });
    d.op("showGame", [this] { run(showGame()); });
    d.op("VanishObj", [this] { run(VanishObj()); });
    d.op("winscene", [this] { winscene(); });
    d.op("losescene", [this] { losescene(); });
    d.op("winlosepanellobby", [this] { winlosepanellobby(); });
}

void inGameUiManagerPr::awake() { fh::claimLive(instance, *this, fh::LiveClaim::LastWins); }

// Navigation.
void inGameUiManagerPr::SettingMain() {
    showPanel(PracticePanel::Settings, true);
    showPanel(PracticePanel::MainMenu, false);
}
void inGameUiManagerPr::Controls() { showPanel(PracticePanel::Controls, true); }
void inGameUiManagerPr::ControlsIngameBB() { showPanel(PracticePanel::ControlsInGame, true); }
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
    // MainMenu can be reached from the pause panel with the scale still at 0; without this line
    // time would stand still behind the start panel.
    fh::Time::setTimeScale(1);
}
void inGameUiManagerPr::QuitGame() {
    // Stored settings are flushed first, while the program is still sure to be running.
    fh::Prefs::flush();
    fh::App::quit();
}

// Pause flow. A restart keeps the time scale: the new run stays frozen until
// a handler that sets it back to 1 is used.
void inGameUiManagerPr::PauseButton() {
    fh::Time::setTimeScale(0);
    showPanel(PracticePanel::Pause, true);
}
// Opened from a pause: the time scale is left alone, so the game stays frozen behind the settings.
void inGameUiManagerPr::SETTINGInGame() {
    showPanel(PracticePanel::SettingsInGame, true);
    showPanel(PracticePanel::Pause, false);
}
void inGameUiManagerPr::RESTARTButton() {
    showPanel(PracticePanel::Pause, false);
    fh::SceneManager::reload();
}
void inGameUiManagerPr::MainMenu() {
    showPanel(PracticePanel::MainMenu, true);
    showPanel(PracticePanel::Pause, false);
}
// Pairs with ResumePractice: both work on the main menu panel, not on the Pause panel that
// PauseButton opens.
void inGameUiManagerPr::PauseButtonpractice() {
    fh::Time::setTimeScale(0);
    showPanel(PracticePanel::MainMenu, true);
}
void inGameUiManagerPr::ResumePractice() {
    fh::Time::setTimeScale(1);
    showPanel(PracticePanel::MainMenu, false);
}
// Loads the practice scene by number with time running, whereas RESTARTButton reloads the current
// scene.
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
    // With variant 1 this hides entries 0 and 2. The size checks let a shorter list pass, and
    // entries from 3 on are left as they are.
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

// Counted from the start of this sequence, the waits add up to 9 s: matching for 4, versus for 3,
// then 2 more in showGame before the clock is released.
fh::Sequence inGameUiManagerPr::vspannel() {
    co_await fh::wait(4.0f);
    showPanel(PracticePanel::Matching, false);
    showPanel(PracticePanel::Versus, true);
    co_await fh::wait(3.0f);
    // showGame runs as a sequence of its own; this one ends here without waiting for it.
    run(showGame());
}

fh::Sequence inGameUiManagerPr::showGame() {
    showPanel(PracticePanel::Versus, false);
    co_await fh::wait(2.0f);
    // LevelManagerPractise::update returns before its countdown while runTimer is false. With no
    // live manager the flag is simply not set.
    if (auto* lm = needs(LevelManagerPractise::Instance)) lm->runTimer = true;
}

// Each use of Hard starts one more loop; loops run side by side until the scene ends.
fh::Sequence inGameUiManagerPr::VanishObj() {
    // A cycle takes 5 s, 2 hidden and 3 shown, and begins hidden. The waits hand control back to
    // the game; without them this endless loop would never leave the frame.
    for (;;) {
        showVanish(false);
        co_await fh::wait(2.0f);
        showVanish(true);
        co_await fh::wait(3.0f);
    }
}

void inGameUiManagerPr::showVanish(bool shown) {
    // Bounded by both the constant and the list: with 4 entries all 4 switch, with 8 the last two
    // keep their state.
    for (size_t i = 0; i < kVanishCount && i < Vanish.size(); ++i) show(Vanish[i], shown);
}

// Results.
void inGameUiManagerPr::winscene() {
    showPanel(PracticePanel::Win, true);
    showPanel(PracticePanel::Lose, false);
    // The win panel's own pair of markers: the win marker gets newsprite, the lose marker
    // oldsprite.
    setPicture(spriterendererwin, newsprite);
    setPicture(spriterendererlose, oldsprite);
}
void inGameUiManagerPr::losescene() {
    showPanel(PracticePanel::Lose, true);
    showPanel(PracticePanel::Win, false);
    // The lose panel has a separate pair, filled the other way round from winscene.
    setPicture(spriterendererwinLosePanel, oldsprite);
    setPicture(spriterendererloseLosePanel, newsprite);
}
// Hides both result panels, so it serves as the way back from either without knowing which was
// open.
void inGameUiManagerPr::winlosepanellobby() {
    showPanel(PracticePanel::MainMenu, true);
    showPanel(PracticePanel::Win, false);
    showPanel(PracticePanel::Lose, false);
}

