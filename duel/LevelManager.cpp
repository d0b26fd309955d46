#include "duel/LevelManager.h"

#include "duel/GameManager.h"
#include "economy/StoredKeys.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "shooter/weaponSystem.h"

fh::Live<LevelManager> LevelManager::Instance;
FH_LIVE(LevelManager, Instance)

namespace {

// One tick of a clock bar: a sixtieth, in single precision.
constexpr float kBarStep = 0.016666668f;

}  // namespace

fh::ForwardedFlag LevelManager::forwarded(bool LevelManager::*flag) {
    return {[flag] {
                auto* lm = Instance.get();
                return lm && lm->*flag;
            },
            [flag](bool on) {
                if (auto* lm = Instance.get()) lm->*flag = on;
            }};
}

void LevelManager::describe(fh::Describe& d) {
    describeTurns(d);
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
    fh::claimLive(Instance, *this, fh::LiveClaim::FirstStays);
}

void LevelManager::start() {
    if (Instance.get() != this) return;
    duelShown = false;
    TurnController::start();
    invokeRepeating("PlayerTimer", 1, 1);
    invokeRepeating("AiPlayerTimer", 1, 1);
}

void LevelManager::update() {
    if (Instance.get() != this) return;
    // The time-out check acts once: repeated, it would write "TIMES's UP!"
    // over the hand-over's "Out of Ammo!" a frame later.
    if (!timedOut && runTimer && Timestopper && !(levelTimer_Seconds > 0)) {
        timedOut = true;
        writeTimerText("TIMES's UP!", fh::Color::red());
        switchTurns();
    }
}

void LevelManager::PlayerTimer() {
    // In the practice scene no duel is shown and no duel weapon raises the
    // gate: its player's clock stands still.
    if (!(player_Turn && duelShown && Timestopper)) return;
    auto* bar = wired(PlayerTimeSlider, "PlayerTimeSlider");
    if (bar) bar->setFillAmount(bar->fillAmount() - kBarStep);
    levelTimer_Seconds -= 1;
    if (bar && bar->fillAmount() <= 0) {
        levelTimer_Seconds = 0;
        if (auto* t = wired(TimeOutText, "TimeOutText")) {
            t->gameObject().setActive(true);
            t->text = "Time Out";
        }
        run(OffTimerText());
    }
}

void LevelManager::AiPlayerTimer() {
    if (player_Turn || !Timestopper) return;
    if (levelTimer_SecondsAi > 0) {
        if (auto* bar = wired(AiTimeSlider, "AiTimeSlider")) bar->setFillAmount(bar->fillAmount() - kBarStep);
        levelTimer_SecondsAi -= 1;
    } else if (levelTimer_SecondsAi == 0 && once) {
        if (auto* gm = GameManager::instance.get()) gm->EndGame();  // the practice scene has no match end
        once = false;
    }
}

fh::Sequence LevelManager::OffTimerText() {
    co_await fh::wait(3.0f);
    if (auto* t = wired(TimeOutText, "TimeOutText")) t->gameObject().setActive(false);
}

void LevelManager::bothTurnsOver() {
    fh::Prefs::setInt(keys::FuckemAll, 1);
    fh::Prefs::setInt(keys::Quel, 1);
    fh::Prefs::setInt(keys::DorvoQuel, 1);
    fh::Prefs::setInt(keys::akhriBaar, 1);
}

void LevelManager::Destorryitems() {
    for (auto& thing : OldThings) {
        // Targets already gone yield null and are skipped.
        if (auto* g = thing.get()) {
            g->setActive(false);
            fh::destroy(g);
        }
    }
    // The first three are hidden again; a short list is simply shorter.
    for (size_t i = 0; i < 3 && i < OldThings.size(); ++i) show(OldThings[i], false);
    for (auto& copy : clones) fh::destroy(copy);
}

bool LevelManager::extraBulletHandedOut() const { return !PraticeMode; }

bool LevelManager::messageHides() const { return !PraticeMode; }

fh::Sequence LevelManager::FireRight() {
    // The hint panels are the duel weapon's, which never starts in the practice scene.
    if (auto* w = weaponSystem::instance.get()) {
        show(w->Tutorialpanel, true);
        show(w->RightShoot, true);
    }
    co_return;
}

fh::Sequence LevelManager::Firewrong() {
    if (auto* w = weaponSystem::instance.get()) {  // as in FireRight
        show(w->Tutorialpanel, true);
        show(w->WrongShoot, true);
    }
    co_return;
}
