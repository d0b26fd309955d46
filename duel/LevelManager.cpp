#include "duel/LevelManager.h"

#include "duel/GameManager.h"
#include "duel/TurnSteps.h"
#include "frontend/UiManager_GamePlay.h"
#include "frontend/inGameUiManager.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "shooter/weaponSystem.h"

fh::Live<LevelManager> LevelManager::Instance;
FH_LIVE(LevelManager, Instance)

namespace {

// One tick of a clock bar: a sixtieth, in single precision.
constexpr float kBarStep = 0.016666668f;

bool clocksRun() {
    auto* w = weaponSystem::instance.get();
    return w && w->Timestopper;
}

}  // namespace

void LevelManager::describe(fh::Describe& d) {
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
    d.field("once", once);
    d.field("SpwamPos", SpwamPos);
    d.field("TimeOutText", TimeOutText);
    d.field("DoOnce", DoOnce);
    d.field("OldThings", OldThings);
    d.field("clones", clones);

    d.op("switchTurns", [this] { switchTurns(); });
    d.opInt("scoreDecider", [this](int32_t s) { scoreDecider(s); });
    d.op("Destorryitems", [this] { Destorryitems(); });
    d.op("FireRight", [this] { run(FireRight()); });
    d.op("Firewrong", [this] { run(Firewrong()); });
    d.op("updateCurrentLevel", [this] { updateCurrentLevel(); });
    d.op("PlayerTimer", [this] { PlayerTimer(); });
    d.op("AiPlayerTimer", [this] { AiPlayerTimer(); });
    d.op("OffTimerText", [this] { run(OffTimerText()); });
    d.op("startAiTurn", [this] { run(startAiTurn()); });
}

void LevelManager::awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        fh::destroy(&gameObject());
    }
}

void LevelManager::start() {
    if (Instance.get() != this) return;
    if (auto* menu = inGameUiManager::instance.get()) menu->once = false;
    runTimer = false;
    if (fh::Prefs::hasKey("currentLevel")) {
        currentLevel = fh::Prefs::getInt("currentLevel");
    } else {
        fh::Prefs::setInt("currentLevel", 1);
        currentLevel = 1;
    }
    initialLevelTimer = levelTimer_Seconds;
    invokeRepeating("PlayerTimer", 1, 1);
    invokeRepeating("AiPlayerTimer", 1, 1);
}

void LevelManager::update() {
    if (Instance.get() != this) return;
    // The time-out check acts once: repeated, it would write "TIMES's UP!"
    // over the hand-over's "Out of Ammo!" a frame later.
    if (!timedOut && runTimer && clocksRun() && !(levelTimer_Seconds > 0)) {
        timedOut = true;
        turnsteps::writeTimerText("TIMES's UP!", fh::Color::red());
        switchTurns();
    }
}

void LevelManager::PlayerTimer() {
    auto* menu = inGameUiManager::instance.get();
    if (!(player_Turn && menu && menu->once && clocksRun())) return;
    auto* bar = PlayerTimeSlider.get();
    if (bar) bar->setFillAmount(bar->fillAmount() - kBarStep);
    levelTimer_Seconds -= 1;
    if (bar && bar->fillAmount() <= 0) {
        levelTimer_Seconds = 0;
        if (auto* t = TimeOutText.get()) {
            t->gameObject().setActive(true);
            t->text = "Time Out";
        }
        run(OffTimerText());
    }
}

void LevelManager::AiPlayerTimer() {
    if (player_Turn || !clocksRun()) return;
    if (levelTimer_SecondsAi > 0) {
        if (auto* bar = AiTimeSlider.get()) bar->setFillAmount(bar->fillAmount() - kBarStep);
        levelTimer_SecondsAi -= 1;
    } else if (levelTimer_SecondsAi == 0 && once) {
        if (auto* gm = GameManager::instance.get()) gm->EndGame();
        once = false;
    }
}

fh::Sequence LevelManager::OffTimerText() {
    co_await fh::wait(3.0f);
    if (auto* t = TimeOutText.get()) t->gameObject().setActive(false);
}

void LevelManager::switchTurns() {
    if (player_Turn && DoOnce) {
        DoOnce = false;
        run(startAiTurn());
        return;
    }
    if (ai_Turn) {
        fh::Prefs::setInt("FuckemAll", 1);
        fh::Prefs::setInt("Quel", 1);
        fh::Prefs::setInt("DorvoQuel", 1);
        fh::Prefs::setInt("akhriBaar", 1);
    }
}

fh::Sequence LevelManager::startAiTurn() {
    player_Turn = false;
    Destorryitems();
    turnsteps::markOutOfAmmo(levelTimer_SecondsAi, initialLevelTimer);
    co_await fh::wait(0.5f);

    turnsteps::leavePlayerTurn();
    co_await fh::wait(2.0f);

    strikeRate = 0;
    ai_Turn = true;
    turnsteps::writeTimerText("Player 2 Turn!", fh::Color::white());
    spawnOpponent();
    co_await fh::wait(2.0f);

    turnsteps::showOpponentTpsCam();
    co_await fh::wait(1.0f);

    turnsteps::showOpponentFpsCam();
    co_await fh::nextFrame();

    runTimer = true;
}

void LevelManager::spawnOpponent() {
    turnsteps::spawnOpponent(Easy, Medium, Hard, SpwamPos);
}

void LevelManager::Destorryitems() {
    for (auto& thing : OldThings) {
        if (auto* g = thing.get()) {
            g->setActive(false);
            fh::destroy(g);
        }
    }
    // The first three are hidden again; a short list is simply shorter.
    for (size_t i = 0; i < 3 && i < OldThings.size(); ++i) turnsteps::show(OldThings[i], false);
    for (auto& copy : clones) fh::destroy(copy);
}

void LevelManager::scoreDecider(int32_t score) {
    const int32_t old = strikeRate;
    strikeRate = fh::addSaturating(strikeRate, 1);
    if (old == 12) {
        showMessage("2X! you got EXTRA 100 POINTS.");
        score = fh::addSaturating(score, 100);
    }
    if (strikeRate == 14) {
        auto* menu = inGameUiManager::instance.get();
        if (!(menu && menu->PraticeMode)) giveExtraBullet = true;
        showMessage("3X! you got an EXTRA BULLET.");
    }
    auto* ui = UiManager_GamePlay::instance.get();
    if (player_Turn) {
        Points_Player = fh::addSaturating(Points_Player, score);
        if (ui) turnsteps::writeScore(ui->Player1Score_Text, Points_Player);
        fh::Prefs::setInt("Playerscore", Points_Player);
    } else if (ai_Turn) {
        Points_AI = fh::addSaturating(Points_AI, score);
        if (ui) {
            turnsteps::writeScore(ui->Player2Score_Text, Points_AI);
            turnsteps::writeScore(ui->Player1Score_Text2, Points_Player);
        }
        fh::Prefs::setInt("AIscore", Points_AI);
    }
}

void LevelManager::showMessage(const std::string& text) {
    if (!turnsteps::showMessage(text)) return;
    auto* menu = inGameUiManager::instance.get();
    // The message object is hidden itself, so the hiding belongs to this controller.
    if (!(menu && menu->PraticeMode)) run(hideMessageLater());
}

fh::Sequence LevelManager::hideMessageLater() {
    return turnsteps::hideMessageLater();
}

fh::Sequence LevelManager::FireRight() {
    if (auto* w = weaponSystem::instance.get()) {
        turnsteps::show(w->Tutorialpanel, true);
        turnsteps::show(w->RightShoot, true);
    }
    co_return;
}

fh::Sequence LevelManager::Firewrong() {
    if (auto* w = weaponSystem::instance.get()) {
        turnsteps::show(w->Tutorialpanel, true);
        turnsteps::show(w->WrongShoot, true);
    }
    co_return;
}

void LevelManager::updateCurrentLevel() {
    turnsteps::updateCurrentLevel(currentLevel);
}
