#include "duel/spawner.h"

#include <vector>

#include "duel/LevelManager.h"
#include "duel/RespawnObj.h"

namespace {

// The refill routine of each slot, by the name it is scheduled under.
constexpr const char* kRefills[spawner::kSlots] = {"DelaytoRe",  "DelaytoRe1", "DelaytoRe2",
                                                   "DelaytoRe3", "DelaytoRe4", "DelaytoRe5",
                                                   "DelaytoRe6", "DelaytoRe7", "DelaytoRe8"};

}  // namespace

void spawner::describe(fh::Describe& d) {
    d.field("Position", Position);
    d.field("ObjectsToSpawn", ObjectsToSpawn);
    d.field("tempNo", tempNo);

    d.opInt("ReSpawnObj", [this](int32_t no) { ReSpawnObj(no); });
    // These names must match kRefills, since invoke is given the name and not the function.
    d.op("DelaytoRe", [this] { DelaytoRe(); });
    d.op("DelaytoRe1", [this] { DelaytoRe1(); });
    d.op("DelaytoRe2", [this] { DelaytoRe2(); });
    d.op("DelaytoRe3", [this] { DelaytoRe3(); });
    d.op("DelaytoRe4", [this] { DelaytoRe4(); });
    d.op("DelaytoRe5", [this] { DelaytoRe5(); });
    d.op("DelaytoRe6", [this] { DelaytoRe6(); });
    d.op("DelaytoRe7", [this] { DelaytoRe7(); });
    d.op("DelaytoRe8", [this] { DelaytoRe8(); });
}

void spawner::ReSpawnObj(int32_t No) {
    tempNo = No;
    if (No < 0 || No >= kSlots) return;
    // While the clock gate is down a broken target stays gone: always in the
    // practice scene, whose duel weapon never raises it, and in a scene
    // without a turn controller to keep it.
    auto* lm = LevelManager::Instance.get();
    if (!(lm && lm->Timestopper)) return;
    invoke(kRefills[No], 5.0f);
}

void spawner::refill(int32_t slot) {
    const size_t i = size_t(slot);
    if (i >= ObjectsToSpawn.size() || i >= Position.size()) return;
    auto* place = Position[i].get();
    if (!place || !ObjectsToSpawn[i]) return;
    fh::GameObject* copy =
        fh::spawn(ObjectsToSpawn[i], place->transform().position(), place->transform().rotation());
    if (!copy) return;
    auto* lm = needs(LevelManager::Instance);
    if (!lm) return;
    // A copy that was broken is hidden for good, and its RespawnObj asked for
    // its replacement as it was hidden: it goes as a replacement comes, so a
    // long session on the range holds no more than the range shows. (A
    // RespawnDestroyObj copy asks only when it is destroyed: it stays.)
    std::erase_if(lm->clones, [](const fh::Ref<fh::GameObject>& ref) {
        fh::GameObject* o = ref.get();
        if (!o) return true;
        if (o->activeSelf() || !o->getComponent<RespawnObj>()) return false;
        fh::destroy(o);
        return true;
    });
    lm->clones.push_back(copy->ref());
}

void spawner::DelaytoRe() { refill(0); }
void spawner::DelaytoRe1() { refill(1); }
void spawner::DelaytoRe2() { refill(2); }
void spawner::DelaytoRe3() { refill(3); }
void spawner::DelaytoRe4() { refill(4); }
void spawner::DelaytoRe5() { refill(5); }
void spawner::DelaytoRe6() { refill(6); }
void spawner::DelaytoRe7() { refill(7); }
void spawner::DelaytoRe8() { refill(8); }
