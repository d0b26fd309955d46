#include "duel/MoveBullet.h"

#include <string>

#include "duel/DuelEvents.h"
#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "economy/StoredKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Template.h"
#include "shooter/BulletCam.h"

namespace {

// The three target kinds: tag, points, comment index, broken copy, hint flag
// and hint key, and the debug line of a hit.
struct Kind {
    const char* tag;
    // Member pointers let a table row name a field that is read from the live object at the time
    // of the hit.
    int32_t LevelManager::*points;
    int32_t comment;
    fh::Template UiManager_GamePlay::*broken;
    const char* hintFlag;
    const char* hintKey;
    const char* logLine;
    bool MoveBullet::*mayHint;
};

const Kind kKinds[] = {
    {"Watermelon", &LevelManager::WatermelonScore, 0, &UiManager_GamePlay::watermelonDestroyed_template, keys::AIM1,
     keys::Quel, "Success: its Watermelon", &MoveBullet::oneTime1},
    {"Chalk", &LevelManager::ChalkScore, 1, &UiManager_GamePlay::chalkDestroyed_template, keys::AIM2, keys::DorvoQuel,
     "Success: its Chalk", &MoveBullet::oneTime2},
    {"FireStick", &LevelManager::FireStickScore, 2, &UiManager_GamePlay::fireStickDestroyed_template, keys::AIM3,
     keys::akhriBaar, "Success: its FireStick", &MoveBullet::oneTime3},
};

void writeRightShotKeys() {
    fh::Prefs::setInt(keys::Quel, 1);
    fh::Prefs::setInt(keys::DorvoQuel, 1);
    fh::Prefs::setInt(keys::akhriBaar, 1);
}

}  // namespace

void MoveBullet::describe(fh::Describe& d) {
    d.field("hitPoint", hitPoint);
    d.field("oneTime", oneTime);
    d.field("oneTime1", oneTime1);
    d.field("oneTime2", oneTime2);
    d.field("oneTime3", oneTime3);
    d.field("speed", speed);
}

void MoveBullet::start() {
    oneTime = true;
    oneTime1 = true;
    oneTime2 = true;
    oneTime3 = true;
    // Needs hitPoint set between spawning and start(). Only its direction counts: from the origin
    // to (0, 0, 10) with speed 500 the push is (0, 0, 500).
    const fh::Vec3 d = fh::normalize(hitPoint - transform().position());
    if (auto* rb = gameObject().getComponent<fh::Rigidbody>()) rb->addForce(d * float(speed));
}

void MoveBullet::onCollisionEnter(const fh::Contact& c) {
    fh::GameObject* other = c.other;
    if (!other) return;
    if (other->layer == fh::kTargetLayer) {
        fx_Destroy(*other);
    } else if (auto* lm = needs(LevelManager::Instance)) {
        lm->strikeRate = 0;
    }
    fh::destroy(&gameObject());

    if (other->tag != "Untagged") return;
    fh::Log::info("wrongFire");
    if (fh::Prefs::getInt(keys::AIM4) != 0 || !oneTime) return;
    if (!fh::Prefs::hasKey(keys::FuckemAll)) {
        fh::Prefs::setInt(keys::FuckemAll, 1);
        writeRightShotKeys();
        if (auto* lm = needs(LevelManager::Instance)) lm->run(lm->Firewrong());
        oneTime = false;
    }
    fh::Prefs::setInt(keys::AIM4, 1);
}

void MoveBullet::fx_Destroy(fh::GameObject& target) {
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (target.tag == k.tag) kind = &k;
    if (!kind) return;

    auto* lm = needs(LevelManager::Instance);
    auto* gm = GameManager::instance.get();  // the practice scene has no match end
    auto* ui = needs(UiManager_GamePlay::instance);

    DuelEvents::targetHit.raise();
    fh::Log::info(kind->logLine);
    if (fh::Prefs::getInt(kind->hintFlag) == 0 && this->*(kind->mayHint)) {
        if (!fh::Prefs::hasKey(kind->hintKey)) {
            writeRightShotKeys();
            if (lm) lm->run(lm->FireRight());
            this->*(kind->mayHint) = false;
        }
        fh::Prefs::setInt(kind->hintFlag, 1);
    }
    if (gm) gm->DestroyedObj = target.ref();
    DuelEvents::hitComment.raise(kind->comment);
    // The mission counts the player's watermelons where there is a match to
    // count them for.
    if (kind->comment == 0 && gm && lm && lm->Playerfire) {
        fh::Prefs::addInt(keys::palyerfire, 1);
        lm->Playerfire = false;
    }
    const int32_t scored = lm ? lm->scoreDecider(lm->*(kind->points)) : 0;
    DuelEvents::targetBroken.raise();

    // A target without a holder has nothing to hide or to place the broken copy at.
    fh::GameObject* holder = target.parent();
    if (!holder) return;
    fh::GameObject* broken = nullptr;
    if (ui && ui->*(kind->broken)) {
        broken = fh::spawn(ui->*(kind->broken), holder->transform().position(), fh::Quat::identity(),
                           ui->spawnDestroyedHere.get());
    }
    holder->setActive(false);
    if (!broken) return;
    // Its popup shows what the hit added, not the kind's usual points.
    DuelEvents::brokenCopy.raise(*broken, scored);
    fh::destroy(broken, 5.0f);
    // The bullet camera keeps the player's best hit to show it again.
    if (auto* cam = BulletCam::instance.get()) cam->broke(gameObject(), *broken, scored);
}
