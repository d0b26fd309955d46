// The in-match display of scene 1: the gameplay canvas (scores, clocks and
// bars, the two control layouts, the opponent-turn panel, messages and the
// tutorial hints), the settings sliders, the audio sources with the sound
// catalogue, and the display hub component that ties them together.
//
// [SECTION] canvas and panels
// [SECTION] controls
// [SECTION] settings sliders
// [SECTION] audio
// [SECTION] hub
#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "flow/AudioManager.h"
#include "frontend/ControlMirror.h"
#include "frontend/DeviceWords.h"
#include "frontend/MatchSummary.h"
#include "frontend/MessageSlot.h"
#include "frontend/Scope.h"
#include "frontend/ShotFeedback.h"
#include "frontend/TextPlate.h"
#include "frontend/Ui.h"
#include "frontend/offObjSelf.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "scenes/Clips.h"
#include "scenes/Effects.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Targets.h"
#include "scenes/Tuning.h"
#include "shooter/BulletCam.h"
#include "shooter/timeManager.h"
#include "shooter/weaponSystem.h"

namespace {

using fh::Vec2;

// Handlers by their bound names; the lambdas reach the live instances at call
// time, so a control outlives nothing it calls.
void aimView() {
    if (auto* h = fh::liveFor(UiManager_GamePlay::instance, "UiManager_GamePlay.AimButton")) h->AimButton();
}
void holdBreath() {
    if (auto* t = fh::liveFor(timeManager::instance, "timeManager.doSlowMotion_breath")) t->doSlowMotion_breath();
}
void slowMotion() {
    if (auto* t = fh::liveFor(timeManager::instance, "timeManager.doSlowMotion")) t->doSlowMotion();
}

// The score line at each top corner: the points, the side's name under them,
// and the side's clock bar beside them, nearer the middle.
constexpr float kScoreLine = -60;     // the points' centre, from the top
constexpr Vec2 kScoreSize{280, 80};
constexpr float kScoreFromEdge = 190;  // the points' centre, from the side
constexpr Vec2 kBarSize{320, 22};
constexpr float kBarFromEdge = 505;   // the bar's centre, from the side

// One side's points and name (`side` -1 left, +1 right); returns the points.
fh::Text& scoreBlock(fh::GameObject& panel, const char* scoreName, const char* labelName, const char* label,
                     float side) {
    const Vec2 corner = side < 0 ? ui::kTopLeft : ui::kTopRight;
    fh::Text& score = ui::label(panel, scoreName, "0", corner, {-side * kScoreFromEdge, kScoreLine}, kScoreSize, 56);
    ui::label(panel, labelName, label, corner, {-side * kScoreFromEdge, kScoreLine - 60}, {kScoreSize.x, 44}, 32);
    return score;
}

// [SECTION] controls

// The bullet camera's overlay: a thin letterbox, a small gold tag and the
// way out, in the type scale's smallest sizes.
void bulletCam(BulletCam& cam) {
    cam.overlay.letterbox = 0.06f;
    cam.overlay.tag = "REPLAY";
    cam.overlay.tagSize = ui::kTypeControl;
    cam.overlay.tagPlate = ui::kGold;
    cam.overlay.tagInk = ui::kInk;
    cam.overlay.hint = "Tap to skip";
    cam.overlay.hintSize = ui::kTypeBody;
    cam.overlay.hintInk = ui::kTextColour;
}

}  // namespace

ControlSet buildControls(fh::GameObject& panel, float side, const WeaponOps& ops) {
    ControlSet s;
    const Vec2 corner = side > 0 ? ui::kBottomRight : ui::kBottomLeft;
    const float x = -side;  // inwards from the corner
    // Thumb-sized, in a column at the corner and a column beside it that
    // starts above the message slot's band, so the slot's texts never lie
    // over a control at any aspect.
    fh::Button& fire = ui::button(panel, "FireButton", "FIRE", corner, {x * 165, 220}, {220, 220},
                                  fh::Color{0.85f, 0.2f, 0.15f, 1});
    ui::onDown(fire, ops.owner + ".onShootButton_Click", ops.fireDown);
    ui::onUp(fire, ops.owner + ".onShootButton_Up", ops.fireUp);
    s.fire = &fire;
    fh::Image& fill = ui::image(fire.gameObject(), "FireFill", fh::Color{0, 0, 0, 0.3f}, ui::kCentre, {}, {176, 176});
    fill.fillMethod = fh::Image::FillMethod::Radial;
    s.fill = &fill;

    fh::Button& aim = ui::button(panel, "AimButton", "AIM", corner, {x * 165, 460}, {150, 150});
    ui::onClick(aim, "UiManager_GamePlay.AimButton", aimView);
    ui::onClick(aim, ops.owner + ".onAimButton_Click", ops.aim);
    s.aim = &aim;
    fh::GameObject& arrow = ui::rect(panel, "Arrowbtn", corner, {x * 310, 460}, {90, 60});
    ui::label(arrow, "Arrow", side > 0 ? "->" : "<-", ui::kCentre, {}, {90, 60}, 54, fh::Color{1, 0.9f, 0.2f, 1});
    s.arrow = &arrow;

    fh::Button& rel = ui::button(panel, "ReloadButton", "R", corner, {x * 165, 625}, {130, 130});
    ui::onClick(rel, ops.owner + ".onReloadButton_Click", ops.reload);
    s.reload = &rel;

    fh::Button& breath = ui::button(panel, "HoldBreathButton", "BREATH", corner, {x * 400, 372}, {150, 110},
                                    fh::Color{0.13f, 0.40f, 0.62f, 1});
    ui::onClick(breath, "timeManager.doSlowMotion_breath", holdBreath);
    s.breath = &breath;
    // A plain slow-motion burst; it greys the hold-breath button out while it runs.
    fh::Button& slow = ui::button(breath.gameObject(), "SlowButton", "SLOW", ui::kTop, {0, 90}, {150, 70},
                                  fh::Color{0.33f, 0.30f, 0.62f, 1});
    ui::onClick(slow, "timeManager.doSlowMotion", slowMotion);
    return s;
}

namespace {

// [SECTION] settings sliders

struct SliderSet {
    fh::Slider* sfx = nullptr;
    fh::Slider* ui = nullptr;
    fh::Slider* music = nullptr;
    fh::Slider* master = nullptr;
};

constexpr float kSliderWidth = 300;
constexpr float kSliderRow = 128;

// Where the i-th slider row sits in its group: two columns, three rows.
Vec2 sliderRow(int i) { return {i < 3 ? -330.0f : 330.0f, kSliderRow * (1 - float(i % 3))}; }

SliderSet buildVolumeSliders(fh::GameObject& group, bool inMatch) {
    using namespace tuning::audio;
    SliderSet s;
    // Two columns of rows a thumb apart: the name, the slider (its value goes
    // beside it on the settings panel).
    int index = 0;
    auto row = [&](const char* caption, float, float start, const char* handler, void (UiManager_GamePlay::*op)()) {
        const Vec2 at = sliderRow(index++);
        fh::Text& name = ui::label(group, std::string(caption) + "Label", caption, ui::kCentre, {at.x - 235, at.y},
                                   {170, 60});
        name.align = fh::Text::Align::Left;
        fh::Slider& sl = ui::slider(group, std::string(caption) + "Slider", ui::kCentre, {at.x + 20, at.y}, sliderMin,
                                    sliderMax, start, kSliderWidth);
        ui::onChange(sl, handler, [op, handler] {
            if (auto* h = fh::liveFor(UiManager_GamePlay::instance, handler)) (h->*op)();
        });
        return &sl;
    };
    if (inMatch) {
        s.sfx = row("SFX", 150, sfxVolume, "UiManager_GamePlay.ChangesfxsoundGameplay",
                    &UiManager_GamePlay::ChangesfxsoundGameplay);
        s.ui = row("UI", 50, uiVolume, "UiManager_GamePlay.ChangesUisoundGameplay",
                   &UiManager_GamePlay::ChangesUisoundGameplay);
        s.music = row("Music", -50, musicVolume, "UiManager_GamePlay.ChangeMusicsoundGameplay",
                      &UiManager_GamePlay::ChangeMusicsoundGameplay);
        s.master = row("Master", -150, masterVolume, "UiManager_GamePlay.ChangeMastersoundGameplay",
                       &UiManager_GamePlay::ChangeMastersoundGameplay);
    } else {
        s.sfx = row("SFX", 150, sfxVolume, "UiManager_GamePlay.Changesfxsound", &UiManager_GamePlay::Changesfxsound);
        s.ui = row("UI", 50, uiVolume, "UiManager_GamePlay.ChangeUisound", &UiManager_GamePlay::ChangeUisound);
        s.music = row("Music", -50, musicVolume, "UiManager_GamePlay.ChangeMusicsound",
                      &UiManager_GamePlay::ChangeMusicsound);
        s.master = row("Master", -150, masterVolume, "UiManager_GamePlay.ChangeMastersound",
                       &UiManager_GamePlay::ChangeMastersound);
    }
    return s;
}

// [SECTION] audio

fh::AudioSource& source(fh::GameObject& parent, const char* name, std::shared_ptr<const fh::AudioClip> clip,
                        float volume, bool loop) {
    fh::GameObject& o = fh::createObject(name, &parent);
    auto& a = o.addComponent<fh::AudioSource>();
    a.clip = std::move(clip);
    a.volume = volume;
    a.loop = loop;
    return a;
}

Sounds entry(const char* name, std::shared_ptr<const fh::AudioClip> clip, float volume, bool loop = false) {
    Sounds s;
    s.clipName = name;
    s.audioClip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    return s;
}

}  // namespace

void buildDisplayHub(MainSceneParts& p) {
    using namespace tuning;
    fh::GameObject& hubObj = p.builder.create("UiManager_GamePlay");
    auto& hub = hubObj.addComponent<UiManager_GamePlay>();
    p.hubObject = &hubObj;
    p.hub = &hub;

    // [SECTION] canvas and panels
    fh::GameObject& canvasObj = p.builder.create("GameCanvas");
    canvasObj.tag = "canvas";
    p.canvas = &ui::canvas(canvasObj, 0);
    p.canvasObject = &canvasObj;
    // The message slot's plate, beneath every text that stands on it and
    // beneath the scope's surround (only the lens shows it).
    fh::Image& slotPlate = ui::image(canvasObj, "MessagePlate", fh::Color{0.03f, 0.04f, 0.06f, 0}, ui::kCentre, {},
                                     MessageSlot::kSize);
    slotPlate.raycastTarget = false;
    slotPlate.gameObject().setActive(false);
    // The scope next, so every other widget of the canvas draws over it.
    SightScope& scope =
        buildScope(canvasObj, *p.fpsCamera, {p.weaponModel, p.crosshair ? p.crosshair->child(0) : nullptr});

    // Clocks and bars: duel-only, shown when the duel view comes up. The
    // board spans the screen's width, so each side's bar stays beside its
    // score at every aspect.
    fh::GameObject& board = ui::rect(canvasObj, "ScoreBoard", ui::kTop, {0, -70}, {1920, 140});
    board.getComponent<fh::UiRect>()->stretchX = true;
    // A dark plate behind the clock line, so its turn notices stand out on sky
    // and scope alike; it shows only while the line says something.
    fh::Image& timerPlate =
        ui::image(board, "TimerPlate", fh::Color{0.03f, 0.04f, 0.06f, 0.7f}, ui::kCentre, {0, 10}, {560, 70});
    timerPlate.raycastTarget = false;
    p.timerText = &ui::label(board, "levelTimer_Text", "", ui::kCentre, {0, 10}, {540, 70}, 48);
    timerPlate.gameObject().addComponent<TextPlate>().text = p.timerText;
    auto bar = [&](const char* name, float side, fh::Color c) {
        const Vec2 corner = side < 0 ? ui::kTopLeft : ui::kTopRight;
        const Vec2 at{-side * kBarFromEdge, kScoreLine};
        ui::image(board, std::string(name) + "Back", fh::Color{0, 0, 0, 0.5f}, corner, at, kBarSize);
        fh::Image& img = ui::image(board, name, c, corner, at, kBarSize);
        img.fillMethod = fh::Image::FillMethod::Horizontal;
        img.setFillAmount(level::clockBarStartFill);
        return &img;
    };
    p.playerTimeBar = bar("PlayerTimeSlider", -1, fh::Color{0.3f, 0.8f, 0.35f, 1});
    p.aiTimeBar = bar("AiTimeSlider", 1, fh::Color{0.9f, 0.3f, 0.25f, 1});
    board.setActive(false);
    p.duelOnly.push_back(&board);

    // The two turn panels ride on a duel-only holder: they show when the duel
    // view comes up and go with the verdict, so neither peeks out under the menus.
    fh::GameObject& hud = ui::panel(canvasObj, "DuelHud", fh::Color::clear());
    hud.setActive(false);
    p.duelOnly.push_back(&hud);

    // The player's in-turn panel.
    fh::GameObject& play = ui::panel(hud, "gamePlayPanel", fh::Color::clear());
    p.gamePlayPanel = &play;
    fh::Text& score1 = scoreBlock(play, "Player1Score_Text", "YouLabel", "YOU", -1);
    p.ammoCounter = &ui::label(play, "megazine_Counter", "", ui::kBottomLeft, {260, 80}, {420, 70}, 44);
    fh::Image& sightMark = ui::image(play, "SightMark", fh::Color{1, 0.25f, 0.2f, 0.9f}, ui::kCentre, {}, {6, 6});
    sightMark.shape = fh::Image::Shape::Ellipse;
    sightMark.raycastTarget = false;

    fh::GameObject& right = ui::panel(play, "RightControls", fh::Color::clear());
    right.setActive(false);
    const WeaponOps duelWeapon = weaponOps<weaponSystem>("weaponSystem");
    ControlSet rc = buildControls(right, 1, duelWeapon);
    fh::GameObject& left = ui::panel(play, "LeftControls", fh::Color::clear());
    left.setActive(false);
    ControlSet lc = buildControls(left, -1, duelWeapon);
    auto& mirror = left.addComponent<ControlMirror>();
    for (auto [original, twin] : {std::pair{rc.fire, lc.fire}, std::pair{rc.aim, lc.aim}, std::pair{rc.reload, lc.reload},
                                  std::pair{rc.breath, lc.breath}})
        mirror.buttons.emplace_back(fh::Ref<fh::Button>(original), fh::Ref<fh::Button>(twin));
    mirror.fills.emplace_back(fh::Ref<fh::Image>(rc.fill), fh::Ref<fh::Image>(lc.fill));
    p.controlsRight = &right;
    p.controlsLeft = &left;
    p.fireButton = rc.fire;
    p.fireFill = rc.fill;
    p.aimButton = rc.aim;
    p.reloadButton = rc.reload;
    p.holdBreathButton = rc.breath;

    // The opponent's turn.
    fh::GameObject& aiPanel = ui::panel(hud, "gamePlayPanel_Ai", fh::Color::clear());
    p.gamePlayPanelAi = &aiPanel;
    fh::Text& score1b = scoreBlock(aiPanel, "Player1Score_Text2", "YouLabel", "YOU", -1);
    // The player's points stay in view from the hand-over on, before the
    // opponent's first hit writes them here.
    score1b.gameObject().addComponent<TextFrom>().source = fh::Ref<fh::Text>(&score1);
    // Whose turn it is, by name (the set-up's drawn name, wired with the
    // menus); it joins the message slot below.
    fh::Text& turnName = ui::display(aiPanel, "OpponentTurnName", "", ui::kTop, {0, -170}, {900, 70},
                                     ui::kTypeControl, fh::Color{1, 0.62f, 0.58f, 1});
    fh::Text& score2 = scoreBlock(aiPanel, "Player2Score_Text", "OpponentLabel", "OPPONENT", 1);
    ui::label(aiPanel, kAiCounterName, "", ui::kBottomRight, {-260, 80}, {420, 70}, 44);

    fh::Text& message = ui::display(canvasObj, "Message_Text", "", ui::kCentre, {0, 160}, MessageSlot::kSize,
                                    ui::kTypeControl, fh::Color{1, 0.85f, 0.2f, 1});
    p.timeOutText = &ui::display(canvasObj, "TimeOutText", "", ui::kCentre, {0, 40}, MessageSlot::kSize,
                                 ui::kTypeHeading, fh::Color{1, 0.3f, 0.25f, 1});
    p.timeOutText->gameObject().setActive(false);

    // Tutorial hints: the holder carries the four hints, each on a panel of its
    // own (the range stays in view); a shown hint closes the holder by itself
    // after a few seconds.
    fh::GameObject& tut = ui::panel(canvasObj, "Tutorialpanel", fh::Color::clear());
    tut.getComponent<fh::Image>()->raycastTarget = false;
    auto hint = [&](const char* name, const char* text) {
        fh::GameObject& h = ui::rect(tut, name, ui::kCentre, {}, MessageSlot::kSize);
        h.addComponent<fh::Image>().color = ui::kPanelColour;
        ui::label(h, "Text", text, ui::kCentre, {}, {MessageSlot::kSize.x - 40, MessageSlot::kSize.y - 10}, 46);
        h.setActive(false);
        return &h;
    };
    p.aimTutorial = hint("aimTutorial", "");
    // Worded for the finger or the keys the player aims with.
    auto& aimWords = p.aimTutorial->findChild("Text")->addComponent<DeviceWords>();
    aimWords.touch = "Drag to aim: put the cross on a target";
    aimWords.keys = "Aim with the arrow keys: put the cross on a target";
    p.shootTutorial = hint("shootTutorial", "Cross on a target? Hold FIRE to shoot");
    p.rightShoot = hint("RightShoot", "Great hit! Thin sticks are worth more than melons.");
    p.wrongShoot = hint("WrongShoot", "Missed! Put the cross on a melon, chalk or fire stick.");
    for (fh::GameObject* h : {p.aimTutorial, p.shootTutorial, p.rightShoot, p.wrongShoot})
        h->addComponent<offObjSelf>().Panel = tut.ref();
    tut.setActive(false);
    p.tutorialPanel = &tut;

    // One slot for the texts of play: the newest shown is the one seen.
    using About = MessageSlot::About;
    auto& slot = canvasObj.addComponent<MessageSlot>();
    MessageSlot::place(slotPlate.gameObject());
    slot.plate = &slotPlate;
    slot.add(message.gameObject(), About::Shot);
    slot.add(p.timeOutText->gameObject(), About::Notice);
    for (fh::GameObject* h : {p.aimTutorial, p.shootTutorial, p.rightShoot, p.wrongShoot}) slot.add(*h, About::Hint);
    slot.add(turnName.gameObject(), About::OpponentTurn);
    p.messages = &slot;

    // The shot's feedback: flashes, points popups and misses.
    auto& feedback = canvasObj.addComponent<ShotFeedback>();
    feedback.canvas = canvasObj.ref();
    if (p.muzzle) feedback.muzzles.push_back(p.muzzle->ref());
    if (auto* overlay = scope.overlay.get())
        if (auto* glow = overlay->findChild("MuzzleGlow")) feedback.scopeFlash = glow->ref();

    // [SECTION] settings sliders
    fh::GameObject& menuSettings = ui::rect(canvasObj, "MenuSettingsSliders", ui::kCentre, {}, {1400, 420});
    SliderSet ms = buildVolumeSliders(menuSettings, false);
    menuSettings.setActive(false);
    fh::GameObject& duelSettings = ui::rect(canvasObj, "DuelSettingsSliders", ui::kCentre, {}, {1400, 420});
    SliderSet ds = buildVolumeSliders(duelSettings, true);
    const Vec2 look = sliderRow(4);
    ui::label(duelSettings, "SensitivityLabel", "Look", ui::kCentre, {look.x - 235, look.y}, {170, 60}).align =
        fh::Text::Align::Left;
    fh::Slider& sens = ui::slider(duelSettings, "SensitivitySlider", ui::kCentre, {look.x + 20, look.y},
                                  player::sensitivityMin, player::sensitivityMax, player::sensitivityStart,
                                  kSliderWidth);
    ui::onChange(sens, "UiManager_GamePlay.changeSenstivity", [] {
        if (auto* h = fh::liveFor(UiManager_GamePlay::instance, "UiManager_GamePlay.changeSenstivity"))
            h->changeSenstivity();
    });
    duelSettings.setActive(false);
    p.menuSettingsSliders = &menuSettings;
    p.duelSettingsSliders = &duelSettings;
    p.sensitivitySlider = &sens;

    // [SECTION] audio
    fh::GameObject& sfx = p.builder.create("SFXAudio");
    auto& am = sfx.addComponent<AudioManager>();
    // The first two entries are the effect sources that the SFX sliders drive.
    am.sounds.push_back(entry("succesGlass", clips::glass(), audio::sfxVolume));
    am.sounds.push_back(entry("hit", clips::hit(), audio::sfxVolume));
    am.sounds.push_back(entry("thunder", clips::thunder(), audio::sfxVolume));
    am.sounds.push_back(entry("whoosh", clips::whoosh(), audio::sfxVolume));
    am.sounds.push_back(entry("coin", clips::coin(), audio::sfxVolume));
    am.clicksound = clips::click();
    p.audioManager = &am;

    fh::GameObject& audioRoot = p.builder.create("Audio");
    fh::AudioSource& uiAudio = source(audioRoot, "UiAudio", clips::click(), audio::uiVolume, false);
    fh::AudioSource& music = source(audioRoot, "Music", clips::music(), audio::musicVolume, true);
    music.playOnAwake = true;
    fh::AudioSource& master = source(audioRoot, "MasterAudio", clips::whoosh(), audio::masterVolume, false);
    am.btnclick = &uiAudio;

    // The shot effects, shared with the opponents.
    p.muzzleFlash = muzzleFlashTemplate();
    p.bulletHole = bulletHoleTemplate();

    fh::GameObject& broken = p.builder.create("spawnDestroyedHere");
    // The bullet camera keeps the player's best hit where the broken copies go.
    bulletCam(broken.addComponent<BulletCam>());

    // [SECTION] hub
    hub.senstivity_Slider = &sens;
    hub.Tps_Controller = p.tpsController->ref();
    hub.Tps_Cam = p.tpsCam->ref();
    hub.Fps_Controller = p.fpsController->ref();
    hub.Fps_Cam = p.fpsCam->ref();
    hub.fire_Button = rc.fire;
    hub.fireButton_fillImage = rc.fill;
    hub.bullet_Template = bulletTemplate();
    hub.holdbreath_Button = rc.breath;
    hub.gamePlayPanel = play.ref();
    hub.gamePlayPanel_Ai = aiPanel.ref();
    hub.Player1Score_Text = &score1;
    hub.Player1Score_Text2 = &score1b;
    hub.Player2Score_Text = &score2;
    hub.Message_Text = &message;
    hub.levelTimer_Text = p.timerText;
    hub.spawnDestroyedHere = broken.ref();
    hub.watermelonDestroyed_template = brokenTemplate(TargetKind::Watermelon);
    hub.chalkDestroyed_template = brokenTemplate(TargetKind::Chalk);
    hub.fireStickDestroyed_template = brokenTemplate(TargetKind::FireStick);
    hub.SFXAudio = sfx.ref();
    hub.UiAUdio = &uiAudio;
    hub.Masteraudio = &master;
    hub.Musicaudio = &music;
    hub.SFXSlider = ms.sfx;
    hub.UiSlider = ms.ui;
    hub.MusicSlider = ms.music;
    hub.MasterSlider = ms.master;
    hub.SFXSliderGameplay = ds.sfx;
    hub.UiSliderGameplay = ds.ui;
    hub.MusicSliderGameplay = ds.music;
    hub.MasterSliderGameplay = ds.master;
    hub.Arrowbtn = rc.arrow->ref();

    // The weapon's widgets and effects.
    if (weaponSystem* w = p.weapon) {
        w->muzzleFlash_Graphic = p.muzzleFlash;
        w->bulletHole_Graphic = p.bulletHole;
        w->megazine_Counter = p.ammoCounter;
        w->Tutorialpanel = tut.ref();
        w->aimTutorial = p.aimTutorial->ref();
        w->shootTutorial = p.shootTutorial->ref();
        w->RightShoot = p.rightShoot->ref();
        w->WrongShoot = p.wrongShoot->ref();
        // The tutorial's pause between its hints blinks the sight's centre
        // mark, never a control the fire hint points at.
        w->Fire = sightMark.gameObject().ref();
    }
}
