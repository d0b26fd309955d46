// The menu and panel controller of the practice scene: a reduced copy of the
// main scene's menus with the same panel numbers (`PracticePanel`; its main
// menu doubles as the practice pause overlay), no advertising, no first-run
// notices, no bet and a shorter set-up. Every public operation is a control handler; nothing in
// the game calls this component.
//
// Reads: LevelManagerPractise (runTimer, started by showGame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/Panels.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class inGameUiManagerPr : public fh::Component {
    FH_COMPONENT(inGameUiManagerPr)
public:
    static fh::Live<inGameUiManagerPr> instance;

    std::vector<fh::Ref<fh::GameObject>> Gamepannel;   // by PracticePanel
    std::vector<fh::Ref<fh::Text>> comments;           // 0 watermelon, 1 chalk, 2 fire stick
    std::vector<fh::Ref<fh::GameObject>> Origionals;   // range variants: 0 easy, 1 normal, 2 difficult
    fh::Ref<fh::Image> spriterendererwin;
    fh::Ref<fh::Image> spriterendererlose;
    fh::Ref<fh::Image> spriterendererwinLosePanel;
    fh::Ref<fh::Image> spriterendererloseLosePanel;
    std::vector<fh::Ref<fh::GameObject>> Vanish;  // entries 0 to 5 blink on the difficult setting
    std::string newsprite;  // the highlighted look of a marker
    std::string oldsprite;  // the plain look

    void describe(fh::Describe& d) override;
    void awake() override;

    // Navigation.
    void Lobby();
    void profile();
    void Rank();
    void dailycoins();
    void comingsoon();
    void shop();
    void BackBtn();
    void SettingMain();
    void SettingMainBB();
    void Controls();
    void Continue();
    void ControlBack();
    void ControlsIngameBB();
    void ControlBackInGame();
    void tutorial();
    void Resume();
    void LEftpanel();
    void RIGHTpanel();
    void play();
    void QuitGame();

    // Pause flow.
    void PauseButton();
    void RESUMEButton();
    void SETTINGInGame();
    void SETTINGInGameBB();
    void RESTARTButton();
    void MainMenu();
    void PauseButtonpractice();
    void ResumePractice();
    void RestartPractice();
    void PracticeMenu();

    // Set-up.
    void Easy();
    void Normal();
    void Hard();
    void MAtchMakingLobby();
    fh::Sequence vspannel();
    fh::Sequence showGame();
    fh::Sequence VanishObj();

    // Results.
    void winscene();
    void losescene();
    void winlosepanelRematch();
    void winlosepanellobby();
    void VictoryText(int32_t no);
    fh::Sequence HideText(int32_t no);

    // Show or hide one entry of Gamepannel; a list too short for it does nothing.
    void showPanel(PracticePanel panel, bool shown);

private:
    static constexpr size_t kVanishCount = 6;
    void chooseVariant(size_t variant);
    void showVanish(bool shown);
    void showComment(int32_t no, bool shown);
};
