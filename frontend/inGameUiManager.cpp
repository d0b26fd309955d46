/*
 * Runs the menus, the match set-up and the result screens of the scene. Operations registered by
 * name in describe() show and hide panels, while duel events bring the hit reaction, the comments
 * and the verdict to the live copy. A duel is set up by a chain of timed sequences:
 * MAtchMakingLobby() starts vspannel(), which starts particles() and later showGame(). A reload
 * gives a fresh copy of this object, so what must outlast it travels in the stored keys::Reatart
 * or the static practiceAfterReload, and start() picks it up.
 */
#include "frontend/inGameUiManager.h"

#include "duel/DuelEvents.h"
#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "economy/StoredKeys.h"
#include "frontend/OneShotMusic.h"
#include "platform/Animator.h"
#include "platform/App.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsHandler.h"

fh::Live<inGameUiManager> inGameUiManager::instance;
fh::Signal<> inGameUiManager::firstDuelShown;
FH_LIVE(inGameUiManager, instance)
bool inGameUiManager::practiceAfterReload = false;

// Ties names to members and operations. Callers outside go by the strings, so a member can be
// renamed in code as long as its string stays the same.
void inGameUiManager::describe(fh::Describe& d) {
    d.field("audio", audio);
    d.field("Greenpic", Greenpic);
    d.field("Greenpic1", Greenpic1);
    d.field("WeaponSystem", WeaponSystem);
    d.field("WeaponSystemPractise", WeaponSystemPractise);
    d.field("Objects", Objects);
    d.field("camera", camera);
    // This flag lives in LevelManager, where it is called duelShown; "PraticeMode" below is
    // forwarded in the same way. Neither has a second copy here that could fall out of step.
    d.field("once", LevelManager::forwarded(&LevelManager::duelShown));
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
    d.field("PraticeMode", LevelManager::forwarded(&LevelManager::PraticeMode));
    d.field("MultiplayerMode", MultiplayerMode);
    d.field("PlayBtn", PlayBtn);
    d.field("LoadingScreen", LoadingScreen);
    d.field("siteAddress", siteAddress);
    d.field("storeAddress", storeAddress);
    d.field("lobbyAfterMatch", lobbyAfterMatch);

    describeNavigation(d);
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
    d.op("plusCoins", [this] { plusCoins(); });
    d.op("plusdiamond", [this] { plusdiamond(); });
    d.op("RateBtn", [this] { RateBtn(); });
    d.op("SettingMain", [this] { SettingMain(); });
    d.op("Controls", [this] { Controls(); });
    d.op("ControlsIngame", [this] { ControlsIngame(); });
    d.op("LEftpanel", [this] { LEftpanel(); });
    d.op("RIGHTpanel", [this] { RIGHTpanel(); });
    d.op("PauseButton", [this] { PauseButton(); });
    d.op("SETTINGInGame", [this] { SETTINGInGame(); });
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
    // These methods return a Sequence, which has to be handed to run() to play over several
    // frames; the plain operations do their work within the call.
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
    d.op("winlosepanellobby", [this] { winlosepanellobby(); });
    d.op("hitshot", [this] { run(hitshot()); });
}

// ---------------------------------------------------------------- [SECTION] start-up

void inGameUiManager::awake() {
    // The newest copy takes over the instance. The listeners below compare themselves with it, so
    // that an older copy which still hears an event does not react as well.
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    // What the duel tells the menus reaches the live copy.
    DuelEvents::targetHit.listen(*this, [this] {
        if (instance.get() == this) run(hitshot());
    });
    DuelEvents::hitComment.listen(*this, [this](int32_t kind) {
        if (instance.get() == this) VictoryText(kind);
    });
    DuelEvents::verdict.listen(*this, [this](Verdict v) {
        if (instance.get() != this) return;
        // Any verdict other than a win or a loss ends up as a tie.
        if (v == Verdict::Win) winscene();
        else if (v == Verdict::Loss) losescene();
        else Tiescene();
    });
    DuelEvents::welcomeConfirmed.listen(*this, [this] {
        if (instance.get() != this) return;
        // Confirming the welcome opens the privacy notice next, but just for a player who has not
        // had it yet, since privacypolicy() checks its own mark.
        privacypolicy();
        showPanel(Panel::Welcome, false);
    });
}

void inGameUiManager::start() {
    if (auto* ads = needs(AdsHandler::AdsInstance)) {
        // The banner waits for the ads to be initialised, but matchingFinished needs no more than
        // an ads handler to exist. That flag is what lets MAtchMakingLobby() begin.
        if (ads->AdsInitialized) ads->ShowBannerAd();
        matchingFinished = true;
    }
    // Set by WinRematch() or reloadForNextMatch() before their reload: the player lands on the bet
    // panel instead of the main menu.
    if (fh::Prefs::getInt(keys::Reatart) == 1) {
        showPanel(Panel::Bet, true);
        showPanel(Panel::MainMenu, false);
        // Used once: cleared and flushed here, so the next ordinary start opens on the main menu
        // again.
        fh::Prefs::setInt(keys::Reatart, 0);
        fh::Prefs::flush();
    }
    // Both marks are given a value before Welcomepanel() reads the first of them.
    SetValues();
    SetValuesprivacy();
    Welcomepanel();
    if (practiceAfterReload) {
        // Cleared before the sequence runs; the flag is static, so left set it would start
        // practice again after every later reload.
        practiceAfterReload = false;
        run(startPractice());
    }
}

// One frame later, once the weapon and the turn controller have started.
fh::Sequence inGameUiManager::startPractice() {
    co_await fh::nextFrame();
    // The order matters: PraticeClick() sets the mode that play() reads to choose its branch.
    PraticeClick();
    play();
}

// Shows an advert between screens when the ads are ready and otherwise does nothing. Callers do
// not wait for it: their panel changes follow in the same call.
void inGameUiManager::adBreak() {
    if (auto* ads = needs(AdsHandler::AdsInstance); ads && ads->AdsInitialized) ads->ShowInterstitialAd();
}

// The finished match used up this copy's turn controller, match end, weapon
// and cameras: the next duel opens on the bet panel of a fresh copy, practice
// starts by itself in one.
void inGameUiManager::reloadForNextMatch() {
    // The duel choice goes into the stored prefs, the same way a rematch does. The practice choice
    // is kept in memory and so lasts just as long as the running app.
    if (MultiplayerMode) {
        fh::Prefs::setInt(keys::Reatart, 1);
        fh::Prefs::flush();
    } else {
        practiceAfterReload = true;
    }
    fh::Time::setTimeScale(1);
    reloadScene();
}

void inGameUiManager::reloadScene() { fh::SceneManager::load(fh::SceneManager::activeIndex()); }

// Camera space is used for the versus screen: vspannel() turns it on and particles() turns it off
// again.
void inGameUiManager::setCanvasMode(bool cameraSpace) {
    if (auto* c = wired(canvas, "canvas"))
        c->renderMode = cameraSpace ? fh::Canvas::RenderMode::CameraSpace : fh::Canvas::RenderMode::ScreenOverlay;
}

// ---------------------------------------------------------------- [SECTION] first-run notices

void inGameUiManager::SetValues() {
    // Writes 0 just when the key is missing, so a 1 from an earlier run is kept and the notice
    // stays away.
    if (!fh::Prefs::hasKey(keys::welcome)) fh::Prefs::setInt(keys::welcome, 0);
}

void inGameUiManager::SetValuesprivacy() {
    if (!fh::Prefs::hasKey(keys::privacy)) fh::Prefs::setInt(keys::privacy, 0);
}

void inGameUiManager::Welcomepanel() {
    // 0 means not yet shown. The mark is set as the panel opens, not when the player confirms, so
    // the notice is offered once even if it is never answered.
    if (fh::Prefs::getInt(keys::welcome) != 0) return;
    showPanel(Panel::Welcome, true);
    fh::Prefs::setInt(keys::welcome, 1);
}

void inGameUiManager::privacypolicy() {
    if (fh::Prefs::getInt(keys::privacy) != 0) return;
    showPanel(Panel::Privacy, true);
    fh::Prefs::setInt(keys::privacy, 1);
}

void inGameUiManager::privacybutton() { showPanel(Panel::Privacy, false); }

// The path added here begins with a slash, so siteAddress should not end with one.
void inGameUiManager::privacyweb() { fh::App::openUrl(siteAddress + "/?page_id=1101"); }

void inGameUiManager::Termsofservicesweb() { fh::App::openUrl(siteAddress + "/?page_id=1122"); }

// ---------------------------------------------------------------- [SECTION] mode choice

void inGameUiManager::MultiClick() {
    // The two modes exclude each other: if PraticeMode stayed on, play() would go through both its
    // duel branch and its practice branch.
    if (auto* lm = needs(LevelManager::Instance)) lm->PraticeMode = false;
    MultiplayerMode = true;
    if (auto* b = wired(PlayBtn, "PlayBtn")) b->interactable = true;
}

void inGameUiManager::PraticeClick() {
    if (auto* lm = needs(LevelManager::Instance)) {
        lm->PraticeMode = true;
        lm->Timestopper = true;
        // runTimer goes off for practice and comes on in showGame(), when a duel appears.
        lm->runTimer = false;
    }
    // Practice skips the versus screen and its sequences, so the overlay mode is set here
    // directly.
    setCanvasMode(false);
    MultiplayerMode = false;
    if (auto* b = wired(PlayBtn, "PlayBtn")) b->interactable = true;
}

// Acts on the mode picked by MultiClick() or PraticeClick(); with neither picked it does nothing.
void inGameUiManager::play() {
    // Set by winlosepanellobby() after a match. The choice is then carried over a reload instead
    // of being started in this copy.
    if (lobbyAfterMatch && (MultiplayerMode || practiceChosen())) {
        reloadForNextMatch();
        return;
    }
    if (MultiplayerMode) {
        // A duel does not begin yet: the bet panel comes first, and the match set-up starts from
        // MAtchMakingLobby().
        showPanel(Panel::Bet, true);
        fh::Time::setTimeScale(1);
    }
    if (practiceChosen()) {
        // Trades the menu's camera and the duel's weapon for the practice weapon, its objects and
        // its camera base, and then the main menu for the practice controls.
        show(camera, false);
        show(WeaponSystem, false);
        show(WeaponSystemPractise, true);
        show(Objects, true);
        show(TpsCamera_base, true);
        showPanel(Panel::MainMenu, false);
        showPanel(Panel::PracticePlay, true);
    }
}

bool inGameUiManager::duelChosen() const { return MultiplayerMode; }

bool inGameUiManager::practiceChosen() const {
    auto* lm = LevelManager::Instance.get();  // the mode is the turn controller's: none chosen without one
    return lm && lm->PraticeMode;
}

// ---------------------------------------------------------------- [SECTION] navigation

void inGameUiManager::plusCoins() {
    // Coins and diamonds share one shop panel, so plusdiamond() makes the same two changes. With
    // the bet panel hidden here, closeShop() leads back to the main menu.
    showPanel(Panel::Shop, true);
    showPanel(Panel::Bet, false);
}

void inGameUiManager::plusdiamond() {
    showPanel(Panel::Shop, true);
    showPanel(Panel::Bet, false);
}

void inGameUiManager::RateBtn() { showPanel(Panel::Rate, true); }

void inGameUiManager::SettingMain() {
    adBreak();
    showPanel(Panel::Settings, true);
    showPanel(Panel::MainMenu, false);
}

void inGameUiManager::Controls() {
    showPanel(Panel::Controls, true);
    showPanel(Panel::Settings, false);
}

void inGameUiManager::ControlsIngame() {
    showPanel(Panel::ControlsInGame, true);
    showPanel(Panel::SettingsInGame, false);
}

// Each side has a layout panel and a green marker: LeftLayout goes with Greenpic, RightLayout with
// Greenpic1. RIGHTpanel() is the mirror image, and both must switch all four so that exactly one
// side is lit.
void inGameUiManager::LEftpanel() {
    showPanel(Panel::LeftLayout, true);
    if (auto* g = wired(Greenpic, "Greenpic")) g->gameObject().setActive(true);
    showPanel(Panel::RightLayout, false);
    if (auto* g = wired(Greenpic1, "Greenpic1")) g->gameObject().setActive(false);
}

void inGameUiManager::RIGHTpanel() {
    showPanel(Panel::RightLayout, true);
    if (auto* g = wired(Greenpic1, "Greenpic1")) g->gameObject().setActive(true);
    showPanel(Panel::LeftLayout, false);
    if (auto* g = wired(Greenpic, "Greenpic")) g->gameObject().setActive(false);
}

// ---------------------------------------------------------------- [SECTION] pause flow of a duel

void inGameUiManager::PauseButton() {
    adBreak();
    // Stops scaled time. What counts in unscaled time, such as the shot popups, carries on behind
    // the panel.
    fh::Time::setTimeScale(0);
    showPanel(Panel::Pause, true);
}

void inGameUiManager::SETTINGInGame() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(Panel::SettingsInGame, true);
    showPanel(Panel::Pause, false);
}

// Restart and main menu lead to the same LeaveDuel question. Nothing is lost until
// REQUITButtonYes() reloads the scene; REQUITButtonNo() goes back to the pause panel.
void inGameUiManager::RESTARTButton() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(Panel::LeaveDuel, true);
    showPanel(Panel::Pause, false);
}

void inGameUiManager::MainMenu() {
    adBreak();
    fh::Time::setTimeScale(1);
    showPanel(Panel::LeaveDuel, true);
    showPanel(Panel::Pause, false);
}

void inGameUiManager::REQUITButtonNo() {
    showPanel(Panel::Pause, true);
    showPanel(Panel::LeaveDuel, false);
}

void inGameUiManager::REQUITButtonYes() {
    showPanel(Panel::MainMenu, true);
    showPanel(Panel::LeaveDuel, false);
    // The reload is what really ends the duel: the match's objects are built anew with the scene.
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] pause flow of in-scene practice

void inGameUiManager::PractisePause() { showPanel(Panel::PracticePause, true); }

void inGameUiManager::RESUMEButtonPractise() {
    fh::Time::setTimeScale(1);
    showPanel(Panel::PracticePause, false);
}

// Trades the pause panel for the settings; PractiseSettingBack() trades them back.
void inGameUiManager::practiseSetting() {
    showPanel(Panel::PracticeSettings, true);
    showPanel(Panel::PracticePause, false);
}

void inGameUiManager::PractiseSettingBack() {
    showPanel(Panel::PracticePause, true);
    showPanel(Panel::PracticeSettings, false);
}

// As in a duel, restart and main menu share one question, here LeavePractice, and the yes answer
// reloads the scene.
void inGameUiManager::RESTARTButtonPractise() {
    fh::Time::setTimeScale(1);
    showPanel(Panel::LeavePractice, true);
    showPanel(Panel::PracticePause, false);
}

void inGameUiManager::MainMenuPractise() {
    fh::Time::setTimeScale(1);
    showPanel(Panel::LeavePractice, true);
    showPanel(Panel::PracticePause, false);
}

void inGameUiManager::REQUITButtonNoPractise() {
    showPanel(Panel::PracticePause, true);
    showPanel(Panel::LeavePractice, false);
}

void inGameUiManager::REQUITButtonYesPractise() {
    showPanel(Panel::MainMenu, true);
    showPanel(Panel::LeavePractice, false);
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] leaving the app

void inGameUiManager::QuitGame() {
    adBreak();
    // Flushed before quitting, so changes still held in memory are not lost with the app.
    fh::Prefs::flush();
    fh::App::quit();
}

void inGameUiManager::logoutGame() {
    // Wipes every stored value, not just an account: the welcome and privacy marks and FirstGame
    // go too, so those first-time steps come round again.
    fh::Prefs::deleteAll();
    fh::App::quit();
}

void inGameUiManager::RateUs() {
    // storeAddress holds just the front of the link; the path and the app's id are added here.
    fh::App::openUrl(storeAddress + "/store/apps/details?id=com.quillet.fernhollow");
}

void inGameUiManager::PractiseScene() { show(LoadingScreen, true); }

// ---------------------------------------------------------------- [SECTION] close controls

void inGameUiManager::closeRank() { showPanel(Panel::RankList, false); }

void inGameUiManager::closeProfile() { showPanel(Panel::Profile, false); }

void inGameUiManager::closeDailycoins() { showPanel(Panel::DailyCoins, false); }
void inGameUiManager::closeComingsoon() { showPanel(Panel::ComingSoon, false); }
// The shop is also reached from the bet panel, which hides itself on the way:
// closing it must not leave the player with no menu at all.
void inGameUiManager::closeShop() {
    showPanel(Panel::Shop, false);
    // Coming from the bet panel, which plusCoins() has hidden, the player gets the main menu. If
    // the bet panel is still up, it is left as the one menu.
    if (!panelShown(Panel::Bet)) showPanel(Panel::MainMenu, true);
}
void inGameUiManager::closeBack() { showPanel(Panel::Back, false); }
void inGameUiManager::closeTie() { showPanel(Panel::Tie, false); }
void inGameUiManager::closeRate() { showPanel(Panel::Rate, false); }

// ---------------------------------------------------------------- [SECTION] match set-up

void inGameUiManager::MAtchMakingLobby() {
    // Lets one match set-up through. The flag is cleared below, so a second press cannot start
    // another vspannel() beside the first; start() sets it again in a fresh copy.
    if (!matchingFinished) return;
    run(vspannel());
    matchingFinished = false;
}

fh::Sequence inGameUiManager::vspannel() {
    // Counted from the press: the versus panel comes at 9 s, the confetti at 10.27, the overlay
    // canvas returns at 11.87, showGame() begins at 12 and the duel appears at 14.
    co_await fh::wait(9.0f);
    showPanel(Panel::Matching, false);
    showPanel(Panel::Versus, true);
    setCanvasMode(true);
    // Runs alongside this sequence, not before it. Its two waits add up to 2.87 s, just inside the
    // 3 s below, so the canvas is back in overlay mode before showGame() hides the versus panel.
    // Keep that margin when changing either side.
    run(particles());
    co_await fh::wait(3.0f);
    run(showGame());
    if (auto* a = wired(audio, "audio")) a->mute = true;
}

fh::Sequence inGameUiManager::particles() {
    co_await fh::wait(1.27f);
    if (auto* m = wired(music, "music")) m->hitSoundEffect();
    show(confeti, true);
    co_await fh::wait(1.6f);
    // The canvas leaves camera space before the camera is hidden, since an overlay needs no camera
    // to be drawn.
    setCanvasMode(false);
    show(camera, false);
}

fh::Sequence inGameUiManager::showGame() {
    showPanel(Panel::Versus, false);
    // The versus panel is already gone, and nothing of the duel is switched on until these two
    // seconds are over.
    co_await fh::wait(2.0f);
    if (auto* ui = needs(UiManager_GamePlay::instance)) show(ui->Tps_Cam, true);
    // 0 means no duel has been shown yet. The first one plays the cut scene and raises
    // firstDuelShown without asking for a difficulty; later ones offer the layout and difficulty
    // panels instead.
    if (fh::Prefs::getInt(keys::FirstGame) != 0) {
        showPanel(Panel::RightLayout, true);
        showPanel(Panel::Difficulty, true);
    } else {
        show(CutScene, true);
        firstDuelShown.raise();
        fh::Prefs::setInt(keys::FirstGame, 1);
    }
    if (auto* lm = needs(LevelManager::Instance)) {
        // Tells the turn controller that the duel is on screen and lets its timer run. Set any
        // earlier, the timer would run behind the versus screen.
        lm->duelShown = true;
        lm->runTimer = true;
    }
    // Whatever the list's name suggests, its objects are switched on here.
    if (auto* gm = needs(GameManager::instance))
        for (auto& obj : gm->thingstooff) show(obj, true);
}

// Stores the word for the chosen level and shows the matching entry of Origionals. Normal is
// variant 1: entry 1 is shown, entries 0 and 2 are hidden.
void inGameUiManager::chooseDifficulty(const char* stored, size_t variant) {
    adBreak();
    fh::Prefs::setString(keys::PlayerDifficulty, stored);
    showPanel(Panel::Difficulty, false);
    // The size checks let a shorter list pass without harm, and entries past the third are left as
    // they are.
    if (variant < Origionals.size()) show(Origionals[variant], true);
    for (size_t i = 0; i < Origionals.size() && i < 3; ++i)
        if (i != variant) show(Origionals[i], false);
}

void inGameUiManager::Easy() { chooseDifficulty("Easy", 0); }
void inGameUiManager::Normal() { chooseDifficulty("Normal", 1); }
// The stored word is "Difficult", not "Hard"; code that reads PlayerDifficulty has to compare with
// that.
void inGameUiManager::Hard() { chooseDifficulty("Difficult", 2); }

void inGameUiManager::Lobbymatch() {
    adBreak();
    showPanel(Panel::MainMenu, true);
    // Saves the prefs before the scene is replaced.
    fh::Prefs::flush();
    reloadScene();
}

// ---------------------------------------------------------------- [SECTION] results

void inGameUiManager::winscene() {
    // A win also changes the view: the FxCamera takes over from the TpsCamera and CanvasObj is
    // hidden. The loss and tie screens just switch panels.
    showPanel(Panel::Win, true);
    showPanel(Panel::Lose, false);
    show(TpsCamera, false);
    show(FxCamera, true);
    show(CanvasObj, false);
}

void inGameUiManager::losescene() {
    showPanel(Panel::Lose, true);
    showPanel(Panel::Win, false);
}

void inGameUiManager::Tiescene() {
    showPanel(Panel::Tie, true);
    showPanel(Panel::Win, false);
}

// Leaves the mark that start() looks for after the reload, so a rematch goes straight to the bet
// panel.
void inGameUiManager::WinRematch() {
    adBreak();
    fh::Prefs::setInt(keys::Reatart, 1);
    reloadScene();
    fh::Time::setTimeScale(1);
}

// Returns to the menu without a reload, and undoes winscene()'s change of FxCamera and CanvasObj.
// The TpsCamera stays off, as this copy's match is over.
void inGameUiManager::winlosepanellobby() {
    showPanel(Panel::MainMenu, true);
    showPanel(Panel::Win, false);
    showPanel(Panel::Lose, false);
    show(CanvasObj, true);
    show(FxCamera, false);
    // From here on, play() reloads the scene before another duel or practice.
    lobbyAfterMatch = true;
}

// ---------------------------------------------------------------- [SECTION] hit reaction

fh::Sequence inGameUiManager::hitshot() {
    // Holds the animator's "hit" flag for one second, then lets go. A missing figure or animator
    // is passed over.
    if (auto* p = wired(pathan, "pathan"))
        if (auto* a = p->getComponent<fh::Animator>()) a->setBool("hit", true);
    co_await fh::wait(1.0f);
    // Looked up again instead of keeping the pointer, as the figure may have gone during the wait.
    if (auto* p = wired(pathan, "pathan"))
        if (auto* a = p->getComponent<fh::Animator>()) a->setBool("hit", false);
}
