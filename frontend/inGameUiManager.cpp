#include "frontend/inGameUiManager.h"

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "flow/CutsceneScript.h"
#include "flow/OneShotMusic.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/Animator.h"
#include "platform/App.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsHandler.h"
#include "shooter/weaponSystem.h"

fh::Live<inGameUiManager> inGameUiManager::instance;
FH_LIVE(inGameUiManager, instance)
bool inGameUiManager::practiceAfterReload = false;

namespace {

// Panel indices of Gamepannel.
enum Panel : size_t {
    kMainMenu = 0,
    kVersus = 1,
    kControls = 2,
    kMatching = 3,
    kRankList = 5,
    kSettings = 6,
    kPause = 7,
    kTutorial = 8,
    kLeftLayout = 9,
    kRightLayout = 10,
    kProfile = 11,
    kWin = 12,
    kLose = 13,
    kDailyCoins = 14,
    kComingSoon = 15,
    kShop = 16,
    kDifficulty = 17,
    kBet = 18,
    kBack = 19,
    kSettingsInGame = 20,
    kControlsInGame = 21,
    kWelcome = 23,
    kLeaveDuel = 24,
    kPracticePlay = 25,
    kPracticePause = 26,
    kPracticeSettings = 27,
    kLeavePractice = 28,
    kPrivacy = 29,
    kTie = 30,
    kRate = 31,
};

void show(const fh::Ref<fh::GameObject>& obj, bool shown) {
    if (auto* o = obj.get()) o->setActive(shown);
}

}  // namespace

void inGameUiManager::describe(fh::Describe& d) {
    d.field("audio", audio);
    d.field("Greenpic", Greenpic);
    d.field("Greenpic1", Greenpic1);
    d.field("WeaponSystem", WeaponSystem);
    d.field("WeaponSystemPractise", WeaponSystemPractise);
    d.field("Objects", Objects);
    d.field("camera", camera);
    d.field("once", once);
    d.field("pathan", pathan);
    d.field("TpsCamera", TpsCamera);
    d.field("TpsCamera_base", TpsCamera_base);
    d.field("CanvasObj", CanvasObj);
    d.field("FxCamera", FxCamera);
    d.field("Gamepannel", Gamepannel);
    d.field("comments", comments);
    d.field("Origionals", Origionals);
    d.field("CutScene", CutScene);
    d.field("matchingFinished", matchingFinished);
    d.field("confeti", confeti);
    d.field("canvas", canvas);
    d.field("music", music);
    d.field("PraticeMode", PraticeMode);
    d.field("MultiplayerMode", MultiplayerMode);
    d.field("PlayBtn", PlayBtn);
    d.field("LoadingScreen", LoadingScreen);
    d.field("siteAddress", siteAddress);
    d.field("storeAddress", storeAddress);
    d.field("lobbyAfterMatch", lobbyAfterMatch);

    d.op("SetValues", [this] { SetValues(); });
    d.op("SetValuesprivacy", [this] { SetValuesprivacy(); });
    d.op("Welcomepanel", [this] { Welcomepanel(); });
    d.op("privacypolicy", [this] { privacypolicy(); });
    d.op("privacybutton", [this] { privacybutton(); });
    d.op("privacyweb", [this] { privacyweb(); });
    d.op("Termsofservicesweb", [this] { Termsofservicesweb(); });
    d.op("MultiClick", [this] { MultiClick(); });
    d.op("PraticeClick", [this] { PraticeClick(); });
    d.op("play", [this] { play(); });
    d.op("Lobby", [this] { Lobby(); });
    d.op("profile", [this] { profile(); });
    d.op("Rank", [this] { Rank(); });
    d.op("dailycoins", [this] { dailycoins(); });
    d.op("comingsoon", [this] { comingsoon(); });
    d.op("shop", [this] { shop(); });
    d.op("plusCoins", [this] { plusCoins(); });
    d.op("plusdiamond", [this] { plusdiamond(); });
    d.op("BackBtn", [this] { BackBtn(); });
    d.op("RateBtn", [this] { RateBtn(); });
    d.op("SettingMain", [this] { SettingMain(); });
    d.op("SettingMainBB", [this] { SettingMainBB(); });
    d.op("Controls", [this] { Controls(); });
    d.op("Continue", [this] { Continue(); });
    d.op("ControlBack", [this] { ControlBack(); });
    d.op("ControlsIngame", [this] { ControlsIngame(); });
    d.op("ControlBackInGame", [this] { ControlBackInGame(); });
    d.op("tutorial", [this] { tutorial(); });
    d.op("Resume", [this] { Resume(); });
    d.op("LEftpanel", [this] { LEftpanel(); });
    d.op("RIGHTpanel", [this] { RIGHTpanel(); });
    d.op("PauseButton", [this] { PauseButton(); });
    d.op("RESUMEButton", [this] { RESUMEButton(); });
    d.op("SETTINGInGame", [this] { SETTINGInGame(); });
    d.op("SETTINGInGameBB", [this] { SETTINGInGameBB(); });
    d.op("RESTARTButton", [this] { RESTARTButton(); });
    d.op("MainMenu", [this] { MainMenu(); });
    d.op("REQUITButtonNo", [this] { REQUITButtonNo(); });
    d.op("REQUITButtonYes", [this] { REQUITButtonYes(); });
    d.op("PractisePause", [this] { PractisePause(); });
    d.op("RESUMEButtonPractise", [this] { RESUMEButtonPractise(); });
    d.op("practiseSetting", [this] { practiseSetting(); });
    d.op("PractiseSettingBack", [this] { PractiseSettingBack(); });
    d.op("RESTARTButtonPractise", [this] { RESTARTButtonPractise(); });
    d.op("MainMenuPractise", [this] { MainMenuPractise(); });
    d.op("REQUITButtonNoPractise", [this] { REQUITButtonNoPractise(); });
    d.op("REQUITButtonYesPractise", [this] { REQUITButtonYesPractise(); });
    d.op("QuitGame", [this] { QuitGame(); });
    d.op("logoutGame", [this] { logoutGame(); });
    d.op("RateUs", [this] { RateUs(); });
    d.op("PractiseScene", [this] { PractiseScene(); });
    d.op("closeRank", [this] { closeRank(); });
    d.op("closeProfile", [this] { closeProfile(); });
    d.op("closeDailycoins", [this] { closeDailycoins(); });
    d.op("closeComingsoon", [this] { closeComingsoon(); });
    d.op("closeShop", [this] { closeShop(); });
    d.op("closeBack", [this] { closeBack(); });
    d.op("closeTie", [this] { closeTie(); });
    d.op("closeRate", [this] { closeRate(); });
    d.op("MAtchMakingLobby", [this] { MAtchMakingLobby(); });
    d.op("vspannel", [this] { run(vspannel()); });
    d.op("particles", [this] { run(particles()); });
    d.op("showGame", [this] { run(showGame()); });
    d.op("Easy", [this] { Easy(); });
    d.op("Normal", [this] { Normal(); });
    d.op("Hard", [this] { Hard(); });
    d.op("Lobbymatch", [this] { Lobbymatch(); });
    d.op("winscene", [this] { winscene(); });
    d.op("losescene", [this] { losescene(); });
    d.op("Tiescene", [this] { Tiescene(); });
    d.op("WinRematch", [this] { WinRematch(); });
    d.op("winlosepanelRematch", [this] { winlosepanelRematch(); });
    d.op("winlosepanellobby", [this] { winlosepanellobby(); });
    d.opInt("VictoryText", [this](int32_t no) { VictoryText(no); });
    d.opInt("HideText", [this](int32_t no) { run(HideText(no)); });
    d.op("hitshot", [this] { run(hitshot()); });
}

// ---------------------------------------------------------------- [SECTION] start-up

void inGameUiManager::awake() { instance = this; }

void inGameUiManager::start() {
    if (auto* ads = AdsHandler::AdsInstance.get()) {
        if (ads->AdsInitialized) ads->ShowBannerAd();
        matchingFinished = true;
    }
    if (fh::Prefs::getInt("Reatart") == 1) {
        showPanel(kBet, true);
        showPanel(kMainMenu, false);
        fh::Prefs::setInt("Reatart", 0);
        fh::Prefs::flush();
    }
    SetValues();
    SetValuesprivacy();
    Welcomepanel();
    if (practiceAfterReload) {
        practiceAfterReload = false;
        run(startPractice());
    }
}

// One frame later, once the weapon and the turn controller have started.
fh::Sequence inGameUiManager::startPractice() {
    co_await fh::nextFrame();
    PraticeClick();
    play();
}

void inGameUiManager::showPanel(size_t index, bool shown) {
    if (index < Gamepannel.size()) show(Gamepannel[index], shown);
}

bool inGameUiManager::panelShown(size_t index) const {
    if (index >= Gamepannel.size()) return false;
    auto* p = Gamepannel[index].get();
    return p && p->activeInHierarchy();
}

void inGameUiManager::adBreak() {
    if (auto* ads = AdsHandler::AdsInstance.get(); ads && ads->AdsInitialized) ads->ShowInterstitialAd();
}

// The finished match used up this copy's turn controller, match end, weapon
// and cameras: the next duel opens on the bet panel of a fresh copy, practice
// starts by itself in one.
void inGameUiManager::reloadForNextMatch() {
    if (MultiplayerMode) {
        fh::Prefs::setInt("Reatart", 1);
        fh::Prefs::flush();
    } else {
        practiceAfterReload = true;
    }
    fh::Time::setTimeScale(1);
    reloadScene();
}

void inGameUiManager::reloadScene() { fh::SceneManager::load(fh::SceneManager::activeIndex()); }

void inGameUiManager::setCanvasMode(bool cameraSpace) {
    if (auto* c = canvas.get())
        c->renderMode = cameraSpace ? fh::Canvas::RenderMode::CameraSpace : fh::Canvas::RenderMode::ScreenOverlay;
}

// ---------------------------------------------------------------- [SECTION] first-run notices

void inGameUiManager::SetValues() {
    if (!fh::Prefs::hasKey("welcome")) fh::Prefs::setInt("welcome", 0);
}

void inGameUiManager::SetValuesprivacy() {
    if (!fh::Prefs::hasKey("privacy")) fh::Prefs::setInt("privacy", 0);
}

void inGameUiManager::Welcomepanel() {
    if (fh::Prefs::getInt("welcome") != 0) return;
    showPanel(kWelcome, true);
    fh::Prefs::setInt("welcome", 1);
}

void inGameUiManager::privacypolicy() {
    if (fh::Prefs::getInt("privacy") != 0) return;
    showPanel(kPrivacy, true);
    fh::Prefs::setInt("privacy", 1);
}

void inGameUiManager::privacybutton() { showPanel(kPrivacy, false); }

void inGameUiManager::privacyweb() { fh::App::openUrl(siteAddress + "/?page_id=1101"); }

void inGameUiManager::Termsofservicesweb() { fh::App::openUrl(siteAddress + "/?page_id=1122"); }

// ---------------------------------------------------------------- [SECTION] mode choice

void inGameUiManager::MultiClick() {
    PraticeMode = false;
    MultiplayerMode = true;
    if (auto* b = PlayBtn.get()) b->interactable = true;
}

void inGameUiManager::PraticeClick() {
    PraticeMode = true;
    if (auto* w = weaponSystem::instance.get()) w->Timestopper = true;
    if (auto* lm = LevelManager::Instance.get()) lm->runTimer = false;
    setCanvasMode(false);
    MultiplayerMode = false;
    if (auto* b = PlayBtn.get()) b->interactable = true;
}

void inGameUiManager::play() {
    if (lobbyAfterMatch && (MultiplayerMode || PraticeMode)) {
        reloadForNextMatch();
        return;
    }
    if (MultiplayerMode) {
        showPanel(kBet, true);
        fh::Time::setTimeScale(1);
    }
    if (PraticeMode) {
        show(camera, false);
        show(WeaponSystem, false);
        show(WeaponSystemPractise, true);
        show(Objects, true);
        show(TpsCamera_base, true);
        showPanel(kMainMenu, false);
        showPanel(kPracticePlay, true);
    }
}

// ---------------------------------------------------------------- [SECTION] navigation

void inGameUiManager::Lobby() { showPanel(kMainMenu, true); }

void inGameUiManager::profile() {
    showPanel(kProfile, true);
    showPanel(kMainMenu, false);
}

void inGameUiManager::Rank() { showPanel(kRankList, true); }
void inGameUiManager::dailycoins() { showPanel(kDailyCoins, true); }
void inGameUiManager::comingsoon() { showPanel(kComingSoon, true); }
void inGameUiManager::shop() { showPanel(kShop, true); }

void inGameUiManager::plusCoins() {
    showPanel(kShop, true);
    showPanel(kBet, false);
}

void inGameUiManager::plusdiamond() {
    showPanel(kShop, true);
    showPanel(kBet, false);
}

void inGameUiManager::BackBtn() { showPanel(kBack, true); }
void inGameUiManager::RateBtn() { showPanel(kRate, true); }

void inGameUiManager::SettingMain() {
    adBreak();
    showPanel(kSettings, true);
    showPanel(kMainMenu, false);
}

void inGameUiManager::SettingMainBB() {
    showPanel(kMainMenu, true);
    showPanel(kSettings, false);
}

void inGameUiManager::Controls() {
    showPanel(kControls, true);
    showPanel(kSettings, false);
}

void inGameUiManager::Continue() { showPanel(kControls, true); }

void inGameUiManager::ControlBack() {
    showPanel(kSettings, true);
    showPanel(kControls, false);
    showPanel(kTutorial, false);
}

void inGameUiManager::ControlsIngame() {
    showPanel(kControlsInGame, true);
    showPanel(kSettingsInGame, false);
}

void inGameUiManager::ControlBackInGame() {
    showPanel(kSettingsInGame, true);
    showPanel(kControlsInGame, false);
    showPanel(kTutorial, false);
}

void inGameUiManager::tutorial() { showPanel(kTutorial, true); }

void inGameUiManager::Resume() {
    fh::Time::setTimeScale(1);
    showPanel(kTutorial, false);
}

void inGameUiManager::LEftpanel() {
    showPanel(kLeftLayout, true);
    if (auto* g = Greenpic.get()) g->gameObject().setActive(true);
    showPanel(kRightLayout, false);
    if (auto* g = Greenpic1.get()) g->gameObject().setActive(false);
}

void inGameUiManager::RIGHTpanel() {
    showPanel(kRightLayout, true);
    if (auto* g = Greenpic1.get()) g->gameObject().setActive(true);
    showPanel(kLeftLayout, false);
    if (auto* g = Greenpic.get()) g->gameObject().setActive(false);
}

// ---------------------------------------------------------------- [SECTION] pause flow of a duel

void inGameUiManager::PauseButton() {
    adBreak();
    fh::Time::setTimeScale(0);
    showPanel(kPause, true);
}

void inGameUiManager::RESUMEButton() {
    fh::Time::setTimeScale(1);
    showPanel(kPause, false);
}

void inGameUiManager::SETTINGInGame() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(kSettingsInGame, true);
    showPanel(kPause, false);
}

void inGameUiManager::SETTINGInGameBB() {
    showPanel(kPause, true);
    showPanel(kSettingsInGame, false);
}

void inGameUiManager::RESTARTButton() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(kLeaveDuel, true);
    showPanel(kPause, false);
}

void inGameUiManager::MainMenu() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(kLeaveDuel, true);
    showPanel(kPause, false);
}

void inGameUiManager::REQUITButtonNo() {
    showPanel(kPause, true);
    showPanel(kLeaveDuel, false);
}

void inGameUiManager::REQUITButtonYes() {
    showPanel(kMainMenu, true);
    showPanel(kLeaveDuel, false);
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] pause flow of in-scene practice

void inGameUiManager::PractisePause() { showPanel(kPracticePause, true); }

void inGameUiManager::RESUMEButtonPractise() {
    fh::Time::setTimeScale(1);
    showPanel(kPracticePause, false);
}

void inGameUiManager::practiseSetting() {
    showPanel(kPracticeSettings, true);
    showPanel(kPracticePause, false);
}

void inGameUiManager::PractiseSettingBack() {
    showPanel(kPracticePause, true);
    showPanel(kPracticeSettings, false);
}

void inGameUiManager::RESTARTButtonPractise() {
    fh::Time::setTimeScale(1);
    showPanel(kLeavePractice, true);
    showPanel(kPracticePause, false);
}

void inGameUiManager::MainMenuPractise() {
    fh::Time::setTimeScale(1);
    showPanel(kLeavePractice, true);
    showPanel(kPracticePause, false);
}

void inGameUiManager::REQUITButtonNoPractise() {
    showPanel(kPracticePause, true);
    showPanel(kLeavePractice, false);
}

void inGameUiManager::REQUITButtonYesPractise() {
    showPanel(kMainMenu, true);
    showPanel(kLeavePractice, false);
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] leaving the app

void inGameUiManager::QuitGame() {
    adBreak();
    fh::Prefs::flush();
    fh::App::quit();
}

void inGameUiManager::logoutGame() {
    fh::Prefs::deleteAll();
    fh::App::quit();
}

void inGameUiManager::RateUs() {
    fh::App::openUrl(storeAddress + "/store/apps/details?id=com.quillet.fernhollow");
}

void inGameUiManager::PractiseScene() { show(LoadingScreen, true); }

// ---------------------------------------------------------------- [SECTION] close controls

void inGameUiManager::closeRank() { showPanel(kRankList, false); }

void inGameUiManager::closeProfile() { showPanel(kProfile, false); }

void inGameUiManager::closeDailycoins() { showPanel(kDailyCoins, false); }
void inGameUiManager::closeComingsoon() { showPanel(kComingSoon, false); }
// The shop is also reached from the bet panel, which hides itself on the way:
// closing it must not leave the player with no menu at all.
void inGameUiManager::closeShop() {
    showPanel(kShop, false);
    if (!panelShown(kBet)) showPanel(kMainMenu, true);
}
void inGameUiManager::closeBack() { showPanel(kBack, false); }
void inGameUiManager::closeTie() { showPanel(kTie, false); }
void inGameUiManager::closeRate() { showPanel(kRate, false); }

// ---------------------------------------------------------------- [SECTION] match set-up

void inGameUiManager::MAtchMakingLobby() {
    if (!matchingFinished) return;
    run(vspannel());
    matchingFinished = false;
}

fh::Sequence inGameUiManager::vspannel() {
    co_await fh::wait(9.0f);
    showPanel(kMatching, false);
    showPanel(kVersus, true);
    setCanvasMode(true);
    run(particles());
    co_await fh::wait(3.0f);
    run(showGame());
    if (auto* a = audio.get()) a->mute = true;
}

fh::Sequence inGameUiManager::particles() {
    co_await fh::wait(1.27f);
    if (auto* m = music.get()) m->hitSoundEffect();
    show(confeti, true);
    co_await fh::wait(1.6f);
    setCanvasMode(false);
    show(camera, false);
}

fh::Sequence inGameUiManager::showGame() {
    showPanel(kVersus, false);
    co_await fh::wait(2.0f);
    if (auto* ui = UiManager_GamePlay::instance.get()) show(ui->Tps_Cam, true);
    if (fh::Prefs::getInt("FirstGame") != 0) {
        showPanel(kRightLayout, true);
        showPanel(kDifficulty, true);
    } else {
        show(CutScene, true);
        if (auto* cut = CutsceneScript::instance.get()) run(cut->FirstCutScene());
        fh::Prefs::setInt("FirstGame", 1);
    }
    once = true;
    if (auto* lm = LevelManager::Instance.get()) lm->runTimer = true;
    if (auto* gm = GameManager::instance.get())
        for (auto& obj : gm->thingstooff) show(obj, true);
}

void inGameUiManager::chooseDifficulty(const char* stored, size_t variant) {
    adBreak();
    fh::Prefs::setString("PlayerDifficulty", stored);
    showPanel(kDifficulty, false);
    if (variant < Origionals.size()) show(Origionals[variant], true);
    for (size_t i = 0; i < Origionals.size() && i < 3; ++i)
        if (i != variant) show(Origionals[i], false);
}

void inGameUiManager::Easy() { chooseDifficulty("Easy", 0); }
void inGameUiManager::Normal() { chooseDifficulty("Normal", 1); }
void inGameUiManager::Hard() { chooseDifficulty("Difficult", 2); }

void inGameUiManager::Lobbymatch() {
    adBreak();
    showPanel(kMainMenu, true);
    fh::Prefs::flush();
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] results

void inGameUiManager::winscene() {
    showPanel(kWin, true);
    showPanel(kLose, false);
    show(TpsCamera, false);
    show(FxCamera, true);
    show(CanvasObj, false);
}

void inGameUiManager::losescene() {
    showPanel(kLose, true);
    showPanel(kWin, false);
}

void inGameUiManager::Tiescene() {
    showPanel(kTie, true);
    showPanel(kWin, false);
}

void inGameUiManager::WinRematch() {
    adBreak();
    fh::Prefs::setInt("Reatart", 1);
    reloadScene();
    fh::Time::setTimeScale(1);
}

void inGameUiManager::winlosepanelRematch() {
    showPanel(kWin, false);
    showPanel(kLose, false);
    fh::SceneManager::load(fh::SceneManager::activeName());
}

void inGameUiManager::winlosepanellobby() {
    showPanel(kMainMenu, true);
    showPanel(kWin, false);
    showPanel(kLose, false);
    show(CanvasObj, true);
    show(FxCamera, false);
    lobbyAfterMatch = true;
}

// ---------------------------------------------------------------- [SECTION] hit comments

void inGameUiManager::VictoryText(int32_t no) {
    if (no < 0 || static_cast<size_t>(no) >= comments.size()) return;
    if (auto* t = comments[no].get()) t->gameObject().setActive(true);
    run(HideText(no));
}

fh::Sequence inGameUiManager::HideText(int32_t no) {
    co_await fh::wait(3.0f);
    if (no < 0 || static_cast<size_t>(no) >= comments.size()) co_return;
    if (auto* t = comments[no].get()) t->gameObject().setActive(false);
}

fh::Sequence inGameUiManager::hitshot() {
    if (auto* p = pathan.get())
        if (auto* a = p->getComponent<fh::Animator>()) a->setBool("hit", true);
    co_await fh::wait(1.0f);
    if (auto* p = pathan.get())
        if (auto* a = p->getComponent<fh::Animator>()) a->setBool("hit", false);
}
