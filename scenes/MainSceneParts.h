// What the builders of the main scene hand each other: the objects and
// components one builder makes and another wires. Pointers are valid only while
// the scene is being built (the scene owns everything they point to).
//
// Build order (buildMainScene): managers, range, player rig, display hub,
// opponents, menus, then the cross wiring. A builder fills its own members and
// may read those of the builders before it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Template.h"

namespace fh {
class GameObject;
class Canvas;
class Camera;
class Button;
class Image;
class Slider;
class Text;
class AudioSource;
class Light;
}  // namespace fh

class LevelManager;
class GameManager;
class UiManager_GamePlay;
class AudioManager;
class weaponSystem;
class playerController;
class timeManager;
class spawner;
class CamShake;
class inGameUiManager;
class MessageSlot;

struct MainSceneParts {
    explicit MainSceneParts(fh::SceneBuilder& b) : builder(b) {}
    fh::SceneBuilder& builder;

    // Managers (buildManagers).
    fh::GameObject* managers = nullptr;
    LevelManager* levelManager = nullptr;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    timeManager* slowMotion = nullptr;
    fh::Light* sun = nullptr;  // the first duel's cutscene dims and restores it

    // The range (buildRange).
    fh::GameObject* range = nullptr;
    fh::GameObject* ground = nullptr;
    fh::GameObject* spawnerObject = nullptr;
    spawner* rangeSpawner = nullptr;
    std::vector<fh::GameObject*> slotPlaces;   // nine
    std::vector<fh::Template> slotTemplates;   // nine
    std::vector<fh::GameObject*> startTargets; // the holders standing at the start (OldThings)
    fh::GameObject* opponentSpawnPos = nullptr;
    fh::GameObject* practiceObjects = nullptr; // in-scene practice objects, hidden
    fh::GameObject* practiceWeaponRig = nullptr;  // the practice weapon (WeaponSystemPractise), hidden
    std::vector<fh::GameObject*> rangeVariants; // decor per difficulty: 0 easy, 1 normal, 2 difficult

    // The player's rig (buildPlayerRig).
    fh::GameObject* playerRig = nullptr;
    playerController* player = nullptr;
    fh::GameObject* tpsController = nullptr;
    fh::GameObject* tpsCam = nullptr;
    fh::GameObject* fpsController = nullptr;
    fh::GameObject* fpsCam = nullptr;
    fh::Camera* fpsCamera = nullptr;
    CamShake* camShake = nullptr;
    fh::GameObject* weaponRig = nullptr;
    weaponSystem* weapon = nullptr;
    fh::GameObject* muzzle = nullptr;
    fh::GameObject* crosshair = nullptr;
    fh::GameObject* weaponModel = nullptr;
    fh::AudioSource* gunShot = nullptr;

    // The display hub and the in-match interface (buildDisplayHub).
    fh::GameObject* hubObject = nullptr;
    UiManager_GamePlay* hub = nullptr;
    fh::GameObject* canvasObject = nullptr;
    fh::Canvas* canvas = nullptr;
    fh::GameObject* gamePlayPanel = nullptr;
    fh::GameObject* gamePlayPanelAi = nullptr;
    fh::GameObject* controlsRight = nullptr;  // the in-duel controls, right-handed (Panel::RightLayout)
    fh::GameObject* controlsLeft = nullptr;   // the same, left-handed (Panel::LeftLayout)
    fh::GameObject* menuSettingsSliders = nullptr;  // volume sliders for the menu settings panel
    fh::GameObject* duelSettingsSliders = nullptr;  // volume and look sliders for the in-duel settings panel
    fh::Button* fireButton = nullptr;
    fh::Button* aimButton = nullptr;
    fh::Button* reloadButton = nullptr;
    fh::Button* holdBreathButton = nullptr;
    fh::Image* fireFill = nullptr;
    fh::Text* timerText = nullptr;
    fh::Text* timeOutText = nullptr;
    fh::Image* playerTimeBar = nullptr;
    fh::Image* aiTimeBar = nullptr;
    fh::GameObject* tutorialPanel = nullptr;
    fh::GameObject* aimTutorial = nullptr;
    fh::GameObject* shootTutorial = nullptr;
    fh::GameObject* rightShoot = nullptr;
    fh::GameObject* wrongShoot = nullptr;
    fh::Text* ammoCounter = nullptr;
    fh::Template muzzleFlash;
    fh::Template bulletHole;
    fh::Slider* sensitivitySlider = nullptr;
    MessageSlot* messages = nullptr;  // the turn's one message slot (the menus' hit comments join it)

    // The opponent's cameras, shown at the hand-over (buildOpponentView).
    fh::GameObject* aiTpsCam = nullptr;
    fh::GameObject* aiFpsCam = nullptr;
    fh::GameObject* aiFpsController = nullptr;

    // Objects shown only while a duel is on (GameManager.thingstooff).
    std::vector<fh::GameObject*> duelOnly;

    // The menus (buildMainMenus, scenes/MainMenus.cpp).
    fh::GameObject* menusObject = nullptr;
    inGameUiManager* menus = nullptr;
};

// The opponent's rounds counter on the opponent-turn panel; the opponent
// template finds it there when it is spawned.
constexpr const char* kAiCounterName = "megazine_Counter_Ai";

// What a weapon's controls call: the weapon's class (its handlers are bound
// as "<owner>.onShootButton_Click" and so on) and its live instance's operations.
struct WeaponOps {
    std::string owner;
    std::function<void()> fireDown, fireUp, reload, aim;
};
template <class Weapon>
WeaponOps weaponOps(const char* owner) {
    auto call = [](void (Weapon::*op)()) {
        return [op] {
            // Silent: the duel's controls also stand, hidden, in the practice
            // scene, whose duel weapon never starts.
            if (auto* w = Weapon::instance.get()) (w->*op)();
        };
    };
    return {owner, call(&Weapon::onShootButton_Click), call(&Weapon::onShootButton_Up),
            call(&Weapon::onReloadButton_Click), call(&Weapon::onAimButton_Click)};
}

// One layout of the in-play controls (fire with its fill, aim with its
// arrow, reload, hold breath with slow motion) in the bottom corner of
// `panel`; `side` is +1 for the right-handed layout, -1 for the left. The
// duel and the practice scene share it.
struct ControlSet {
    fh::Button* fire = nullptr;
    fh::Image* fill = nullptr;
    fh::Button* aim = nullptr;
    fh::Button* reload = nullptr;
    fh::Button* breath = nullptr;
    fh::GameObject* arrow = nullptr;
};
ControlSet buildControls(fh::GameObject& panel, float side, const WeaponOps& ops);

// The builders of the main scene, in the order buildMainScene runs them.
void buildManagers(MainSceneParts& p);
void buildRange(MainSceneParts& p);
void buildPlayerRig(MainSceneParts& p);
void buildDisplayHub(MainSceneParts& p);
void buildOpponentView(MainSceneParts& p);
void buildMainMenus(MainSceneParts& p);
