/*
 * Disables the Animator on its own object; without one, nothing happens.
 */
#include "flow/offAnim.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

void offAnim::describe(fh::Describe& d) { d.op("offAnimator", [this] { offAnimator(); }); }

void offAnim::offAnimator() {
    if (auto* a = gameObject().getComponent<fh::Animator>()) a->enabled = false;
}
