/*
 * Asks the object tagged Spawner to refill this target's slot, ObjectNo, when the target is
 * destroyed.
 */
#include "duel/RespawnDestroyObj.h"

#include "duel/spawner.h"

namespace {

void findSpawner(fh::Ref<fh::GameObject>& into) {
    // With no match the earlier reference is kept.
    if (auto* s = fh::findWithTag("Spawner")) into = s->ref();
}

}  // namespace

void RespawnDestroyObj::describe(fh::Describe& d) {
    d.field("ObjectNo", ObjectNo);
    d.field("Spawnerrr", Spawnerrr);
}

void RespawnDestroyObj::start() { findSpawner(Spawnerrr); }

void RespawnDestroyObj::onDestroy() {
    findSpawner(Spawnerrr);
    auto* s = Spawnerrr.get();
    if (auto* sp = s ? s->getComponent<spawner>() : nullptr) sp->ReSpawnObj(ObjectNo);
}
