// The flying bullet of every shot, the player's and the opponent's: launched at
// the shooter's aim point, it breaks and scores the first target it touches and
// is destroyed on its first contact.
//
// Owns: its own flight and its hint flags; nothing outlives it.
// Reads: LevelManager::Instance (scoreDecider with the kind's points,
// strikeRate, FireRight, Firewrong, Playerfire), GameManager::instance
// (DestroyedObj), UiManager_GamePlay::instance (spawnDestroyedHere, the
// broken templates), BulletCam::instance (told of every break), the stored
// hint keys.
// Tells (DuelEvents): the hit, its comment, the break and the broken copy;
// the menu controller, the sound catalogue and the score popups act on them.
// Read by: the shooters that spawn it, to set hitPoint (the player's weapons,
// the opponent's gun).
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fh {
class GameObject;
struct Contact;
}  // namespace fh

class MoveBullet : public fh::Component {
    FH_COMPONENT(MoveBullet)
public:
    fh::Vec3 hitPoint{};  // set by the shooter right after spawning
    bool oneTime = false;   // may still show the wrong-shot hint
    bool oneTime1 = false;  // may still show the right-shot hint: watermelon
    bool oneTime2 = false;  // chalk stick
    bool oneTime3 = false;  // fire stick
    int32_t speed = 0;      // size of the launch force

    void describe(fh::Describe& d) override;
    void start() override;
    void onCollisionEnter(const fh::Contact& c) override;

private:
    void fx_Destroy(fh::GameObject& target);
};
