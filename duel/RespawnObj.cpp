/*
 * Passes the hiding of a target on as a replacement request.
 */
#include "duel/RespawnObj.h"

void RespawnObj::onDisable() { askForReplacement(); }
