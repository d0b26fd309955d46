#include "shooter/BulletCam.h"

#include <algorithm>

#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Time.h"

fh::Live<BulletCam> BulletCam::instance;
FH_LIVE(BulletCam, instance)

namespace {
// A bullet that has hit nothing after this long is let go.
constexpr float kLongestFlight = 3;
}  // namespace

void BulletCam::awake() { fh::claimLive(instance, *this, fh::LiveClaim::FirstStays); }

void BulletCam::describe(fh::Describe& d) {
    d.field("burstKept", burstKept);
    d.field("turnOver", turnOver_);
}

bool BulletCam::recording() const {
    if (!fh::Cutaway::enabled() || turnOver_) return false;
    auto* lm = LevelManager::Instance.get();
    return lm && lm->player_Turn && !lm->PraticeMode;
}

float BulletCam::now() const { return float(steps_) * fh::Time::kFixedStep; }

// The scene as it stands, less what only flies by: effects (bullets,
// flashes, holes, pieces), the broken copies, and what the shown camera
// carries (the weapon in the sight), which would fill a view from elsewhere.
std::shared_ptr<fh::Still> BulletCam::sceneNow() const {
    const fh::Camera* cam = fh::Camera::shown();
    const fh::GameObject* carried = cam ? &cam->gameObject() : nullptr;
    auto* ui = UiManager_GamePlay::instance.get();
    const fh::GameObject* broken = ui ? ui->spawnDestroyedHere.get() : nullptr;
    auto still = std::make_shared<fh::Still>();
    still->addScene([&](const fh::GameObject& o) {
        return o.layer == fh::kIgnoreRaycastLayer || &o == carried || (broken && o.parent() == broken);
    });
    return still;
}

void BulletCam::follow(fh::GameObject& bullet) {
    if (!recording()) return;
    auto shot = std::make_shared<BulletCamReel::Shot>();
    shot->bullet = bullet.ref();
    shot->aim = bullet.transform().forward();
    shot->before = sceneNow();
    shot->flight.push_back({now(), bullet.transform().position()});
    flying_.push_back(std::move(shot));
}

void BulletCam::broke(const fh::GameObject& bullet, fh::GameObject& broken, int32_t points) {
    auto it = std::find_if(flying_.begin(), flying_.end(),
                           [&](const auto& s) { return s->bullet.get() == &bullet; });
    if (it == flying_.end()) return;
    std::shared_ptr<BulletCamReel::Shot> shot = std::move(*it);
    flying_.erase(it);
    // A hit after the turn passed scores for nobody, and is not the player's to see.
    if (!recording() || (best_ && points < best_->points)) return;
    // Inside the physics step: the bullet stands where it struck, the
    // target's holder has just been hidden.
    shot->hitAt = now();
    shot->flight.push_back({shot->hitAt, bullet.transform().position()});
    shot->points = points;
    shot->broken = broken.ref();
    shot->after = sceneNow();
    BulletCamReel::Shot::Look look{shot->hitAt, {}};
    look.still.add(broken);
    shot->burst.push_back(std::move(look));
    best_ = std::move(shot);
}

void BulletCam::fixedUpdate() {
    // Poses before the step: where everything stood after the last one.
    const float t = now();
    ++steps_;
    if (flying_.empty() && !best_) return;
    std::erase_if(flying_, [&](const auto& s) {
        fh::GameObject* b = s->bullet.get();
        if (!b || t - s->flight.front().time > kLongestFlight) return true;
        s->flight.push_back({t, b->transform().position()});
        return false;
    });
    if (best_ && !turnOver_ && t - best_->hitAt <= burstKept) {
        if (fh::GameObject* copy = best_->broken.get()) {
            BulletCamReel::Shot::Look look{t, {}};
            look.still.add(*copy);
            best_->burst.push_back(std::move(look));
        }
    }
}

void BulletCam::update() {
    if (turnOver_ || !fh::Cutaway::enabled()) return;
    auto* lm = LevelManager::Instance.get();
    if (!lm || lm->player_Turn) return;
    // The turn's result is known: the best hit is shown before the camera
    // sequence of the hand-over begins.
    turnOver_ = true;
    flying_.clear();
    if (!best_) return;
    auto reel = std::make_shared<const BulletCamReel>(best_, overlay);
    if (fh::Cutaway::play(reel)) replay_ = std::move(reel);
}
