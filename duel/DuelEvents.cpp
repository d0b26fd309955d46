/*
 * Defines the single shared copy of each duel signal that raisers and listeners use.
 */
#include "duel/DuelEvents.h"

fh::Signal<> DuelEvents::targetHit;
fh::Signal<int32_t> DuelEvents::hitComment;
fh::Signal<> DuelEvents::targetBroken;
fh::Signal<fh::GameObject&, int32_t> DuelEvents::brokenCopy;
fh::Signal<Verdict> DuelEvents::verdict;
fh::Signal<> DuelEvents::welcomeConfirmed;
