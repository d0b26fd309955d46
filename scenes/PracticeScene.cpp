// Scene 2, "Practice": the practice range, reached through the loading screen.
// The range, the player's rig, the in-match display and the opponent's
// cameras are those of scene 1; the turn controller, the menus and the
// weapon are the practice ones. The player picks a range variant, starts the
// round, and shoots one magazine of the second weapon, which then leaves for
// scene 3. The duel controller is here only for the constants the weapon and
// the bullets read (the practice allowance, the points per kind); its clocks
// stand still, since no duel weapon raises their gate.
//
// [SECTION] managers
// [SECTION] weapon
// [SECTION] menus
#include <string>

#include "duel/LevelManager.h"
#include "frontend/MessageSlot.h"
#include "frontend/Ui.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "practice/LevelManagerPractise.h"
#include "practice/inGameUiManagerPr.h"
#include "practice/weaponSystem1.h"
#include "scenes/Clips.h"
#include "scenes/MainSceneParts.h"
#include "scenes/MenuParts.h"
#include "scenes/Meshes.h"
#include "scenes/Opponents.h"
#include "scenes/PracticeParts.h"
#include "scenes/Scenes.h"
#include "scenes/Tuning.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"

namespace {

using Pr = inGameUiManagerPr;
constexpr fh::Vec2 kWide{460, 100};
constexpr fh::Color kGoColour{0.25f, 0.7f, 0.35f, 1};
constexpr fh::Color kStopColour{0.8f, 0.25f, 0.2f, 1};
constexpr const char* kMarkerOn = "marker_highlight";
constexpr const char* kMarkerOff = "marker_plain";

// [SECTION] managers

void buildPracticeManagers(MainSceneParts& p, LevelManagerPractise*& practice) {
    using namespace tuning::level;
    auto& lm = p.builder.create("LevelManager").addComponent<LevelManager>();
    lm.levelAmmo = rounds;
    lm.levelAmmopractise = practiceRounds;
    lm.WatermelonScore = watermelonPoints;
    lm.ChalkScore = chalkPoints;
    lm.FireStickScore = fireStickPoints;
    p.levelManager = &lm;

    auto& pr = p.builder.create("LevelManagerPractise").addComponent<LevelManagerPractise>();
    pr.levelTimer_Seconds = tuning::practice::playerClock;
    pr.levelTimer_SecondsAi = tuning::practice::aiClock;
    pr.levelAmmo = rounds;
    pr.levelAmmopractise = practiceRounds;
    pr.WatermelonScore = watermelonPoints;
    pr.ChalkScore = chalkPoints;
    pr.FireStickScore = fireStickPoints;
    pr.Easy = opponentTemplate(Difficulty::Easy);
    pr.Medium = opponentTemplate(Difficulty::Medium);
    pr.Hard = opponentTemplate(Difficulty::Hard);
    practice = &pr;

    auto& tm = p.builder.create("TimeManager").addComponent<timeManager>();
    tm.slowDownFactor = tuning::slowmo::slowDownFactor;
    tm.slowDownLength = tuning::slowmo::slowDownLength;
    tm.breath_slowDownLength = tuning::slowmo::breath_slowDownLength;
    p.slowMotion = &tm;

    fh::GameObject& sun = p.builder.create("Sun");
    sun.transform().setLocalEulerAngles({35, 40, 0});
    auto& light = sun.addComponent<fh::Light>();
    light.intensity = 1.0f;
    light.color = {1, 0.9f, 0.8f, 1};
    p.sun = &light;
    fh::RenderSettings::setAmbientColor({0.45f, 0.42f, 0.40f, 1});
    fh::RenderSettings::setAmbientIntensity(1);
    fh::RenderSettings::setSkyColors({0.55f, 0.45f, 0.70f, 1}, {0.95f, 0.78f, 0.62f, 1});
    fh::RenderSettings::setSkyExposure(1);
}

// Six plates beside the stands that blink on the difficult setting.
std::vector<fh::GameObject*> buildBlinkingPlates(MainSceneParts& p) {
    std::vector<fh::GameObject*> plates;
    fh::GameObject& g = meshes::group(*p.range, "VanishPlates");
    for (int i = 0; i < 6; ++i) {
        const float side = i < 3 ? -1.0f : 1.0f;
        const float z = 9.0f + 3.5f * static_cast<float>(i % 3);
        plates.push_back(&meshes::part(g, "VanishPlate" + std::to_string(i), fh::Mesh::box({0.8f, 0.8f, 0.08f}),
                                       fh::Color{0.95f, 0.95f, 0.9f, 1}, {side * 4.5f, 1.6f, z}));
    }
    return plates;
}

// [SECTION] weapon

weaponSystem1& buildWeapon(MainSceneParts& p) {
    using namespace tuning::practice;
    // The duel weapon stays off: it never starts, so nothing of a duel runs here.
    if (p.weaponRig) p.weaponRig->setActive(false);
    fh::GameObject& rig = meshes::group(*p.playerRig, "WeaponSystem1");
    auto& gunShot = rig.addComponent<fh::AudioSource>();
    gunShot.clip = clips::gunShot();
    gunShot.volume = tuning::audio::sfxVolume;
    auto& w = rig.addComponent<weaponSystem1>();
    w.reloadTime = weapon1ReloadTime;
    w.timeBetweenShots = weapon1TimeBetweenShots;
    w.megazineSize = weapon1MegazineSize;
    wireToPlayerRig(w, p);
    w.megazine_Counter = p.ammoCounter;
    w.x = aimOffsetX;
    w.y = aimOffsetY;
    return w;
}

// The round's controls, on the player's in-turn panel (hidden at the hand-over).
void buildWeaponControls(MainSceneParts& p) {
    fh::GameObject& panel = ui::panel(*p.gamePlayPanel, "PracticeControls", fh::Color::clear());
    fh::Button& fire = ui::button(panel, "FireButton", "FIRE", ui::kBottomRight, {-200, 220}, {220, 220},
                                  fh::Color{0.85f, 0.2f, 0.15f, 1});
    ui::onDown(fire, "weaponSystem1.onShootButton_Click", [] {
        if (auto* w = weaponSystem1::instance.get()) w->onShootButton_Click();
    });
    ui::onUp(fire, "weaponSystem1.onShootButton_Up", [] {
        if (auto* w = weaponSystem1::instance.get()) w->onShootButton_Up();
    });
    fh::Image& fill = ui::image(fire.gameObject(), "FireFill", fh::Color{1, 1, 1, 0.35f}, ui::kCentre, {}, {220, 220});
    fill.fillMethod = fh::Image::FillMethod::Radial;

    fh::Button& aim = ui::button(panel, "AimButton", "AIM", ui::kBottomRight, {-200, 470}, {170, 170});
    ui::onClick(aim, "UiManager_GamePlay.AimButton", [] {
        if (auto* h = UiManager_GamePlay::instance.get()) h->AimButton();
    });
    ui::onClick(aim, "weaponSystem1.onAimButton_Click", [] {
        if (auto* w = weaponSystem1::instance.get()) w->onAimButton_Click();
    });
    fh::Button& rel = ui::button(panel, "ReloadButton", "R", ui::kBottomRight, {-420, 170}, {130, 130});
    ui::onClick(rel, "weaponSystem1.onReloadButton_Click", [] {
        if (auto* w = weaponSystem1::instance.get()) w->onReloadButton_Click();
    });
    fh::Button& breath = ui::button(panel, "HoldBreathButton", "BREATH", ui::kBottomRight, {-430, 360}, {150, 110},
                                    fh::Color{0.3f, 0.6f, 0.9f, 1});
    ui::onClick(breath, "timeManager.doSlowMotion_breath", [] {
        if (auto* t = timeManager::instance.get()) t->doSlowMotion_breath();
    });

    // The display hub drives this fire button and its fill.
    p.hub->fire_Button = &fire;
    p.hub->fireButton_fillImage = &fill;
    p.hub->holdbreath_Button = &breath;
}

// [SECTION] menus

struct Entry {
    const char* handler;
    const char* caption;
    void (Pr::*op)();
    fh::Color colour;
};

void column(fh::GameObject& panel, Pr& menus, const char* heading, std::initializer_list<Entry> entries) {
    menu::title(panel, heading);
    const float n = float(entries.size());
    ui::card(panel, "Card", ui::kCentre, {0, 160 - 65 * (n - 1)}, {580, 130 * n + 50});
    float y = 160;
    for (const Entry& e : entries) {
        menu::button(panel, std::string("inGameUiManagerPr.") + e.handler, e.caption, ui::kCentre, {0, y}, kWide,
                     menus, e.op, e.colour);
        y -= 130;
    }
}

fh::Image& marker(fh::GameObject& panel, const char* name, const char* caption, float x) {
    fh::Image& img = ui::image(panel, name, fh::Color::white(), ui::kCentre, {x, 40}, {200, 200});
    img.sprite = kMarkerOff;
    ui::label(panel, std::string(name) + "Caption", caption, ui::kCentre, {x, -110}, {300, 60}, 40);
    return img;
}

void buildPracticeMenus(MainSceneParts& p, const std::vector<fh::GameObject*>& plates) {
    fh::GameObject& controller = p.builder.create("inGameUiManagerPr");
    auto& menus = controller.addComponent<Pr>();
    menus.newsprite = kMarkerOn;
    menus.oldsprite = kMarkerOff;
    for (fh::GameObject* v : p.rangeVariants) menus.Origionals.push_back(v->ref());
    for (fh::GameObject* plate : plates) menus.Vanish.push_back(plate->ref());

    fh::GameObject& canvasObj = p.builder.create("PracticeCanvas");
    canvasObj.tag = "canvas";
    ui::canvas(canvasObj, 10);
    std::vector<fh::GameObject*> panels;
    for (size_t i = 0; i < kPracticePanelCount; ++i) {
        fh::GameObject& panel = ui::panel(canvasObj, "Panel" + std::to_string(i), ui::kBackdrop);
        panel.setActive(PracticePanel{i} == PracticePanel::Difficulty);  // the round opens on the range choice
        panels.push_back(&panel);
        menus.Gamepannel.push_back(panel.ref());
    }
    auto panel = [&](PracticePanel id) -> fh::GameObject& { return *panels[panelIndex(id)]; };

    const char* comments[] = {"Juicy!", "Chalked it!", "On fire!"};
    for (const char* c : comments) {
        fh::Text& t = ui::label(canvasObj, "Comment", c, ui::kCentre, {0, 260}, {900, 120}, 72,
                                fh::Color{1, 0.9f, 0.3f, 1});
        t.gameObject().setActive(false);
        menus.comments.push_back(&t);
        if (p.messages) p.messages->add(t.gameObject(), MessageSlot::About::Hit);  // the one message slot, as in a duel
    }

    column(panel(PracticePanel::Difficulty), menus, "CHOOSE YOUR RANGE",
           {{"Easy", "EASY", &Pr::Easy, kGoColour},
            {"Normal", "NORMAL", &Pr::Normal, ui::kButtonColour},
            {"Hard", "HARD (BLINKING PLATES)", &Pr::Hard, kStopColour}});
    menu::button(panel(PracticePanel::Difficulty), "inGameUiManagerPr.PracticeMenu", "BACK TO MENU", ui::kBottom,
                 {0, ui::kBannerTop + 65}, kWide, menus, &Pr::PracticeMenu, kStopColour);

    menu::title(panel(PracticePanel::Matching), "RANGE READY");
    ui::label(panel(PracticePanel::Matching), "Text", "One magazine, thirty seconds on the clock.", ui::kCentre,
              {0, 80}, {1400, 80}, 44);
    menu::button(panel(PracticePanel::Matching), "inGameUiManagerPr.MAtchMakingLobby", "START", ui::kCentre, {0, -80},
                 kWide, menus, &Pr::MAtchMakingLobby, kGoColour);
    menu::title(panel(PracticePanel::Versus), "GET READY");

    // The main-menu entry is the pause overlay of the round.
    column(panel(PracticePanel::MainMenu), menus, "PRACTICE PAUSED",
           {{"ResumePractice", "RESUME", &Pr::ResumePractice, kGoColour},
            {"SettingMain", "SETTINGS", &Pr::SettingMain, ui::kButtonColour},
            {"RestartPractice", "RESTART", &Pr::RestartPractice, ui::kButtonColour},
            {"PracticeMenu", "MAIN MENU", &Pr::PracticeMenu, kStopColour}});
    column(panel(PracticePanel::Settings), menus, "SETTINGS",
           {{"Controls", "CONTROLS", &Pr::Controls, ui::kButtonColour},
            {"SettingMainBB", "BACK", &Pr::SettingMainBB, kGoColour}});
    menu::title(panel(PracticePanel::Controls), "CONTROLS");
    ui::label(panel(PracticePanel::Controls), "Text", "AIM looks through the sight, hold FIRE to shoot, R reloads.",
              ui::kCentre, {0, 60}, {1500, 80}, 44);
    menu::button(panel(PracticePanel::Controls), "inGameUiManagerPr.ControlBack", "BACK", ui::kBottom, {0, ui::kBannerTop + 65}, kWide,
                 menus, &Pr::ControlBack, kGoColour);

    // The result screens with their markers.
    menu::title(panel(PracticePanel::Win), "YOU WIN");
    menus.spriterendererwin = &marker(panel(PracticePanel::Win), "WinMarker", "WIN", -200);
    menus.spriterendererlose = &marker(panel(PracticePanel::Win), "LoseMarker", "LOSE", 200);
    menu::title(panel(PracticePanel::Lose), "YOU LOSE");
    menus.spriterendererwinLosePanel = &marker(panel(PracticePanel::Lose), "WinMarker", "WIN", -200);
    menus.spriterendererloseLosePanel = &marker(panel(PracticePanel::Lose), "LoseMarker", "LOSE", 200);
    for (PracticePanel screen : {PracticePanel::Win, PracticePanel::Lose}) {
        menu::button(panel(screen), "inGameUiManagerPr.winlosepanelRematch", "AGAIN", ui::kBottom, {-280, ui::kBannerTop + 65}, kWide,
                     menus, &Pr::winlosepanelRematch, kGoColour);
        menu::button(panel(screen), "inGameUiManagerPr.winlosepanellobby", "MENU", ui::kBottom, {280, ui::kBannerTop + 65}, kWide,
                     menus, &Pr::winlosepanellobby, ui::kButtonColour);
    }

    // The pause control of the round, on the player's in-turn panel.
    menu::button(*p.gamePlayPanel, "inGameUiManagerPr.PauseButtonpractice", "II", ui::kTopRight, {-80, -200},
                 {100, 100}, menus, &Pr::PauseButtonpractice, ui::kButtonColour);
}

void wirePractice(MainSceneParts& p, LevelManagerPractise& practice) {
    for (fh::GameObject* t : p.startTargets) practice.OldThings.push_back(t->ref());
    if (p.opponentSpawnPos) practice.SpwamPos = p.opponentSpawnPos->ref();
    practice.PlayerTimeSlider = p.playerTimeBar;
    practice.AiTimeSlider = p.aiTimeBar;
    // The clock and the player's bar are shown from the start here; no
    // opponent shoots in this scene, so its bar stays out of view.
    for (fh::GameObject* o : p.duelOnly) o->setActive(true);
    if (p.aiTimeBar) {
        p.aiTimeBar->gameObject().setActive(false);
        if (auto* back = p.aiTimeBar->gameObject().parent()->findChild("AiTimeSliderBack")) back->setActive(false);
    }

    UiManager_GamePlay& hub = *p.hub;
    if (p.aiTpsCam) hub.AI_TpsCam = p.aiTpsCam->ref();
    if (p.aiFpsCam) hub.AI_FpsCam = p.aiFpsCam->ref();
    if (p.aiFpsController) hub.AI_FpsController = p.aiFpsController->ref();
}

}  // namespace

void buildPracticeScene(fh::SceneBuilder& b) {
    MainSceneParts p(b);
    LevelManagerPractise* practice = nullptr;
    buildPracticeManagers(p, practice);
    buildRange(p);
    buildPlayerRig(p);
    buildDisplayHub(p);
    buildOpponentView(p);
    buildWeapon(p);
    buildWeaponControls(p);
    const std::vector<fh::GameObject*> plates = buildBlinkingPlates(p);
    buildPracticeMenus(p, plates);
    wirePractice(p, *practice);
}
