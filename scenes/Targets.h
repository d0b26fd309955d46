// The three target kinds as scene content: a holder (what a break hides, and
// what carries the respawn component) with the collider object below it, tagged
// by kind on the target layer; and the broken copies spawned on a hit.
#pragma once

#include <cstdint>

#include "platform/Template.h"

namespace fh {
class GameObject;
}

enum class TargetKind { Watermelon, Chalk, FireStick };

const char* targetTag(TargetKind k);

// How a holder asks for its replacement when it leaves the range.
enum class Respawn { None, WhenHidden, WhenDestroyed };

// Builds a target into `holder` (collider child, model, respawn component);
// `modelScale` shrinks the model alone, where targets stand close together.
void buildTarget(fh::GameObject& holder, TargetKind kind, Respawn respawn, int32_t slot, float modelScale = 1);
// The spawner's template for a slot: the same target, standing at the template's origin.
fh::Template slotTemplate(TargetKind kind, Respawn respawn, int32_t slot);
// The broken copy of a kind: pieces that fly apart, on the ray-ignoring layer.
fh::Template brokenTemplate(TargetKind kind);
