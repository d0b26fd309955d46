// The computer opponents: one template per difficulty (Easy, Medium, Hard),
// and the scene's cameras of the opponent's turn.
#pragma once

#include "platform/Template.h"

enum class Difficulty { Easy, Medium, Hard };

// The opponent spawned at the hand-over: its gun arm sweeps the muzzle
// (`Raypoint`) across a rack of targets it brings along; its own third-person
// body and camera come up when its turn ends.
fh::Template opponentTemplate(Difficulty d);
