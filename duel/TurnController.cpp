/*
 * Carries the match from the player's turn to the opponent's and keeps both scores. start() loads
 * the level and notes the full clock; switchTurns() starts startAiTurn() once, and that sequence
 * moves the cameras, spawns the opponent and sets the flags. scoreDecider() credits the side whose
 * flag is set, adds the strike bonuses and stores the points. player_Turn and ai_Turn are both
 * false in the first part of the hand-over, when neither side can score. Derived controllers steer
 * their differences through the virtual hooks.
 */
#include "duel/TurnController.h"

#include "duel/UiManager_GamePlay.h"
#include "economy/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "shooter/playerController.h"

namespace {

// One object of the gameplay hub.
void showHub(fh::Component& by, fh::Ref<fh::GameObject> UiManager_GamePlay::*object, bool on) {
    if (auto* ui = by.needs(UiManager_GamePlay::instance)) show(ui->*object, on);
}

void writeScore(const fh::Ref<fh::Text>& label, int32_t points) {
    if (auto* t = label.get()) t->text = std::to_string(points);
}

}  // namespace

// [SECTION] stored keys

void TurnController::describeTurns(fh::Describe& d) {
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
}

// [SECTION] start and the hand-over

void TurnController::start() {
    runTimer = false;
    if (fh::Prefs::hasKey(keys::currentLevel)) {
        currentLevel = fh::Prefs::getInt(keys::currentLevel);
    } else {
        fh::Prefs::setInt(keys::currentLevel, 1);
        currentLevel = 1;
    }
    // Kept because startAiTurn() later gives this value to the opponent's clock, when the player's
    // own may have run down.
    initialLevelTimer = levelTimer_Seconds;
}

void TurnController::switchTurns() {
    bool& pending = handOverPending();
    if (player_Turn && pending) {
        // Clears the derived controller's own flag through the reference before the sequence
        // starts, so a repeated call cannot start a second hand-over.
        pending = false;
        run(startAiTurn());
        return;
    }
    // Each further call in the opponent's turn comes here, so bothTurnsOver() must bear
    // repetition; between the turns neither branch applies and the call does nothing.
    if (ai_Turn) bothTurnsOver();
}

fh::Sequence TurnController::startAiTurn() {
    player_Turn = false;
    clearPlayerRange();
    // The player's turn ended early: the opponent's clock starts over.
    if (levelTimer_SecondsAi > 0) {
        writeTimerText("Out of Ammo!", fh::Color::red());
        // This is the player's starting clock, so an opponent's clock set to 45 in the scene
        // becomes 60 when the player began with 60.
        levelTimer_SecondsAi = initialLevelTimer;
    }
    co_await fh::wait(0.5f);

    // The player stops and the camera swings out to the third-person view.
    if (auto* pc = needs(playerController::instance)) pc->canMove = false;
    showHub(*this, &UiManager_GamePlay::gamePlayPanel, false);
    showHub(*this, &UiManager_GamePlay::gamePlayPanel_Ai, true);
    if (auto* pc = needs(playerController::instance)) pc->run(pc->startTPS());
    co_await fh::wait(2.0f);

    // Reset together with the flag, after 2.5 s of waiting, since hits in the gap still raise
    // strikeRate and would count towards the opponent's bonuses.
    strikeRate = 0;
    ai_Turn = true;
    writeTimerText("Player 2 Turn!", fh::Color::white());
    bringInOpponent();
    co_await fh::wait(2.0f);

    // The opponent's third-person camera, then (a second later) its own sight.
    showHub(*this, &UiManager_GamePlay::Tps_Cam, false);
    showHub(*this, &UiManager_GamePlay::Tps_Controller, false);
    showHub(*this, &UiManager_GamePlay::AI_TpsCam, true);
    showHub(*this, &UiManager_GamePlay::Tps_Controller, true);
    co_await fh::wait(1.0f);

    showHub(*this, &UiManager_GamePlay::AI_TpsCam, false);
    showHub(*this, &UiManager_GamePlay::Tps_Controller, false);
    showHub(*this, &UiManager_GamePlay::AI_FpsCam, true);
    showHub(*this, &UiManager_GamePlay::AI_FpsController, true);
    co_await fh::nextFrame();

    // The last step, 5.5 s of waits (0.5 + 2 + 2 + 1) and a frame after the hand-over began.
    runTimer = true;
}

void TurnController::bringInOpponent() { spawnOpponent(); }

void TurnController::spawnOpponent() {
    // The stored words differ from the field names: Normal picks Medium and Difficult picks Hard,
    // matched by exact case.
    const std::string difficulty = fh::Prefs::getString(keys::PlayerDifficulty);
    const fh::Template* opponent = nullptr;
    if (difficulty == "Easy") opponent = &Easy;
    else if (difficulty == "Normal") opponent = &Medium;
    else if (difficulty == "Difficult") opponent = &Hard;
    auto* at = SpwamPos.get();
    // Without a match, a filled template or a spawn place nothing comes in, yet startAiTurn()
    // carries on.
    if (opponent && *opponent && at) fh::spawn(*opponent, at->transform().position());
}

// [SECTION] points

int32_t TurnController::scoreDecider(int32_t score) {
    strikeRate = fh::addSaturating(strikeRate, 1);
    // The equality test pays once per run: if the hook returns 2, three hits of 100 give 100, 200
    // and 100.
    if (strikeRate == bonusPointsStrike()) {
        showMessage("2X! you got EXTRA 100 POINTS.");
        score = fh::addSaturating(score, 100);
    }
    if (strikeRate == extraBulletStrike()) {
        if (extraBulletHandedOut()) giveExtraBullet = true;
        showMessage("3X! you got an EXTRA BULLET.");
    }
    auto* ui = needs(UiManager_GamePlay::instance);
    if (player_Turn) {
        Points_Player = fh::addSaturating(Points_Player, score);
        if (logsPoints()) fh::Log::info(" Player turns " + std::to_string(Points_Player));
        if (ui) writeScore(ui->Player1Score_Text, Points_Player);
        fh::Prefs::setInt(keys::Playerscore, Points_Player);
        return score;
    }
    if (ai_Turn) {
        Points_AI = fh::addSaturating(Points_AI, score);
        if (logsPoints()) fh::Log::info(" Ai score " + std::to_string(Points_AI));
        if (ui) {
            writeScore(ui->Player2Score_Text, Points_AI);
            if (showsBothOnOpponentTurn()) writeScore(ui->Player1Score_Text2, Points_Player);
        }
        fh::Prefs::setInt(keys::AIscore, Points_AI);
        return score;
    }
    // Between the turns no points are given, though the hit has already counted in strikeRate.
    return 0;
}

void TurnController::updateCurrentLevel() {
    currentLevel = fh::addSaturating(currentLevel, 1);
    fh::Prefs::setInt(keys::currentLevel, currentLevel);
}

// [SECTION] the hub's texts

void TurnController::showMessage(const std::string& text) {
    auto* ui = needs(UiManager_GamePlay::instance);
    auto* label = ui ? ui->Message_Text.get() : nullptr;
    if (!label) return;
    // Off and on again, so a message still on screen is activated afresh with the new text.
    label->gameObject().setActive(false);
    label->text = text;
    label->gameObject().setActive(true);
    // The message object is hidden itself, so the hiding belongs to this controller.
    if (messageHides()) run(hideMessageLater());
}

fh::Sequence TurnController::hideMessageLater() {
    co_await fh::wait(2.0f);
    // Looked up again, as the hub or its label may be gone after the wait.
    auto* ui = needs(UiManager_GamePlay::instance);
    if (auto* label = ui ? ui->Message_Text.get() : nullptr) label->gameObject().setActive(false);
}

// Static: a missing hub is reported by the controller's other uses of it.
void TurnController::writeTimerText(const std::string& text, fh::Color color) {
    auto* ui = UiManager_GamePlay::instance.get();
    if (!ui) return;
    if (auto* t = ui->levelTimer_Text.get()) {
        t->color = color;
        t->text = text;
    }
}

void TurnController::writeTimerText(const std::string& text) {
    auto* ui = UiManager_GamePlay::instance.get();
    if (!ui) return;
    // The colour stays: red from an earlier text lasts until the other overload sets a new one.
    if (auto* t = ui->levelTimer_Text.get()) t->text = text;
}
