// Switches off the animation of its own object when asked (end of a clip).
//
// No scene carries it: every clip in our scenes either loops while its object
// is shown (the opponent's arm, the matching spinner, which the opponent
// reveal stops itself) or holds its last pose once played (the doors, the
// cutscene's camera and bullet, the player's aim), so nothing has to be
// switched off by a call. It is kept for scene content that wants it.
//
// Reads: nothing but its own object's Animator. Read by: nothing in code; the
// scene would bind `offAnimator` to the end of a clip.
#pragma once

#include "platform/Component.h"

class offAnim : public fh::Component {
    FH_COMPONENT(offAnim)
public:
    void describe(fh::Describe& d) override;

    void offAnimator();
};
