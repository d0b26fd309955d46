// Scene 1, "Main": the menus and the duel range in one scene. The builders run
// in a fixed order (see MainSceneParts.h); the wiring that needs parts of
// several builders is done here at the end.
#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "flow/AudioManager.h"
#include "frontend/MessageSlot.h"
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/Clips.h"
#include "scenes/ControlIcons.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Opponents.h"
#include "scenes/PracticeParts.h"
#include "scenes/Scenes.h"
#include "scenes/Tuning.h"
#include "shooter/timeManager.h"

// Assembles the main scene by passing one MainSceneParts through a fixed chain of builders, each
// leaving pointers in it for later ones. The managers come first, so their pointers are set before
// any other builder runs. The links that need parts from several builders are made last, in wire.
// The struct is a local of buildMainScene, so what must outlive the build has to be copied into
// components.
void buildManagers(MainSceneParts& p) {
    fh::GameObject& level = p.builder.create("LevelManager");
    auto& lm = level.addComponent<LevelManager>();
    lm.levelTimer_Seconds = tuning::level::playerClock;
    lm.levelTimer_SecondsAi = tuning::level::aiClock;
    lm.levelAmmo = tuning::level::rounds;
    lm.levelAmmopractise = tuning::level::practiceRounds;
    lm.WatermelonScore = tuning::level::watermelonPoints;
    lm.ChalkScore = tuning::level::chalkPoints;
    lm.FireStickScore = tuning::level::fireStickPoints;
    lm.Easy = opponentTemplate(Difficulty::Easy);
    lm.Medium = opponentTemplate(Difficulty::Medium);
    lm.Hard = opponentTemplate(Difficulty::Hard);
    p.levelManager = &lm;

    p.gameManager = &p.builder.create("GameManager").addComponent<GameManager>();

    auto& tm = p.builder.create("TimeManager").addComponent<timeManager>();
    tm.slowDownFactor = tuning::slowmo::slowDownFactor;
    tm.slowDownLength = tuning::slowmo::slowDownLength;
    tm.breath_slowDownLength = tuning::slowmo::breath_slowDownLength;
    p.slowMotion = &tm;

    using namespace tuning::lighting;
    fh::GameObject& sun = p.builder.create("Sun");
    sun.transform().setLocalEulerAngles(sunAngles);
    auto& light = sun.addComponent<fh::Light>();
    light.intensity = sunIntensity;
    light.color = sunColour;
    // The first duel's cutscene watches this light through the pointer: its moon shines while the
    // intensity is below 1, so a sunIntensity of 0.9 would raise the moon in full daylight too.
    p.sun = &light;
    fh::RenderSettings::setAmbientColor(ambient);
    fh::RenderSettings::setAmbientIntensity(ambientIntensity);
    fh::RenderSettings::setSkyColors(skyTop, skyHorizon);
    fh::RenderSettings::setSkyExposure(skyExposure);
}

namespace {

// References that cross builders.
void wire(MainSceneParts& p) {
    // The level manager, game manager and hub are dereferenced unchecked, so their builders must
    // have run; the other parts used here may be null, and their links are then skipped.
    LevelManager& lm = *p.levelManager;
    // These lists are appended to, not replaced, so a second call would enter each object twice.
    for (fh::GameObject* t : p.startTargets) lm.OldThings.push_back(t->ref());
    if (p.opponentSpawnPos) lm.SpwamPos = p.opponentSpawnPos->ref();
    lm.PlayerTimeSlider = p.playerTimeBar;
    lm.AiTimeSlider = p.aiTimeBar;
    lm.TimeOutText = p.timeOutText;

    GameManager& gm = *p.gameManager;
    if (p.aiTpsCam) gm.Ai_TpsCam = p.aiTpsCam->ref();
    for (fh::GameObject* o : p.duelOnly) gm.thingstooff.push_back(o->ref());

    if (p.messages && p.menus)
        for (auto& comment : p.menus->comments)
            if (auto* t = comment.get()) p.messages->add(t->gameObject(), MessageSlot::About::Hit);

    // The menu canvas is reached through two links that may each be empty; a null result is passed
    // over by the loop below.
    fh::GameObject* menuCanvas = p.menus && p.menus->canvas.get() ? &p.menus->canvas->gameObject() : nullptr;
    for (fh::GameObject* root : {p.canvasObject, p.practiceWeaponRig, menuCanvas})
        if (root) iconiseControls(*root);
    // The duel's texts stand on the range.
    if (p.canvasObject) outlineTextOverView(*p.canvasObject);

    UiManager_GamePlay& hub = *p.hub;
    if (p.aiTpsCam) hub.AI_TpsCam = p.aiTpsCam->ref();
    if (p.aiFpsCam) hub.AI_FpsCam = p.aiFpsCam->ref();
    if (p.aiFpsController) hub.AI_FpsController = p.aiFpsController->ref();
}

}  // namespace

void buildMainScene(fh::SceneBuilder& b) {
    MainSceneParts p(b);
    buildManagers(p);
    buildRange(p);
    buildPlayerRig(p);
    buildDisplayHub(p);
    buildOpponentView(p);
    buildMainPractice(p);
    buildMainMenus(p);
    buildMainServices(p);
    // Must stay last: the null checks in wire would silently drop the links to any part built
    // after it, such as the opponent's cameras or the menus' hit comments.
    wire(p);
}
