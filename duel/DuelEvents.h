// What the duel's rules tell whoever shows the duel: a hit, its comment, the
// break, the verdict. The rules raise these and know nothing of the screens,
// sounds and animations that listen; a scene without a listener (the practice
// scene has no menu controller) simply shows nothing of it.
//
// Raised by: the bullet (targetHit, hitComment, targetBroken, brokenCopy), the
// match end (verdict, welcomeConfirmed).
// Listened to by: the menu controller (targetHit, hitComment, verdict,
// welcomeConfirmed), the sound catalogue (targetBroken), the score popups
// (brokenCopy).
#pragma once

#include <cstdint>

#include "platform/Signal.h"

namespace fh {
class GameObject;
}

// How a duel ended for the player.
enum class Verdict { Win, Loss, Tie };

class DuelEvents {
public:
    // A bullet broke a target (before anything is scored).
    static fh::Signal<> targetHit;
    // The comment for the kind broken: 0 watermelon, 1 chalk stick, 2 fire stick.
    static fh::Signal<int32_t> hitComment;
    // The target breaks, once it has been scored.
    static fh::Signal<> targetBroken;
    // The broken copy left in its place, with the points the hit added.
    static fh::Signal<fh::GameObject&, int32_t> brokenCopy;
    // The verdict's screen is due.
    static fh::Signal<Verdict> verdict;
    // The welcome panel's confirmation.
    static fh::Signal<> welcomeConfirmed;
};
