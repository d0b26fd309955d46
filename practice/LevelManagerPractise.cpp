#include "practice/LevelManagerPractise.h"

#include <cmath>
#include <cstdio>

#include "duel/TurnSteps.h"
#include "frontend/UiManager_GamePlay.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Time.h"

fh::Live<LevelManagerPractise> LevelManagerPractise::Instance;
FH_LIVE(LevelManagerPractise, Instance)

// Minutes ":" seconds, two digits each. The last frame's subtraction can take
// the clock a little below 0; it reads 00:00 then, not -1:59. The parts stay
// floating-point, so a clock set beyond the range of an int still prints.
std::string LevelManagerPractise::clockText(float seconds) {
    const float shown = seconds > 0 ? seconds : 0;
    const double minutes = std::floor(shown / 60);
    const double secs = std::floor(std::fmod(shown, 60.0f));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, secs);
    return buf;
}

void LevelManagerPractise::describe(fh::Describe& d) {
    d.field("Points_Player", Points_Player);
    d.field("Points_AI", Points_AI);
    d.field("strikeRate", strikeRate);
    d.field("player_Turn", player_Turn);
    d.field("ai_Turn", ai_Turn);
    d.field("currentLevel", currentLevel);
    d.field("levelTimer_Seconds", levelTimer_Seconds);
    d.field("levelTimer_SecondsAi", levelTimer_SecondsAi);
    d.field("initialLevelTimer", initialLevelTimer);
    d.field("levelAmmo", levelAmmo);
    d.field("levelAmmopractise", levelAmmopractise);
    d.field("WatermelonScore", WatermelonScore);
    d.field("ChalkScore", ChalkScore);
    d.field("FireStickScore", FireStickScore);
    d.field("giveExtraBullet", giveExtraBullet);
    d.field("runTimer", runTimer);
    d.field("PlayerTimeSlider", PlayerTimeSlider);
    d.field("AiTimeSlider", AiTimeSlider);
    d.field("Easy", Easy);
    d.field("Medium", Medium);
    d.field("Hard", Hard);
    d.field("SpwamPos", SpwamPos);
    d.field("NewOnce", NewOnce);
    d.field("OldThings", OldThings);
    d.field("destroyedObjects_List", destroyedObjects_List);

    d.op("switchTurns", [this] { switchTurns(); });
    d.opInt("scoreDecider", [this](int32_t s) { scoreDecider(s); });
    d.op("updateCurrentLevel", [this] { updateCurrentLevel(); });
    d.op("startAiTurn", [this] { run(startAiTurn()); });
    d.op("AiTiimer", [this] { run(AiTiimer()); });
    d.op("DestroyObj", [this] { run(DestroyObj()); });
}

void LevelManagerPractise::awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        fh::destroy(&gameObject());
    }
}

void LevelManagerPractise::start() {
    if (Instance.get() != this) return;
    runTimer = false;
    if (fh::Prefs::hasKey("currentLevel")) {
        currentLevel = fh::Prefs::getInt("currentLevel");
    } else {
        fh::Prefs::setInt("currentLevel", 1);
        currentLevel = 1;
    }
    initialLevelTimer = levelTimer_Seconds;
}

void LevelManagerPractise::update() {
    if (Instance.get() != this) return;
    // The extra opponent comes once per opponent's turn; started on every
    // frame it would bring in one more copy each frame without end.
    if (ai_Turn && !opponentBroughtIn_) {
        opponentBroughtIn_ = true;
        run(DestroyObj());
    }

    if (!runTimer) return;
    if (!player_Turn) run(AiTiimer());
    if (!(levelTimer_Seconds > 0)) {
        turnsteps::writeTimerText("TIMES's UP!", fh::Color::red());
        switchTurns();
        return;
    }
    levelTimer_Seconds -= fh::Time::deltaTime();
    turnsteps::writeTimerText(clockText(levelTimer_Seconds));
}

fh::Sequence LevelManagerPractise::AiTiimer() {
    if (!(levelTimer_SecondsAi > 0)) co_return;
    levelTimer_Seconds = 0;
    co_await fh::wait(3.0f);
    const float dt = fh::Time::deltaTime();
    levelTimer_SecondsAi -= dt;
    if (auto* bar = AiTimeSlider.get()) bar->setFillAmount(bar->fillAmount() + levelTimer_SecondsAi / 450 * dt);
}

fh::Sequence LevelManagerPractise::DestroyObj() {
    co_await fh::wait(2.0f);
    if (auto* at = SpwamPos.get(); at && Easy) fh::spawn(Easy, at->transform().position());
}

void LevelManagerPractise::switchTurns() {
    if (player_Turn && NewOnce) {
        NewOnce = false;
        run(startAiTurn());
        return;
    }
    if (ai_Turn) fh::Log::info("Game Finish!");
}

fh::Sequence LevelManagerPractise::startAiTurn() {
    player_Turn = false;
    turnsteps::markOutOfAmmo(levelTimer_SecondsAi, initialLevelTimer);
    co_await fh::wait(0.5f);

    turnsteps::leavePlayerTurn();
    co_await fh::wait(2.0f);

    strikeRate = 0;
    ai_Turn = true;
    turnsteps::writeTimerText("Player 2 Turn!", fh::Color::white());
    // The practice targets are only hidden, so they come back with the scene.
    for (auto& thing : OldThings) turnsteps::show(thing, false);
    spawnOpponent();
    destroyedObjects_List.clear();
    co_await fh::wait(2.0f);

    turnsteps::showOpponentTpsCam();
    co_await fh::wait(1.0f);

    turnsteps::showOpponentFpsCam();
    co_await fh::nextFrame();

    runTimer = true;
}

void LevelManagerPractise::spawnOpponent() {
    turnsteps::spawnOpponent(Easy, Medium, Hard, SpwamPos);
}

void LevelManagerPractise::scoreDecider(int32_t score) {
    strikeRate = fh::addSaturating(strikeRate, 1);
    if (strikeRate == 2) {
        showMessage("2X! you got EXTRA 100 POINTS.");
        score = fh::addSaturating(score, 100);
    }
    if (strikeRate == 3) {
        giveExtraBullet = true;
        showMessage("3X! you got an EXTRA BULLET.");
    }
    auto* ui = UiManager_GamePlay::instance.get();
    if (player_Turn) {
        Points_Player = fh::addSaturating(Points_Player, score);
        fh::Log::info(" Player turns " + std::to_string(Points_Player));
        if (ui) turnsteps::writeScore(ui->Player1Score_Text, Points_Player);
        fh::Prefs::setInt("Playerscore", Points_Player);
    } else if (ai_Turn) {
        Points_AI = fh::addSaturating(Points_AI, score);
        fh::Log::info(" Ai score " + std::to_string(Points_AI));
        if (ui) turnsteps::writeScore(ui->Player2Score_Text, Points_AI);
        fh::Prefs::setInt("AIscore", Points_AI);
    }
}

void LevelManagerPractise::showMessage(const std::string& text) {
    if (!turnsteps::showMessage(text)) return;
    run(hideMessageLater());
}

fh::Sequence LevelManagerPractise::hideMessageLater() {
    return turnsteps::hideMessageLater();
}

void LevelManagerPractise::updateCurrentLevel() {
    turnsteps::updateCurrentLevel(currentLevel);
}
