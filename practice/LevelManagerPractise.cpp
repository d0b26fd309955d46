#include "practice/LevelManagerPractise.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"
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

LevelManagerPractise::LevelManagerPractise() {
    levelTimer_Seconds = 30;
    levelTimer_SecondsAi = 30;
}

void LevelManagerPractise::describe(fh::Describe& d) {
    describeTurns(d);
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
    fh::claimLive(Instance, *this, fh::LiveClaim::FirstStays);
}

void LevelManagerPractise::start() {
    if (Instance.get() != this) return;
    TurnController::start();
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
        writeTimerText("TIMES's UP!", fh::Color::red());
        switchTurns();
        return;
    }
    levelTimer_Seconds -= fh::Time::deltaTime();
    writeTimerText(clockText(levelTimer_Seconds));
}

fh::Sequence LevelManagerPractise::AiTiimer() {
    if (!(levelTimer_SecondsAi > 0)) co_return;
    levelTimer_Seconds = 0;
    co_await fh::wait(3.0f);
    const float dt = fh::Time::deltaTime();
    levelTimer_SecondsAi -= dt;
    if (auto* bar = wired(AiTimeSlider, "AiTimeSlider"))
        bar->setFillAmount(bar->fillAmount() + levelTimer_SecondsAi / 450 * dt);
}

fh::Sequence LevelManagerPractise::DestroyObj() {
    co_await fh::wait(2.0f);
    if (auto* at = wired(SpwamPos, "SpwamPos"); at && Easy) fh::spawn(Easy, at->transform().position());
}

void LevelManagerPractise::bothTurnsOver() { fh::Log::info("Game Finish!"); }

void LevelManagerPractise::bringInOpponent() {
    for (auto& thing : OldThings)
        show(thing, false);
    spawnOpponent();
    destroyedObjects_List.clear();
}
