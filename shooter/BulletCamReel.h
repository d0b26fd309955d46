// The bullet camera's reel: one recorded shot of the player, played as a
// kill cam. The camera rides low behind the bullet from the muzzle, with a
// short trail, slowing as the bullet nears its target; at the hit it draws
// back and turns a little about the burst while the pieces fly, slowed.
//
// Everything it draws comes from the recording (BulletCam): the scene as the
// shot left and as the target broke, the bullet's path step by step, the
// broken copy's look step by step after the hit. The bullet itself is drawn
// as a glowing slug; nothing of the scene is touched.
#pragma once

#include <memory>
#include <vector>

#include "platform/Cutaway.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Still.h"

namespace fh {
class GameObject;
}

class BulletCamReel : public fh::CutawayReel {
public:
    // The recording of one shot; world seconds count physics steps.
    struct Shot {
        fh::Ref<fh::GameObject> bullet;  // while it flies
        fh::Ref<fh::GameObject> broken;  // the broken copy, while its burst is kept
        fh::Vec3 aim = fh::Vec3::forward();  // the way it was fired
        std::shared_ptr<fh::Still> before;  // the scene as the shot left (no effects)
        std::shared_ptr<fh::Still> after;   // the scene as the target broke
        struct Point {
            float time;
            fh::Vec3 position;
        };
        std::vector<Point> flight;  // each step, and where it struck last
        struct Look {
            float time;
            fh::Still still;
        };
        std::vector<Look> burst;  // the broken copy, each step from the hit on
        int32_t points = -1;      // what the hit scored; -1 while it flies
        float hitAt = 0;
    };

    BulletCamReel(std::shared_ptr<const Shot> shot, fh::CutawayOverlay overlay);

    float length() const override { return chase_ + burst_; }
    void frame(float t, fh::CutawayFrame& out) const override;
    const fh::CutawayOverlay& overlay() const override { return overlay_; }

    const Shot& shot() const { return *shot_; }
    // Where the bullet was `t` seconds in, and whether it still flew.
    bool bulletAt(float t, fh::Vec3& at) const;
    // Seconds of the ride behind the bullet, up to the hit.
    float chaseLength() const { return chase_; }

private:
    // The share of the path flown `t` seconds in, and the world time then.
    float flown(float t) const;
    float worldTime(float t) const;
    fh::Vec3 flightAt(float w) const;
    void drawBullet(float w, float fade, fh::Still& out) const;
    void drawBurst(float w, fh::Still& out) const;
    fh::CutawayView chaseView(float u) const;
    fh::CutawayView holdView(float u, fh::Vec3 focus) const;

    std::shared_ptr<const Shot> shot_;
    fh::CutawayOverlay overlay_;
    size_t from_ = 0;     // the flight's last step still at the muzzle
    float launch_ = 0;    // world time the bullet left
    fh::Vec3 impact_;     // where it struck
    fh::Vec3 way_;        // the way it flew
    float path_ = 0;      // metres from the muzzle to the hit
    std::vector<float> ride_;  // share of the ride's time at each share of the path
    float chase_ = 1;     // seconds behind the bullet
    float burst_ = 2;     // seconds on the burst
    float burstSpan_ = 0;  // world seconds of the burst recorded
};
