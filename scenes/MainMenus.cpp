// The menus of scene 1: the menu controller with its 32 panels, the menu and
// effects cameras, the hit comments, and the navigation panels (main menu,
// settings, controls, tutorial, pause flows, notices, leaving the app). The
// set-up and result screens, the profile and economy panels and the first-duel
// cutscene have builders of their own (MenuParts.h).
//
// [SECTION] helpers
// [SECTION] main menu
// [SECTION] settings, controls and tutorial
// [SECTION] pause flows
// [SECTION] notices and small panels
// [SECTION] controller
#include <string>

#include "duel/GameManager.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/totalCoins.h"
#include "flow/AudioManager.h"
#include "flow/OneShotMusic.h"
#include "flow/SliderBar.h"
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "scenes/Clips.h"
#include "scenes/MainSceneParts.h"
#include "scenes/MatchSummary.h"
#include "scenes/MenuParts.h"
#include "scenes/Ui.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

constexpr fh::Color kSolidPanel{0.05f, 0.07f, 0.10f, 0.97f};
constexpr fh::Color kBackColour{0.35f, 0.38f, 0.45f, 1};
constexpr fh::Color kGoColour{0.20f, 0.66f, 0.30f, 1};
constexpr fh::Color kStopColour{0.80f, 0.22f, 0.20f, 1};
const Vec2 kWide{420, 110};
const Vec2 kSmall{260, 90};

}  // namespace

// ---------------------------------------------------------------- [SECTION] helpers

namespace menu {

void clickSound(fh::Button& b) {
    ui::onClick(b, "AudioManager.Btnclick", [] {
        if (auto* a = AudioManager::instance.get()) a->Btnclick();
    });
}

fh::Text& title(fh::GameObject& panel, const std::string& text) {
    return ui::label(panel, "Title", text, ui::kTop, {0, -90}, {1400, 100}, 64);
}

fh::GameObject& box(fh::GameObject& panel, const std::string& name, Vec2 size) {
    fh::GameObject& o = ui::rect(panel, name, ui::kCentre, {}, size);
    o.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.18f, 0.95f};
    return o;
}

}  // namespace menu

namespace {

// ---------------------------------------------------------------- [SECTION] main menu

void buildMainMenu(MenuParts& m) {
    IG& g = m.menus;
    fh::GameObject& p0 = m.panel(Panel::MainMenu);
    ui::label(p0, "GameTitle", "FERNHOLLOW", ui::kTop, {0, -240}, {1200, 140}, 110, fh::Color{1, 0.86f, 0.35f, 1});

    // Top bar: the player, the balances with their plus buttons, settings. Its
    // backdrop keeps the duel's score labels underneath out of sight.
    fh::GameObject& bar = ui::rect(p0, "TopBar", ui::kTop, {0, -80}, {1920, 160});
    bar.addComponent<fh::Image>().color = fh::Color{0.05f, 0.07f, 0.10f, 0.92f};
    fh::Image& avatar = ui::image(bar, "PlayerAvatar", fh::Color::white(), ui::kLeft, {80, 0}, {96, 96});
    auto& pa = avatar.gameObject().addComponent<PlayerAvatar>();
    pa.PlayerPic = {"avatar_0", "avatar_1"};
    pa.PlayerImage = &avatar;
    m.names->playerName = &ui::label(bar, "playerName", "", ui::kLeft, {290, 0}, {300, 80}, 40);
    ui::label(bar, "CoinIcon", "COINS", ui::kCentre, {-260, 0}, {140, 60}, 32, fh::Color{1, 0.85f, 0.2f, 1});
    m.coins->CoinCounter = &ui::label(bar, "CoinCounter", "0", ui::kCentre, {-110, 0}, {180, 70}, 44);
    menu::button(bar, "inGameUiManager.plusCoins", "+", ui::kCentre, {10, 0}, {70, 70}, g, &IG::plusCoins);
    ui::label(bar, "GemIcon", "GEMS", ui::kCentre, {150, 0}, {140, 60}, 32, fh::Color{0.5f, 0.85f, 1, 1});
    m.coins->gemsCounter = &ui::label(bar, "gemsCounter", "0", ui::kCentre, {290, 0}, {140, 70}, 44);
    menu::button(bar, "inGameUiManager.plusdiamond", "+", ui::kCentre, {390, 0}, {70, 70}, g, &IG::plusdiamond);
    menu::button(bar, "inGameUiManager.SettingMain", "SETTINGS", ui::kRight, {-150, 0}, {240, 80}, g,
                 &IG::SettingMain);

    // Mode choice and play.
    menu::button(p0, "inGameUiManager.MultiClick", "DUEL", ui::kCentre, {-230, 60}, kWide, g, &IG::MultiClick);
    menu::button(p0, "inGameUiManager.PraticeClick", "PRACTICE", ui::kCentre, {230, 60}, kWide, g,
                 &IG::PraticeClick);
    fh::Button& playBtn = menu::button(p0, "inGameUiManager.play", "PLAY", ui::kCentre, {0, -110}, {560, 140}, g,
                                       &IG::play, kGoColour);
    playBtn.interactable = false;  // until a mode is chosen
    g.PlayBtn = &playBtn;
    menu::button(p0, "inGameUiManager.PractiseScene", "PRACTICE RANGE", ui::kCentre, {0, -260}, {420, 90}, g,
                 &IG::PractiseScene, kBackColour);

    // Side columns.
    const struct {
        const char* handler;
        const char* caption;
        void (IG::*op)();
    } left[] = {
        {"inGameUiManager.profile", "PROFILE", &IG::profile},
        {"inGameUiManager.Rank", "RANKS", &IG::Rank},
        {"inGameUiManager.dailycoins", "DAILY & MISSIONS", &IG::dailycoins},
        {"inGameUiManager.shop", "SHOP", &IG::shop},
    };
    float y = 200;
    for (auto& b : left) {
        menu::button(p0, b.handler, b.caption, ui::kLeft, {220, y}, {360, 100}, g, b.op);
        y -= 130;
    }
    const struct {
        const char* handler;
        const char* caption;
        void (IG::*op)();
    } right[] = {
        {"inGameUiManager.comingsoon", "TOURNAMENT", &IG::comingsoon},
        {"inGameUiManager.RateBtn", "RATE US", &IG::RateBtn},
        {"inGameUiManager.BackBtn", "EXIT", &IG::BackBtn},
    };
    y = 200;
    for (auto& b : right) {
        menu::button(p0, b.handler, b.caption, ui::kRight, {-220, y}, {360, 100}, g, b.op);
        y -= 130;
    }
}

// ---------------------------------------------------------------- [SECTION] settings, controls and tutorial

// The two layout choices with their selection marks (only the menu's controls
// panel carries the marks; the in-duel one shares the handlers).
void layoutChoice(MenuParts& m, fh::GameObject& panel, bool marks) {
    IG& g = m.menus;
    fh::Button& l = menu::button(panel, "inGameUiManager.LEftpanel", "LEFT-HANDED", ui::kCentre, {-280, 40}, kWide,
                                 g, &IG::LEftpanel);
    fh::Button& r = menu::button(panel, "inGameUiManager.RIGHTpanel", "RIGHT-HANDED", ui::kCentre, {280, 40}, kWide,
                                 g, &IG::RIGHTpanel);
    if (!marks) return;
    fh::Image& gl = ui::image(l.gameObject(), "Greenpic", kGoColour, ui::kTopRight, {-20, -20}, {40, 40});
    gl.gameObject().setActive(false);
    fh::Image& gr = ui::image(r.gameObject(), "Greenpic1", kGoColour, ui::kTopRight, {-20, -20}, {40, 40});
    g.Greenpic = &gl;
    g.Greenpic1 = &gr;
}

void adoptSliders(fh::GameObject* group, fh::GameObject& panel) {
    if (!group) return;
    group->setParent(&panel, false);
    group->setActive(true);
}

void buildSettings(MenuParts& m) {
    IG& g = m.menus;
    fh::GameObject& p6 = m.panel(Panel::Settings);
    menu::title(p6, "SETTINGS");
    adoptSliders(m.p.menuSettingsSliders, p6);
    menu::button(p6, "inGameUiManager.Controls", "CONTROLS", ui::kBottom, {-450, 260}, kSmall, g, &IG::Controls);
    menu::button(p6, "inGameUiManager.tutorial", "HOW TO PLAY", ui::kBottom, {-150, 260}, kSmall, g, &IG::tutorial);
    menu::button(p6, "inGameUiManager.privacyweb", "PRIVACY", ui::kBottom, {150, 260}, kSmall, g, &IG::privacyweb,
                 kBackColour);
    menu::button(p6, "inGameUiManager.Termsofservicesweb", "TERMS", ui::kBottom, {450, 260}, kSmall, g,
                 &IG::Termsofservicesweb, kBackColour);
    menu::button(p6, "inGameUiManager.SettingMainBB", "BACK", ui::kBottom, {0, 110}, kSmall, g, &IG::SettingMainBB,
                 kBackColour);

    fh::GameObject& p2 = m.panel(Panel::Controls);
    menu::title(p2, "CONTROLS");
    layoutChoice(m, p2, true);
    menu::button(p2, "inGameUiManager.ControlBack", "BACK", ui::kBottom, {0, 110}, kSmall, g, &IG::ControlBack,
                 kBackColour);

    fh::GameObject& p8 = m.panel(Panel::Tutorial);
    menu::title(p8, "HOW TO PLAY");
    ui::label(p8, "Steps",
              "Bet on a door, meet your opponent, pick a difficulty.\n"
              "Tap AIM to look through the sight, hold FIRE to shoot.\n"
              "Melon 100, chalk 500, fire stick 1000. Most points wins twice the bet.",
              ui::kCentre, {0, 60}, {1500, 360}, 42);
    menu::button(p8, "inGameUiManager.Continue", "CONTROLS", ui::kBottom, {-200, 150}, kSmall, g, &IG::Continue);
    menu::button(p8, "inGameUiManager.Resume", "GOT IT", ui::kBottom, {200, 150}, kSmall, g, &IG::Resume, kGoColour);

    fh::GameObject& p20 = m.panel(Panel::SettingsInGame);
    menu::title(p20, "SETTINGS");
    adoptSliders(m.p.duelSettingsSliders, p20);
    // No tutorial here: its controls button leads to the menu's controls and settings.
    menu::button(p20, "inGameUiManager.ControlsIngame", "CONTROLS", ui::kBottom, {-170, 150}, kSmall, g,
                 &IG::ControlsIngame);
    menu::button(p20, "inGameUiManager.SETTINGInGameBB", "BACK", ui::kBottom, {170, 150}, kSmall, g,
                 &IG::SETTINGInGameBB, kBackColour);

    fh::GameObject& p21 = m.panel(Panel::ControlsInGame);
    menu::title(p21, "CONTROLS");
    layoutChoice(m, p21, false);
    menu::button(p21, "inGameUiManager.ControlBackInGame", "BACK", ui::kBottom, {0, 110}, kSmall, g,
                 &IG::ControlBackInGame, kBackColour);

    fh::GameObject& p27 = m.panel(Panel::PracticeSettings);
    menu::title(p27, "SETTINGS");
    ui::label(p27, "Note", "Practice uses the duel's look and volume settings.", ui::kCentre, {0, 60}, {1400, 80}, 40);
    menu::button(p27, "inGameUiManager.PractiseSettingBack", "BACK", ui::kBottom, {0, 110}, kSmall, g,
                 &IG::PractiseSettingBack, kBackColour);
}

// ---------------------------------------------------------------- [SECTION] pause flows

struct Choice {
    const char* handler;
    const char* caption;
    void (IG::*op)();
    fh::Color colour;
};

void column(MenuParts& m, fh::GameObject& panel, const char* heading, std::initializer_list<Choice> choices) {
    menu::title(panel, heading);
    float y = 150;
    for (const Choice& c : choices) {
        menu::button(panel, c.handler, c.caption, ui::kCentre, {0, y}, {520, 110}, m.menus, c.op, c.colour);
        y -= 140;
    }
}

void buildPauseFlows(MenuParts& m) {
    IG& g = m.menus;
    // The pause control sits on both control layouts of the duel.
    for (fh::GameObject* layout : {m.p.controlsLeft, m.p.controlsRight})
        if (layout)
            menu::button(*layout, "inGameUiManager.PauseButton", "II", ui::kTopRight, {-80, -200}, {100, 100}, g,
                         &IG::PauseButton, kBackColour);

    column(m, m.panel(Panel::Pause), "PAUSED",
           {{"inGameUiManager.RESUMEButton", "RESUME", &IG::RESUMEButton, kGoColour},
            {"inGameUiManager.SETTINGInGame", "SETTINGS", &IG::SETTINGInGame, ui::kButtonColour},
            {"inGameUiManager.RESTARTButton", "RESTART", &IG::RESTARTButton, ui::kButtonColour},
            {"inGameUiManager.MainMenu", "MAIN MENU", &IG::MainMenu, kStopColour}});
    fh::GameObject& p24 = m.panel(Panel::LeaveDuel);
    column(m, p24, "LEAVE THE DUEL?",
           {{"inGameUiManager.REQUITButtonYes", "YES, LEAVE", &IG::REQUITButtonYes, kStopColour},
            {"inGameUiManager.REQUITButtonNo", "NO, STAY", &IG::REQUITButtonNo, kGoColour}});
    ui::label(p24, "Warning", "Your stake is not returned.", ui::kBottom, {0, 200}, {1200, 70}, 40);

    fh::GameObject& p25 = m.panel(Panel::PracticePlay);
    ui::label(p25, "Mode", "PRACTICE", ui::kTop, {0, -60}, {600, 80}, 52);
    menu::button(p25, "inGameUiManager.PractisePause", "II", ui::kTopRight, {-80, -80}, {100, 100}, g,
                 &IG::PractisePause, kBackColour);
    column(m, m.panel(Panel::PracticePause), "PRACTICE PAUSED",
           {{"inGameUiManager.RESUMEButtonPractise", "RESUME", &IG::RESUMEButtonPractise, kGoColour},
            {"inGameUiManager.practiseSetting", "SETTINGS", &IG::practiseSetting, ui::kButtonColour},
            {"inGameUiManager.RESTARTButtonPractise", "RESTART", &IG::RESTARTButtonPractise, ui::kButtonColour},
            {"inGameUiManager.MainMenuPractise", "MAIN MENU", &IG::MainMenuPractise, kStopColour}});
    column(m, m.panel(Panel::LeavePractice), "LEAVE PRACTICE?",
           {{"inGameUiManager.REQUITButtonYesPractise", "YES, LEAVE", &IG::REQUITButtonYesPractise, kStopColour},
            {"inGameUiManager.REQUITButtonNoPractise", "NO, STAY", &IG::REQUITButtonNoPractise, kGoColour}});
}

// ---------------------------------------------------------------- [SECTION] notices and small panels

void buildNotices(MenuParts& m) {
    IG& g = m.menus;
    fh::GameObject& p23 = m.panel(Panel::Welcome);
    fh::GameObject& welcome = menu::box(p23, "Box", {1100, 560});
    ui::label(welcome, "Title", "WELCOME TO FERNHOLLOW", ui::kTop, {0, -80}, {1000, 90}, 56);
    ui::label(welcome, "Text", "Stake your coins, beat the range, win twice the bet.", ui::kCentre, {0, 20},
              {1000, 160}, 42);
    fh::Button& ok = ui::button(welcome, "GameManager.okbutton", "OK", ui::kBottom, {0, 100}, kSmall, kGoColour);
    ui::onClick(ok, "GameManager.okbutton", [] {
        if (auto* gm = GameManager::instance.get()) gm->okbutton();
    });
    menu::clickSound(ok);

    fh::GameObject& p29 = m.panel(Panel::Privacy);
    fh::GameObject& privacy = menu::box(p29, "Box", {1200, 620});
    ui::label(privacy, "Title", "YOUR PRIVACY", ui::kTop, {0, -80}, {1000, 90}, 56);
    ui::label(privacy, "Text", "We show ads and count app starts. Read how we treat your data.", ui::kCentre,
              {0, 60}, {1100, 160}, 42);
    menu::button(privacy, "inGameUiManager.privacyweb", "PRIVACY POLICY", ui::kBottom, {-300, 230}, {420, 90}, g,
                 &IG::privacyweb, kBackColour);
    menu::button(privacy, "inGameUiManager.Termsofservicesweb", "TERMS OF SERVICE", ui::kBottom, {300, 230},
                 {420, 90}, g, &IG::Termsofservicesweb, kBackColour);
    menu::button(privacy, "inGameUiManager.privacybutton", "ACCEPT", ui::kBottom, {0, 90}, kSmall, g,
                 &IG::privacybutton, kGoColour);

    fh::GameObject& p15 = m.panel(Panel::ComingSoon);
    fh::GameObject& soon = menu::box(p15, "Box", {900, 420});
    ui::label(soon, "Text", "Tournaments are coming soon!", ui::kCentre, {0, 50}, {800, 120}, 48);
    menu::button(soon, "inGameUiManager.closeComingsoon", "CLOSE", ui::kBottom, {0, 90}, kSmall, g,
                 &IG::closeComingsoon, kBackColour);

    fh::GameObject& p19 = m.panel(Panel::Back);
    fh::GameObject& leave = menu::box(p19, "Box", {1000, 620});
    ui::label(leave, "Title", "LEAVE FERNHOLLOW?", ui::kTop, {0, -80}, {900, 90}, 56);
    menu::button(leave, "inGameUiManager.QuitGame", "QUIT", ui::kCentre, {0, 60}, {460, 100}, g, &IG::QuitGame,
                 kStopColour);
    menu::button(leave, "inGameUiManager.logoutGame", "LOG OUT (ERASE PROGRESS)", ui::kCentre, {0, -70},
                 {620, 100}, g, &IG::logoutGame, kBackColour);
    menu::button(leave, "inGameUiManager.closeBack", "CANCEL", ui::kBottom, {0, 90}, kSmall, g, &IG::closeBack,
                 kGoColour);

    fh::GameObject& p31 = m.panel(Panel::Rate);
    fh::GameObject& rate = menu::box(p31, "Box", {1000, 460});
    ui::label(rate, "Text", "Enjoying the duels? Rate us!", ui::kCentre, {0, 80}, {900, 100}, 48);
    menu::button(rate, "inGameUiManager.RateUs", "RATE NOW", ui::kBottom, {-170, 90}, kSmall, g, &IG::RateUs,
                 kGoColour);
    menu::button(rate, "inGameUiManager.closeRate", "LATER", ui::kBottom, {170, 90}, kSmall, g, &IG::closeRate,
                 kBackColour);

    // The loading screen of the practice scene: loads scene 2 once shown.
    fh::GameObject& loading = ui::panel(*m.canvasObject, "LoadingScreen", fh::Color{0.02f, 0.03f, 0.05f, 1});
    ui::label(loading, "Title", "LOADING PRACTICE RANGE", ui::kCentre, {0, 120}, {1200, 100}, 56);
    fh::Slider& bar = ui::slider(loading, "Progress", ui::kCentre, {0, 0}, 0, 1, 0);
    bar.interactable = false;
    fh::Text& percent = ui::label(loading, "progressText", "", ui::kCentre, {0, -80}, {300, 70}, 44);
    auto& sb = loading.addComponent<SliderBar>();
    sb.loadingscreenObj = loading.ref();
    sb.Slider = &bar;
    sb.progressText = &percent;
    loading.setActive(false);
    g.LoadingScreen = loading.ref();
}

// ---------------------------------------------------------------- [SECTION] controller

// The cameras of the menus: the menu view over the range (drawn over the duel
// cameras while shown) and the effects camera of the win screen.
void buildCameras(MenuParts& m) {
    fh::GameObject& cam = m.p.builder.create("MenuCamera");
    cam.transform().setLocalPosition({-4, 3.2f, -6});
    cam.transform().setLocalEulerAngles({14, 25, 0});
    cam.addComponent<fh::Camera>().depth = 5;
    m.menuCamera = &cam;
    m.menus.camera = cam.ref();

    fh::GameObject& fx = m.p.builder.create("FxCamera");
    fx.transform().setLocalPosition({0, 4, -3});
    fx.transform().setLocalEulerAngles({20, 0, 0});
    fx.addComponent<fh::Camera>().depth = 6;
    fx.setActive(false);
    m.menus.FxCamera = fx.ref();
}

void buildOneShots(MenuParts& m) {
    fh::GameObject& o = fh::createObject("OneShotMusic", m.controller);
    auto& src = o.addComponent<fh::AudioSource>();
    auto& music = o.addComponent<OneShotMusic>();
    music.audio = &src;
    music.thenderStorm = clips::thunder();
    music.hitsound = clips::hit();
    music.coinSound = clips::coin();
    music.FiringSound = clips::gunShot();
    music.HittingSound = clips::glass();
    m.oneShot = &music;
    m.menus.music = &music;
}

}  // namespace

void buildMainMenus(MainSceneParts& p) {
    fh::GameObject& obj = p.builder.create("MenuController");
    auto& menus = obj.addComponent<inGameUiManager>();
    p.menusObject = &obj;
    p.menus = &menus;
    MenuParts m(p, menus);
    m.controller = &obj;
    // Scene-wide menu components sit on the controller, which is always shown,
    // so they start with the scene and not with the panel that shows them.
    m.coins = &obj.addComponent<totalCoins>();
    m.names = &obj.addComponent<NameTransfer>();

    auto& menuAudio = obj.addComponent<fh::AudioSource>();
    menuAudio.clip = clips::music();
    menuAudio.loop = true;
    menus.audio = &menuAudio;

    fh::GameObject& canvasObj = p.builder.create("MenuCanvas");
    canvasObj.tag = "canvas";
    menus.canvas = &ui::canvas(canvasObj, 10);
    m.canvasObject = &canvasObj;
    buildCameras(m);
    if (auto* c = menus.canvas.get()) c->camera = m.menuCamera->getComponent<fh::Camera>();
    buildOneShots(m);

    // The two control layouts are the display hub's. Later panels draw over
    // earlier ones; the controls panel is made last, since the tutorial's
    // controls button opens it over the tutorial and settings. Entries 4 and 22
    // are in the list but no handler addresses them.
    m.panels.assign(kPanelCount, nullptr);
    m.panels[panelIndex(Panel::LeftLayout)] = p.controlsLeft;
    m.panels[panelIndex(Panel::RightLayout)] = p.controlsRight;
    auto makePanel = [&](size_t i) {
        if (m.panels[i]) return;
        const Panel id{i};
        fh::Color backdrop = ui::kPanelColour;
        if (id == Panel::MainMenu || i == 4 || i == 22) backdrop = fh::Color{0, 0, 0, 0.25f};
        if (id == Panel::Controls || id == Panel::Tutorial) backdrop = kSolidPanel;  // opened over the settings panel
        if (id == Panel::PracticePlay) backdrop = fh::Color::clear();  // taps reach the practice controls
        fh::GameObject& panel = ui::panel(canvasObj, "Panel" + std::to_string(i), backdrop);
        panel.setActive(id == Panel::MainMenu);
        m.panels[i] = &panel;
    };
    for (size_t i = 0; i < kPanelCount; ++i)
        if (Panel{i} != Panel::Controls) makePanel(i);
    makePanel(panelIndex(Panel::Controls));
    for (fh::GameObject* panel : m.panels) menus.Gamepannel.push_back(panel->ref());

    const char* comments[] = {"Juicy!", "Chalked it!", "On fire!"};
    for (const char* c : comments) {
        fh::Text& t = ui::label(canvasObj, "Comment", c, ui::kCentre, {0, 260}, {900, 120}, 72,
                                fh::Color{1, 0.9f, 0.3f, 1});
        t.gameObject().setActive(false);
        menus.comments.push_back(&t);
    }

    if (p.weaponRig) menus.WeaponSystem = p.weaponRig->ref();
    if (p.tpsCam) menus.TpsCamera = p.tpsCam->ref();
    if (p.tpsController) {
        menus.pathan = p.tpsController->ref();
        menus.TpsCamera_base = p.tpsController->ref();
    }
    if (p.practiceWeaponRig) menus.WeaponSystemPractise = p.practiceWeaponRig->ref();
    if (p.canvasObject) menus.CanvasObj = p.canvasObject->ref();
    if (p.practiceObjects) menus.Objects = p.practiceObjects->ref();
    for (fh::GameObject* v : p.rangeVariants) menus.Origionals.push_back(v->ref());

    buildMainMenu(m);
    buildSettings(m);
    buildPauseFlows(m);
    buildNotices(m);
    buildMenuSetup(m);
    buildMenuProfile(m);
    buildMenuCutscene(m);
    buildMatchSummaries(m);
}
