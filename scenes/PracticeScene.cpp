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
#include "duel/UiManager_GamePlay.h"
#include "frontend/CountIn.h"
#include "frontend/DeviceWords.h"
#include "frontend/MatchSummary.h"
#include "frontend/MessageSlot.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "practice/LevelManagerPractise.h"
#include "practice/inGameUiManagerPr.h"
#include "practice/weaponSystem1.h"
#include "scenes/Clips.h"
#include "scenes/ControlIcons.h"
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
// Sprite names for the result markers: marker() starts each image on kMarkerOff, and the menu
// controller receives both names so that it can swap them later.
constexpr const char* kMarkerOn = "marker_highlight";
constexpr const char* kMarkerOff = "marker_plain";

// [SECTION] managers

void buildPracticeManagers(MainSceneParts& p, LevelManagerPractise*& practice) {
    using namespace tuning::level;
    // This controller and the practice one below take their allowances and points from the same
    // tuning values, so the weapon, the bullets and the round agree whichever of the two they
    // read.
    auto& lm = p.builder.create("LevelManager").addComponent<LevelManager>();
    lm.levelAmmo = rounds;
    lm.levelAmmopractise = practiceRounds;
    lm.WatermelonScore = watermelonPoints;
    lm.ChalkScore = chalkPoints;
    lm.FireStickScore = fireStickPoints;
    p.levelManager = &lm;

    auto& pr = p.builder.create("LevelManagerPractise").addComponent<LevelManagerPractise>();
    // The practice clocks are separate from the duel's tuning. The RANGE READY panel states the
    // thirty seconds in words, so a new playerClock needs a new caption there too.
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
    // Handed back through the reference parameter because the controller's targets, spawn point
    // and time bars do not exist yet; wirePractice fills them in at the end.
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
    // Ambient light and sky are set through static calls and belong to no object here, so the
    // scene states each value it depends on.
    fh::RenderSettings::setAmbientColor({0.45f, 0.42f, 0.40f, 1});
    fh::RenderSettings::setAmbientIntensity(1);
    fh::RenderSettings::setSkyColors({0.55f, 0.45f, 0.70f, 1}, {0.95f, 0.78f, 0.62f, 1});
    fh::RenderSettings::setSkyExposure(1);
}

// Six round plates on posts beside the stands, ringed red and white like a
// target, that blink on the difficult setting.
std::vector<fh::GameObject*> buildBlinkingPlates(MainSceneParts& p) {
    std::vector<fh::GameObject*> plates;
    fh::GameObject& g = meshes::group(*p.range, "VanishPlates");
    const fh::Color wood{0.45f, 0.30f, 0.16f, 1}, red{0.85f, 0.16f, 0.14f, 1}, white{0.97f, 0.95f, 0.9f, 1};
    for (int i = 0; i < 6; ++i) {
        const float side = i < 3 ? -1.0f : 1.0f;
        const float z = 9.0f + 3.5f * static_cast<float>(i % 3);
        fh::GameObject& plate = meshes::group(g, "VanishPlate" + std::to_string(i), {side * 4.5f, 0, z});
        meshes::part(plate, "Post", fh::Mesh::box({0.1f, 1.3f, 0.1f}), wood, {0, 0.65f, 0.06f});
        // Rings from the back: each a disc facing the player, a little in front of the last.
        const float radii[] = {0.42f, 0.28f, 0.14f};
        for (int r = 0; r < 3; ++r) {
            fh::GameObject& ring = meshes::part(plate, "Ring" + std::to_string(r), fh::Mesh::cylinder(radii[r], 0.04f, 20),
                                                r % 2 ? white : red, {0, 1.6f, -0.02f * float(r)});
            ring.transform().setLocalEulerAngles({-90, 0, 0});
        }
        plates.push_back(&plate);
    }
    return plates;
}

// [SECTION] weapon

weaponSystem1& buildWeapon(MainSceneParts& p) {
    using namespace tuning::practice;
    // The duel weapon stays off: it never starts, so nothing of a duel runs here.
    if (p.weaponRig) p.weaponRig->setActive(false);
    // The rig is a child of the player's rig, so it moves with the player; p.playerRig must
    // already be filled.
    fh::GameObject& rig = meshes::group(*p.playerRig, "WeaponSystem1");
    auto& gunShot = rig.addComponent<fh::AudioSource>();
    gunShot.clip = clips::gunShot();
    gunShot.volume = tuning::audio::sfxVolume;
    auto& w = rig.addComponent<weaponSystem1>();
    w.reloadTime = weapon1ReloadTime;
    w.timeBetweenShots = weapon1TimeBetweenShots;
    w.megazineSize = weapon1MegazineSize;
    // Copies the camera, muzzle, crosshair and effects as they stand in p at this moment. A part
    // added to p later would not reach the weapon, so this has to follow the builders that fill
    // them.
    wireToPlayerRig(w, p);
    w.megazine_Counter = p.ammoCounter;
    w.x = aimOffsetX;
    w.y = aimOffsetY;
    return w;
}

// The round's controls, on the player's in-turn panel (hidden at the
// hand-over): the duel's right-handed layout, bound to this scene's weapon.
void buildWeaponControls(MainSceneParts& p) {
    fh::GameObject& panel = ui::panel(*p.gamePlayPanel, "PracticeControls", fh::Color::clear());
    const ControlSet c = buildControls(panel, 1, weaponOps<weaponSystem1>("weaponSystem1"));
    // The display hub drives this fire button and its fill, and hides the
    // aim's arrow once the sight is up.
    p.hub->fire_Button = c.fire;
    p.hub->fireButton_fillImage = c.fill;
    p.hub->holdbreath_Button = c.breath;
    p.hub->Arrowbtn = c.arrow->ref();
}

// [SECTION] menus

struct Entry {
    // The method's name without its class: column() adds the prefix, so "Easy" becomes
    // "inGameUiManagerPr.Easy". Keep it in step with op, which is what the button is really bound
    // to.
    const char* handler;
    const char* caption;
    void (Pr::*op)();
    fh::Color colour;
};

// Stacks one button per entry from y 160 downwards, 130 apart, on a card sized to fit. With three
// entries the buttons sit at 160, 30 and -100; the card is centred at 160 - 65 * 2 = 30 and is 440
// high, so it spans 250 to -190 and leaves 40 beyond the outer buttons' edges.
void column(fh::GameObject& panel, Pr& menus, const char* heading, std::initializer_list<Entry> entries) {
    menu::title(panel, heading);
    const float n = float(entries.size());
    // The card is made before the buttons so that they draw over it.
    ui::card(panel, "Card", ui::kCentre, {0, 160 - 65 * (n - 1)}, {580, 130 * n + 50});
    float y = 160;
    for (const Entry& e : entries) {
        menu::button(panel, std::string("inGameUiManagerPr.") + e.handler, e.caption, ui::kCentre, {0, y}, kWide,
                     menus, e.op, e.colour);
        y -= 130;
    }
}

// A result marker with its caption; `lit` is its look until the result's
// handler sets it (the screen's own result lit).
fh::Image& marker(fh::GameObject& panel, const char* name, const char* caption, float x, bool lit) {
    fh::Image& img = ui::image(panel, name, fh::Color::white(), ui::kCentre, {x, 60}, {200, 200});
    img.sprite = lit ? kMarkerOn : kMarkerOff;
    ui::label(panel, std::string(name) + "Caption", caption, ui::kCentre, {x, -80}, {300, 60}, ui::kTypeBody,
              lit ? ui::kGold : ui::kMuted);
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
        // The start and the count-in stand over the range the round is shot
        // on; the menus over it behind the veil that hides what lies under them.
        const PracticePanel id{i};
        const bool overRange = id == PracticePanel::Matching || id == PracticePanel::Versus;
        fh::GameObject& panel = ui::panel(canvasObj, "Panel" + std::to_string(i),
                                          overRange ? fh::Color{0.03f, 0.04f, 0.06f, 0.45f} : ui::kVeil);
        panel.getComponent<fh::Image>()->hidesBelow = !overRange;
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
           {{"Easy", "EASY", &Pr::Easy, ui::kGoColour},
            {"Normal", "NORMAL", &Pr::Normal, ui::kButtonColour},
            {"Hard", "HARD (BLINKING PLATES)", &Pr::Hard, ui::kStopColour}});
    menu::button(panel(PracticePanel::Difficulty), "inGameUiManagerPr.PracticeMenu", "BACK TO MENU", ui::kBottom,
                 {0, ui::kBannerTop + 65}, kWide, menus, &Pr::PracticeMenu, ui::kStopColour);

    menu::title(panel(PracticePanel::Matching), "RANGE READY");
    ui::label(panel(PracticePanel::Matching), "Text", "One magazine, thirty seconds on the clock.", ui::kCentre,
              {0, 80}, {1400, 80}, 44);
    menu::button(panel(PracticePanel::Matching), "inGameUiManagerPr.MAtchMakingLobby", "START", ui::kCentre, {0, -80},
                 kWide, menus, &Pr::MAtchMakingLobby, ui::kGoColour);
    menu::title(panel(PracticePanel::Versus), "GET READY");
    auto& count = panel(PracticePanel::Versus).addComponent<CountIn>();
    count.seconds = tuning::practice::countIn;
    count.label = &ui::display(panel(PracticePanel::Versus), "Count", "", ui::kCentre, {0, 40}, {400, 200},
                               ui::kTypeDisplay * 1.6f, ui::kGold);
    ui::label(panel(PracticePanel::Versus), "Text", "Hold FIRE to shoot. The clock starts with your round.",
              ui::kCentre, {0, -120}, {1400, 80}, ui::kTypeBody);

    // The main-menu entry is the pause overlay of the round.
    column(panel(PracticePanel::MainMenu), menus, "PRACTICE PAUSED",
           {{"ResumePractice", "RESUME", &Pr::ResumePractice, ui::kGoColour},
            {"SettingMain", "SETTINGS", &Pr::SettingMain, ui::kButtonColour},
            {"RestartPractice", "RESTART", &Pr::RestartPractice, ui::kButtonColour},
            {"PracticeMenu", "MAIN MENU", &Pr::PracticeMenu, ui::kStopColour}});
    // Settings: the duel's volume and look sliders, then the controls' page and back.
    fh::GameObject& settings = panel(PracticePanel::Settings);
    menu::title(settings, "SETTINGS");
    auto& look = p.builder.create("PracticeLook").addComponent<SceneLook>();
    menu::adoptSliders(p.duelSettingsSliders, settings, look, 60);
    menu::button(settings, "inGameUiManagerPr.Controls", "CONTROLS", ui::kBottom, {-280, ui::kBannerTop + 65}, kWide,
                 menus, &Pr::Controls, ui::kSecondary);
    menu::button(settings, "inGameUiManagerPr.SettingMainBB", "BACK", ui::kBottom, {280, ui::kBannerTop + 65}, kWide,
                 menus, &Pr::SettingMainBB, ui::kBackColour);
    menu::title(panel(PracticePanel::Controls), "CONTROLS");
    fh::Text& controls = ui::label(panel(PracticePanel::Controls), "Text", "", ui::kCentre, {0, 60}, {1380, 180}, 44);
    auto& controlWords = controls.gameObject().addComponent<DeviceWords>();
    controlWords.touch = "Tap AIM to look through the sight, drag to aim, hold FIRE to shoot, tap RELOAD to fill the magazine.";
    controlWords.keys = "Click AIM to look through the sight, aim with the arrow keys, hold FIRE down to shoot, click RELOAD to fill the magazine.";
    menu::button(panel(PracticePanel::Controls), "inGameUiManagerPr.ControlBack", "BACK", ui::kBottom, {0, ui::kBannerTop + 65}, kWide,
                 menus, &Pr::ControlBack, ui::kBackColour);

    // The result screens: the round's points, and the markers with the screen's own result lit.
    menu::title(panel(PracticePanel::Win), "YOU WIN");
    menus.spriterendererwin = &marker(panel(PracticePanel::Win), "WinMarker", "WIN", -200, true);
    menus.spriterendererlose = &marker(panel(PracticePanel::Win), "LoseMarker", "LOSE", 200, false);
    menu::title(panel(PracticePanel::Lose), "YOU LOSE");
    menus.spriterendererwinLosePanel = &marker(panel(PracticePanel::Lose), "WinMarker", "WIN", -200, false);
    menus.spriterendererloseLosePanel = &marker(panel(PracticePanel::Lose), "LoseMarker", "LOSE", 200, true);
    for (PracticePanel screen : {PracticePanel::Win, PracticePanel::Lose}) {
        fh::Text& points = ui::display(panel(screen), "Points", "", ui::kCentre, {0, -190}, {1000, 90}, ui::kTypeHeading);
        auto& from = points.gameObject().addComponent<TextFrom>();
        from.source = p.hub->Player1Score_Text;
        from.prefix = "Your points: ";
    }
    for (PracticePanel screen : {PracticePanel::Win, PracticePanel::Lose}) {
        menu::button(panel(screen), "inGameUiManagerPr.winlosepanelRematch", "AGAIN", ui::kBottom, {-280, ui::kBannerTop + 65}, kWide,
                     menus, &Pr::winlosepanelRematch, ui::kGoColour);
        menu::button(panel(screen), "inGameUiManagerPr.winlosepanellobby", "MENU", ui::kBottom, {280, ui::kBannerTop + 65}, kWide,
                     menus, &Pr::winlosepanellobby, ui::kBackColour);
    }

    // The pause control of the round, on the player's in-turn panel.
    menu::button(*p.gamePlayPanel, "inGameUiManagerPr.PauseButtonpractice", "II", ui::kTopRight, {-110, -200},
                 {100, 100}, menus, &Pr::PauseButtonpractice, ui::kBackColour);
    // The panels without a backdrop stand on the range: their words are outlined.
    outlineTextOverView(canvasObj);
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
    // The same icons and words on the round's controls as in a duel, and the
    // same outlines on the texts over the range.
    iconiseControls(*p.canvasObject);
    outlineTextOverView(*p.canvasObject);
}
