/*
 * Adapts PlayerWeapon to practice by overriding its allowance, its aim ray and its handling of an
 * empty magazine. Its own update first checks for an empty magazine and loads kTargetScene once,
 * then hands over to the base update. The awake step sets the timer and the one-time flag these
 * rely on.
 */
#include "practice/weaponSystem1.h"

#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

fh::Live<weaponSystem1> weaponSystem1::instance;
FH_LIVE(weaponSystem1, instance)

void weaponSystem1::describe(fh::Describe& d) {
    describeSceneValues(d);
    d.field("x", x);
    d.field("y", y);
    d.field("pmAmmo", pmAmmo);
    describeRunState(d);
    d.field("timerMegazineToCheckEmptyState", timerMegazineToCheckEmptyState);
    d.field("once", once);

    describeOperations(d);
}

void weaponSystem1::awake() {
    timerMegazineToCheckEmptyState = 2;
    once = true;
}

void weaponSystem1::start() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    PlayerWeapon::start();
}

int32_t weaponSystem1::allowance(const LevelManager& lm) const { return lm.levelAmmopractise; }

void weaponSystem1::update() {
    // The first empty magazine leaves for the target scene, reserve or not.
    if (bulletLefts_Megazine <= 0 && once) {
        // Cleared so that further frames before the scene changes do not request the load again.
        once = false;
        fh::SceneManager::load(kTargetScene);
    }
    PlayerWeapon::update();
}

void weaponSystem1::whileEmpty() { endTurnWhenEmpty(timerMegazineToCheckEmptyState, 2); }

bool weaponSystem1::aimRay(fh::Vec3& origin, fh::Vec3& dir) const {
    auto* cam = FpsCamera.get();
    // Without a camera the caller gets false, and origin and dir stay unwritten.
    if (!cam) return false;
    origin = cam->transform().position();
    dir = aimDirection();
    return true;
}

fh::Vec3 weaponSystem1::aimDirection() const {
    auto* cam = FpsCamera.get();
    if (!cam) return fh::Vec3::forward();
    // The offset is added in world axes and the sum is not normalised: forward (0, 0, 1) with x
    // 0.1 and y 0 gives (0.1, 0, 1).
    return cam->transform().forward() + fh::Vec3{x, y, 0};
}
