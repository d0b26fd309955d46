/*
 * Logs which kind of target this object is, by its own tag, when something enters its trigger;
 * other tags log nothing.
 */
#include "duel/RespawnHardLevelAI.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void RespawnHardLevelAI::onTriggerEnter(const fh::Contact&) {
    const std::string& tag = gameObject().tag;
    if (tag == "FireStick") fh::Log::info("FireStick Destroy");
    else if (tag == "Chalk") fh::Log::info("Chalk Destroy");
    else if (tag == "Watermelon") fh::Log::info("Watermelon Destroy");
}
