/*
 * Applies the frame rate once, in awake(); changing `targetFrameRate` later has no effect by
 * itself.
 */
#include "flow/applicationframerate.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void applicationframerate::describe(fh::Describe& d) { d.field("targetFrameRate", targetFrameRate); }

void applicationframerate::awake() {
    fh::Time::setTargetFrameRate(targetFrameRate);
    fh::keepAcrossLoads(gameObject());
}
