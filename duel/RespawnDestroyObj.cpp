/*
 * Passes the target's destruction on as a request for a replacement.
 */
#include "duel/RespawnDestroyObj.h"

void RespawnDestroyObj::onDestroy() { askForReplacement(); }
