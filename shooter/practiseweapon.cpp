/*
 * Fits the shared weapon flow to practice: availableAmmo serves as the reserve, the level's
 * practice allowance supplies the bullets, and the live instance is claimed before the shared
 * start runs.
 */
#include "shooter/practiseweapon.h"

#include "duel/LevelManager.h"
#include "platform/Registry.h"

fh::Live<practiseweapon> practiseweapon::instance;
FH_LIVE(practiseweapon, instance)

void practiseweapon::describe(fh::Describe& d) {
    describeSceneValues(d);
    d.field("availableAmmo", availableAmmo);
    describeRunState(d);

    describeOperations(d);
}

void practiseweapon::start() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    PlayerWeapon::start();
}

int32_t practiseweapon::allowance(const LevelManager& lm) const { return lm.levelAmmopractise; }
