// The shot effects shared by the player's weapon and the opponents: the flying
// bullet, the muzzle flash and the bullet-hole mark.
#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

// A small sphere collider with a body (no gravity, continuous collision) and
// the bullet component; on the ray-ignoring layer, so aiming rays pass it.
fh::Template bulletTemplate();
// A short burst of sparks, world-aligned.
fh::Template muzzleFlashTemplate();
// A dark mark where a shot's ray met something, with a puff of dust.
fh::Template bulletHoleTemplate();

// On the bullet-hole template: a mark stays where it was made until more
// than tuning::effects::holesKept marks stand, then the oldest goes. A duel
// leaves fewer, so only a long practice session loses its first marks.
class HoleMark : public fh::Component {
    FH_COMPONENT(HoleMark)
public:
    void start() override;
};
