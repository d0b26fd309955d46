/*
 * Reads the stored opponent portrait index once, at start, and leaves range checking and drawing
 * to showPortrait.
 */
#include "economy/Ai_Avatar.h"

#include "economy/PlayerAvatar.h"
#include "economy/StoredKeys.h"
#include "platform/Prefs.h"

void Ai_Avatar::describe(fh::Describe& d) {
    d.field("PlayerPic", PlayerPic);
    d.field("PlayerImage", PlayerImage);
    d.field("IsAi", IsAi);
}

void Ai_Avatar::start() { showPortrait(PlayerPic, PlayerImage, fh::Prefs::getInt(keys::AiAvatar)); }
