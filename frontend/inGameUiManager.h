// The menu and panel controller of the main scene: the fixed panel list
// `Gamepannel` addressed by `Panel` (frontend/Panels.h), the first-run
// notices, navigation, the pause flows, the match set-up sequences, the result
// screens and the hit comments. The panel list, the hit comments and the
// navigation it shares with the practice scene's controller are
// MenuNavigation's.
//
// The duel state it sets (once, the duel shown; PraticeMode, practice chosen;
// the clock gate) is the turn controller's; `once` and `PraticeMode` are
// still shown under this controller's name.
//
// Reads: AdsHandler::AdsInstance (ad breaks, banner), LevelManager::Instance
// (runTimer, duelShown, PraticeMode, Timestopper), GameManager::instance
// (thingstooff), UiManager_GamePlay::instance (Tps_Cam).
// Tells: firstDuelShown, which the cutscene starts on.
// Listens to (DuelEvents): a hit (hitshot), its comment (VictoryText), the
// verdict (winscene, losescene, Tiescene), the welcome panel's confirmation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/MenuNavigation.h"
#include "frontend/Panels.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Signal.h"
#include "platform/Widgets.h"

class OneShotMusic;

class inGameUiManager : public MenuNavigation<Panel> {
    FH_COMPONENT(inGameUiManager)
public:
    static fh::Live<inGameUiManager> instance;
    // The first duel on the device is shown, with the cutscene's objects.
    static fh::Signal<> firstDuelShown;

    fh::Ref<fh::AudioSource> audio;
    fh::Ref<fh::Image> Greenpic;
    fh::Ref<fh::Image> Greenpic1;
    fh::Ref<fh::GameObject> WeaponSystem;
    fh::Ref<fh::GameObject> WeaponSystemPractise;
    fh::Ref<fh::GameObject> Objects;
    fh::Ref<fh::GameObject> camera;
    fh::Ref<fh::GameObject> pathan;
    fh::Ref<fh::GameObject> TpsCamera;
    fh::Ref<fh::GameObject> TpsCamera_base;
    fh::Ref<fh::GameObject> CanvasObj;
    fh::Ref<fh::GameObject> FxCamera;
    std::vector<fh::Ref<fh::GameObject>> Origionals;
    fh::Ref<fh::GameObject> CutScene;
    bool matchingFinished = false;
    fh::Ref<fh::GameObject> confeti;
    fh::Ref<fh::Canvas> canvas;
    fh::Ref<OneShotMusic> music;
    bool MultiplayerMode = false;
    fh::Ref<fh::Button> PlayBtn;
    fh::Ref<fh::GameObject> LoadingScreen;  // the practice scene's loading screen

    // Settings: the hosts of the outside pages.
    std::string siteAddress = "https://fernhollow.quillet.games";
    std::string storeAddress = "https://play.google.com";

    // A match of this scene copy has ended and the player went back to the
    // lobby: the turn controller, match end, weapon and cameras are used up,
    // so the next duel or practice starts in a fresh copy of the scene.
    bool lobbyAfterMatch = false;
    // In-scene practice was chosen after a finished match: the fresh copy
    // starts it by itself (a duel uses "Reatart" for the same).
    static bool practiceAfterReload;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;

    // First-run notices (privacypolicy also follows the welcome panel's okbutton).
    void SetValues();
    void SetValuesprivacy();
    void Welcomepanel();
    void privacypolicy();
    void privacybutton();
    void privacyweb();
    void Termsofservicesweb();

    // The mode chosen in the main menu.
    bool duelChosen() const;
    bool practiceChosen() const;

    // Mode choice and navigation handlers.
    void MultiClick();
    void PraticeClick();
    void play();
    void plusCoins();
    void plusdiamond();
    void RateBtn();
    void SettingMain();
    void Controls();
    void ControlsIngame();
    void LEftpanel();
    void RIGHTpanel();

    // Pause flow of a duel.
    void PauseButton();
    void SETTINGInGame();
    void RESTARTButton();
    void MainMenu();
    void REQUITButtonNo();
    void REQUITButtonYes();

    // Pause flow of in-scene practice.
    void PractisePause();
    void RESUMEButtonPractise();
    void practiseSetting();
    void PractiseSettingBack();
    void RESTARTButtonPractise();
    void MainMenuPractise();
    void REQUITButtonNoPractise();
    void REQUITButtonYesPractise();

    // Leaving the app and outside pages.
    void QuitGame();
    void logoutGame();
    void RateUs();
    // Shows the loading screen, which loads the practice scene.
    void PractiseScene();

    // Close controls of the panels that no other handler hides.
    void closeRank();
    void closeProfile();
    void closeDailycoins();
    void closeComingsoon();
    void closeShop();
    void closeBack();
    void closeTie();
    void closeRate();

    // Match set-up.
    void MAtchMakingLobby();
    fh::Sequence vspannel();
    fh::Sequence particles();
    fh::Sequence showGame();
    void Easy();
    void Normal();
    void Hard();
    void Lobbymatch();

    // Results, on the match end's verdict.
    void winscene();
    void losescene();
    void Tiescene();
    // Result-screen handlers.
    void WinRematch();
    void winlosepanellobby();

    // On each target hit.
    fh::Sequence hitshot();


private:
    void adBreak();
    void reloadScene();
    void setCanvasMode(bool cameraSpace);
    void chooseDifficulty(const char* stored, size_t variant);
    void reloadForNextMatch();
    fh::Sequence startPractice();
};
