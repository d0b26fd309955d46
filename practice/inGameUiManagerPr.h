// The menu and panel controller of the practice scene: a reduced copy of the
// main scene's menus with the same panel numbers (`PracticePanel`; its main
// menu doubles as the practice pause overlay), no advertising, no first-run
// notices, no bet and a shorter set-up. The navigation it shares with the
// main scene's controller is MenuNavigation's. Every public operation is a
// control handler; nothing in the game calls this component.
//
// Reads: LevelManagerPractise (runTimer, started by showGame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/MenuNavigation.h"
#include "frontend/Panels.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

class inGameUiManagerPr : public MenuNavigation<PracticePanel> {
    FH_COMPONENT(inGameUiManagerPr)
public:
    static fh::Live<inGameUiManagerPr> instance;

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

    // Navigation (besides MenuNavigation's).
    void SettingMain();
    void Controls();
    void ControlsIngameBB();
    void LEftpanel();
    void RIGHTpanel();
    void play();
    void QuitGame();

    // Pause flow.
    void PauseButton();
    void SETTINGInGame();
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
    void winlosepanellobby();


private:
    static constexpr size_t kVanishCount = 6;
    void chooseVariant(size_t variant);
    void showVanish(bool shown);
};
