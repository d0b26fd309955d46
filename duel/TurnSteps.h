// Steps the two turn controllers (LevelManager, LevelManagerPractise) share:
// the clock text, the score labels, the hand-over of the range to the
// opponent, the opponent picked by difficulty, the strike-bonus message and
// the level counter. Each controller keeps its own operations and calls these
// with its own fields.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/UiManager_GamePlay.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

namespace turnsteps {

void show(const fh::Ref<fh::GameObject>& o, bool on);
// One object of the gameplay hub, when there is a hub.
void showHub(fh::Ref<fh::GameObject> UiManager_GamePlay::*object, bool on);

void writeTimerText(const std::string& text, fh::Color color);
void writeTimerText(const std::string& text);
void writeScore(const fh::Ref<fh::Text>& label, int32_t points);

// The player's turn ended early: the opponent's clock starts over.
void markOutOfAmmo(float& levelTimer_SecondsAi, float initialLevelTimer);
// The player stops and the camera swings out to the third-person view.
void leavePlayerTurn();
// The opponent's third-person camera, then (a second later) its own sight.
void showOpponentTpsCam();
void showOpponentFpsCam();

// The stored difficulty picks the opponent; any other word spawns none.
void spawnOpponent(const fh::Template& easy, const fh::Template& medium, const fh::Template& hard,
                   const fh::Ref<fh::GameObject>& spawnPos);

// Shows a strike-bonus line on the hub; false without a message label.
bool showMessage(const std::string& text);
// Hides the message 2 s later; the controller starts it with its own run().
fh::Sequence hideMessageLater();

void updateCurrentLevel(int32_t& currentLevel);

}  // namespace turnsteps
