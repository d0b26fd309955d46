/*
 * Holds the single steps of the hand-over, the messages and the labels as free functions with no
 * state of their own. They act on the gameplay hub and the player controller through their
 * instances, and on the caller's clock, level and templates through the parameters. The camera
 * steps do not wait: the caller orders them and puts the pauses between. It also starts
 * hideMessageLater, since a free function has no component to run a sequence on.
 */
#include "duel/TurnSteps.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "shooter/playerController.h"

namespace turnsteps {

void show(const fh::Ref<fh::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

void showHub(fh::Ref<fh::GameObject> UiManager_GamePlay::*object, bool on) {
    if (auto* ui = UiManager_GamePlay::instance.get()) show(ui->*object, on);
}

void writeTimerText(const std::string& text, fh::Color color) {
    auto* ui = UiManager_GamePlay::instance.get();
    if (!ui) return;
    if (auto* t = ui->levelTimer_Text.get()) {
        t->color = color;
        t->text = text;
    }
}

void writeTimerText(const std::string& text) {
    auto* ui = UiManager_GamePlay::instance.get();
    if (!ui) return;
    if (auto* t = ui->levelTimer_Text.get()) t->text = text;
}

void writeScore(const fh::Ref<fh::Text>& label, int32_t points) {
    if (auto* t = label.get()) t->text = std::to_string(points);
}

// At 0 or below nothing is touched; with 20 left and an initialLevelTimer of 60, the caller's
// clock goes back to 60.
void markOutOfAmmo(float& levelTimer_SecondsAi, float initialLevelTimer) {
    if (levelTimer_SecondsAi > 0) {
        writeTimerText("Out of Ammo!", fh::Color::red());
        levelTimer_SecondsAi = initialLevelTimer;
    }
}

void leavePlayerTurn() {
    if (auto* pc = playerController::instance.get()) pc->canMove = false;
    showHub(&UiManager_GamePlay::gamePlayPanel, false);
    showHub(&UiManager_GamePlay::gamePlayPanel_Ai, true);
    // The sequence belongs to playerController, so this returns without waiting for the camera
    // move.
    if (auto* pc = playerController::instance.get()) pc->run(pc->startTPS());
}

void showOpponentTpsCam() {
    showHub(&UiManager_GamePlay::Tps_Cam, false);
    showHub(&UiManager_GamePlay::Tps_Controller, false);
    showHub(&UiManager_GamePlay::AI_TpsCam, true);
    showHub(&UiManager_GamePlay::Tps_Controller, true);
}

// Switches off what showOpponentTpsCam switched on, so it belongs after that step.
void showOpponentFpsCam() {
    showHub(&UiManager_GamePlay::AI_TpsCam, false);
    showHub(&UiManager_GamePlay::Tps_Controller, false);
    showHub(&UiManager_GamePlay::AI_FpsCam, true);
    showHub(&UiManager_GamePlay::AI_FpsController, true);
}

void spawnOpponent(const fh::Template& easy, const fh::Template& medium, const fh::Template& hard,
                   const fh::Ref<fh::GameObject>& spawnPos) {
    const std::string difficulty = fh::Prefs::getString("PlayerDifficulty");
    const fh::Template* opponent = nullptr;
    if (difficulty == "Easy") opponent = &easy;
    else if (difficulty == "Normal") opponent = &medium;
    else if (difficulty == "Difficult") opponent = &hard;
    auto* at = spawnPos.get();
    if (opponent && *opponent && at) fh::spawn(*opponent, at->transform().position());
}

bool showMessage(const std::string& text) {
    auto* ui = UiManager_GamePlay::instance.get();
    auto* label = ui ? ui->Message_Text.get() : nullptr;
    // False tells the caller that there is nothing to hide later.
    if (!label) return false;
    label->gameObject().setActive(false);
    label->text = text;
    label->gameObject().setActive(true);
    return true;
}

fh::Sequence hideMessageLater() {
    co_await fh::wait(2.0f);
    // The hub is looked up after the wait, because it may have gone meanwhile.
    auto* ui = UiManager_GamePlay::instance.get();
    if (auto* label = ui ? ui->Message_Text.get() : nullptr) label->gameObject().setActive(false);
}

void updateCurrentLevel(int32_t& currentLevel) {
    currentLevel = fh::addSaturating(currentLevel, 1);
    // Stored at once, so the saved level matches the caller's field.
    fh::Prefs::setInt("currentLevel", currentLevel);
}

}  // namespace turnsteps
