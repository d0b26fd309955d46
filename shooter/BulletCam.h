// The bullet camera: records the player's shots of a duel and, once the
// player's turn is over (before the hand-over's camera sequence), replays the
// best hit of the turn as a cutaway (platform/Cutaway.h): the highest points,
// the latest on a tie. The replay holds the world's time and draws only what
// was recorded, so no rule sees it; the opponent's hits are not recorded.
// It records nothing while cutaways are off (the script driver and the bot)
// and in in-scene practice.
//
// Owns: the recordings of the shots in flight and of the best hit so far
// (the scene as each shot left, the bullet's path each physics step, the
// broken copy's look each step for a moment after the hit).
// Reads: LevelManager::Instance (player_Turn, PraticeMode),
// UiManager_GamePlay::instance (spawnDestroyedHere, where the broken copies
// go).
// Read by: the player's weapons (follow, when they fire a bullet), the
// bullet (broke, when it breaks a target).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Cutaway.h"
#include "platform/Ref.h"
#include "shooter/BulletCamReel.h"

namespace fh {
class GameObject;
}

class BulletCam : public fh::Component {
    FH_COMPONENT(BulletCam)
public:
    static fh::Live<BulletCam> instance;

    // Scene values: the replay's overlay, and the world seconds of the burst
    // kept after a hit.
    fh::CutawayOverlay overlay;
    float burstKept = 1.5f;

    void awake() override;
    void fixedUpdate() override;
    void update() override;
    void describe(fh::Describe& d) override;

    // The player's weapon has just fired `bullet`.
    void follow(fh::GameObject& bullet);
    // `bullet` has just broken a target into `broken`, adding `points`.
    void broke(const fh::GameObject& bullet, fh::GameObject& broken, int32_t points);

    // What the best hit so far scored (-1 for none), and the replay started
    // for this turn (none before its end, or when there was no hit).
    int32_t bestPoints() const { return best_ ? best_->points : -1; }
    const std::shared_ptr<const BulletCamReel>& replay() const { return replay_; }

private:
    bool recording() const;
    float now() const;
    std::shared_ptr<fh::Still> sceneNow() const;

    std::vector<std::shared_ptr<BulletCamReel::Shot>> flying_;
    std::shared_ptr<BulletCamReel::Shot> best_;
    std::shared_ptr<const BulletCamReel> replay_;
    int64_t steps_ = 0;  // physics steps since it started
    bool turnOver_ = false;
};
