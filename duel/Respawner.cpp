/*
 * Sends a target's slot number to the spawner found by tag, looked up at start and again with each
 * request.
 */
#include "duel/Respawner.h"

#include "duel/spawner.h"

namespace {

// Without a tagged object the old reference stays.
void findSpawner(fh::Ref<fh::GameObject>& into) {
    if (auto* s = fh::findWithTag("Spawner")) into = s->ref();
}

}  // namespace

void Respawner::describe(fh::Describe& d) {
    d.field("ObjectNo", ObjectNo);
    d.field("Spawnerrr", Spawnerrr);
}

void Respawner::start() { findSpawner(Spawnerrr); }

void Respawner::askForReplacement() {
    findSpawner(Spawnerrr);
    auto* s = Spawnerrr.get();
    if (auto* sp = s ? s->getComponent<spawner>() : nullptr) sp->ReSpawnObj(ObjectNo);
}
