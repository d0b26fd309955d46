// The shot effects shared by the player's weapon and the opponents: the flying
// bullet, the muzzle flash and the bullet-hole mark.
#pragma once

#include "platform/Template.h"

// A small sphere collider with a body (no gravity, continuous collision) and
// the bullet component; on the ray-ignoring layer, so aiming rays pass it.
fh::Template bulletTemplate();
// A short burst of sparks, world-aligned.
fh::Template muzzleFlashTemplate();
// A dark mark where a shot's ray met something, with a puff of dust.
fh::Template bulletHoleTemplate();
