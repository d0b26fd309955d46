// Shared fixture of the duel tests: an engine on a small scene built by each
// test, frame stepping by hand, a log tap, and the duel rig (managers, display
// hub, cameras and panels) that most duel rules need.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "frontend/inGameUiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "shooter/weaponSystem.h"
#include "tests/TestSupport.h"

namespace duel_test {

using test_support::callOp;
using test_support::LogTap;
using test_support::shown;

// Clear of the game's own scene numbers.
constexpr int kDuelScene = 51;

// The duel's managers and the scene objects the duel rules switch.
struct Rig {
    LevelManager* lm = nullptr;
    GameManager* gm = nullptr;
    UiManager_GamePlay* ui = nullptr;
    weaponSystem* weapon = nullptr;
    inGameUiManager* menu = nullptr;
    fh::GameObject* weaponObj = nullptr;
    fh::GameObject* menuObj = nullptr;
    fh::Text* timerText = nullptr;
    fh::Text* message = nullptr;
    fh::Text* score1 = nullptr;
    fh::Text* score1b = nullptr;
    fh::Text* score2 = nullptr;
    fh::Text* timeOut = nullptr;
    fh::Image* playerBar = nullptr;
    fh::Image* aiBar = nullptr;
    fh::Image* fireFill = nullptr;
    fh::Button* fire = nullptr;
    fh::GameObject* tpsCam = nullptr;
    fh::GameObject* tpsCtrl = nullptr;
    fh::GameObject* fpsCam = nullptr;
    fh::GameObject* fpsCtrl = nullptr;
    fh::GameObject* aiFpsCtrl = nullptr;
    fh::GameObject* aiFpsCam = nullptr;
    fh::GameObject* aiTpsCam = nullptr;
    fh::GameObject* panel = nullptr;
    fh::GameObject* panelAi = nullptr;
    fh::GameObject* spawnPos = nullptr;
    fh::GameObject* brokenParent = nullptr;
    fh::GameObject* tutorial = nullptr;
    fh::GameObject* rightShot = nullptr;
    fh::GameObject* wrongShot = nullptr;
    std::vector<fh::GameObject*> panels;  // the menu's Gamepannel

    fh::GameObject* menuPanel(Panel p) const { return panels.at(panelIndex(p)); }
};

inline fh::GameObject& make(fh::SceneBuilder& b, const std::string& name, bool active = true,
                            fh::GameObject* parent = nullptr) {
    auto& o = b.create(name, parent);
    if (!active) o.setActive(false);
    return o;
}

template <class T>
T& widget(fh::SceneBuilder& b, const std::string& name, bool active = true) {
    return make(b, name, active).addComponent<T>();
}

// Builds the rig into the scene being built. The menu and the weapon are real;
// the test hides them after the first frame (armRig) so that only the duel
// rules under test act on the scene.
inline void buildRig(fh::SceneBuilder& b, Rig& r) {
    auto& menuObj = make(b, "Menu");
    r.menuObj = &menuObj;
    r.menu = &menuObj.addComponent<inGameUiManager>();
    for (size_t i = 0; i < kPanelCount; ++i) {
        auto& p = make(b, "Panel" + std::to_string(i), false);
        r.panels.push_back(&p);
        r.menu->Gamepannel.push_back(p.ref());
    }

    auto& lmObj = make(b, "LevelManager");
    r.lm = &lmObj.addComponent<LevelManager>();
    auto& gmObj = make(b, "GameManager");
    r.gm = &gmObj.addComponent<GameManager>();

    r.tpsCtrl = &make(b, "TpsController");
    r.tpsCam = &make(b, "TpsCam");
    r.fpsCtrl = &make(b, "FpsController");
    r.fpsCam = &make(b, "FpsCam");
    r.aiFpsCtrl = &make(b, "AiFpsController", false);
    r.aiFpsCam = &make(b, "AiFpsCam", false);
    r.aiTpsCam = &make(b, "AiTpsCam", false);
    r.panel = &make(b, "GamePlayPanel");
    r.panelAi = &make(b, "GamePlayPanelAi", false);
    r.spawnPos = &make(b, "SpawnPos");
    r.spawnPos->transform().setPosition({3, 0, 9});
    r.brokenParent = &make(b, "Broken");
    r.timerText = &widget<fh::Text>(b, "TimerText");
    r.message = &widget<fh::Text>(b, "MessageText");
    r.score1 = &widget<fh::Text>(b, "Score1");
    r.score1b = &widget<fh::Text>(b, "Score1b");
    r.score2 = &widget<fh::Text>(b, "Score2");
    r.timeOut = &widget<fh::Text>(b, "TimeOut", false);
    r.playerBar = &widget<fh::Image>(b, "PlayerBar");
    r.aiBar = &widget<fh::Image>(b, "AiBar");
    r.fireFill = &widget<fh::Image>(b, "FireFill");
    r.fire = &widget<fh::Button>(b, "Fire");

    auto& hubObj = make(b, "Hub");
    auto& ui = hubObj.addComponent<UiManager_GamePlay>();
    r.ui = &ui;
    ui.Tps_Controller = r.tpsCtrl->ref();
    ui.Tps_Cam = r.tpsCam->ref();
    ui.Fps_Controller = r.fpsCtrl->ref();
    ui.Fps_Cam = r.fpsCam->ref();
    ui.AI_FpsController = r.aiFpsCtrl->ref();
    ui.AI_FpsCam = r.aiFpsCam->ref();
    ui.AI_TpsCam = r.aiTpsCam->ref();
    ui.gamePlayPanel = r.panel->ref();
    ui.gamePlayPanel_Ai = r.panelAi->ref();
    ui.levelTimer_Text = r.timerText;
    ui.Message_Text = r.message;
    ui.Player1Score_Text = r.score1;
    ui.Player1Score_Text2 = r.score1b;
    ui.Player2Score_Text = r.score2;
    ui.spawnDestroyedHere = r.brokenParent->ref();
    ui.fire_Button = r.fire;
    ui.fireButton_fillImage = r.fireFill;

    r.lm->PlayerTimeSlider = r.playerBar;
    r.lm->AiTimeSlider = r.aiBar;
    r.lm->TimeOutText = r.timeOut;
    r.lm->SpwamPos = r.spawnPos->ref();

    auto& weaponObj = make(b, "Weapon");
    r.weaponObj = &weaponObj;
    r.weapon = &weaponObj.addComponent<weaponSystem>();
    r.tutorial = &make(b, "Tutorialpanel", false);
    r.rightShot = &make(b, "RightShoot", false);
    r.wrongShot = &make(b, "WrongShoot", false);
    r.weapon->Tutorialpanel = r.tutorial->ref();
    r.weapon->RightShoot = r.rightShot->ref();
    r.weapon->WrongShoot = r.wrongShot->ref();
}

class DuelFixture : public test_support::EngineTest {
protected:
    void startScene(std::function<void(fh::SceneBuilder&)> build, fh::EngineConfig config = {}) {
        fh::registerScene(kDuelScene, "DuelFixture", std::move(build));
        startEngine(kDuelScene, config);
    }

    // The menu is taken out of play before its start (it stays registered), one
    // frame runs every other start(), then the weapon is taken out of play too;
    // the clock gate and the duel-shown flag are set as asked.
    void armRig(Rig& r, bool clocksRun, bool duelShown = true) {
        r.menuObj->setActive(false);
        frames(1);
        r.weaponObj->setActive(false);
        r.lm->Timestopper = clocksRun;
        r.lm->duelShown = duelShown;
        if (duelShown) r.lm->runTimer = true;
    }
};

}  // namespace duel_test
