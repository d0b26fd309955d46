/*
 * Describes the objects one shot brings into the scene: the flying ball, the flash at the muzzle
 * and the mark where it meets something. A template pairs a name with a builder that fills a root
 * object with meshes, particles and components, taking most of its numbers from the tuning header.
 * The flash and the mark share burst, which loads one set of numbers into a particle effect. All
 * three roots sit on the layer that rays ignore.
 */
#include "scenes/Effects.h"

#include <initializer_list>

#include "duel/HoleMark.h"
#include "duel/MoveBullet.h"
#include "frontend/ShotFeedback.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Meshes.h"
#include "scenes/Tuning.h"

fh::Template bulletTemplate() {
    return fh::Template("Bullet", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        meshes::bulletBall(root);
        // A thin bright tracer streak behind the ball in a faint glow, so the
        // flight reads at 60 m/s.
        using namespace tuning::effects;
        // Shifted back by half its own length, the streak ends at the ball's centre instead of
        // reaching out in front of it; the glow below follows the same rule with its own length.
        fh::GameObject& streak = meshes::part(root, "Streak", fh::Mesh::box(tracerSize), tracerColour,
                                              {0, 0, -tracerSize.z / 2});
        streak.getComponent<fh::MeshRenderer>()->unlit = true;
        fh::GameObject& glow = meshes::part(root, "Glow", fh::Mesh::box(tracerGlowSize), tracerGlowColour,
                                            {0, 0, -tracerGlowSize.z / 2});
        glow.getComponent<fh::MeshRenderer>()->unlit = true;
        root.addComponent<fh::SphereCollider>().radius = tuning::bullet::radius;
        auto& rb = root.addComponent<fh::Rigidbody>();
        rb.mass = tuning::bullet::mass;
        rb.useGravity = false;
        rb.drag = tuning::bullet::drag;
        // At 60 m/s the ball covers a metre in a sixtieth of a second, so testing only where each
        // step ends could miss a thin target.
        rb.continuous = true;
        root.addComponent<MoveBullet>().speed = tuning::bullet::speed;
    });
}

namespace {

// The colours are copied into the effect, since the caller's braced list is gone once the call
// ends.
void burst(fh::ParticleEffect& fx, std::initializer_list<fh::Color> colours, int count, float lifetime, float speed,
           float size, float spread, float gravity) {
    fx.colors.assign(colours);
    fx.count = count;
    fx.lifetime = lifetime;
    fx.speed = speed;
    fx.size = size;
    fx.spreadDegrees = spread;
    fx.gravity = gravity;
}

}  // namespace

fh::Template muzzleFlashTemplate() {
    return fh::Template("MuzzleFlash", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        using namespace tuning::effects;
        auto& fx = root.addComponent<fh::ParticleEffect>();
        burst(fx, {flashColours[0], flashColours[1]}, flashCount, flashLifetime, flashSpeed, flashSize,
              flashSpreadDegrees, flashGravity);
        // A puff of smoke that outlasts the sparks; the flash goes with its last wisp.
        auto& smoke = meshes::group(root, "Smoke").addComponent<fh::ParticleEffect>();
        burst(smoke, {smokeColours[0], smokeColours[1]}, smokeCount, smokeLifetime, smokeSpeed, smokeSize, 60,
              smokeGravity);
        // The bright core lasts three frames; the cue also reports the shot.
        fh::GameObject& core = meshes::muzzleFlash(root);
        auto& cue = root.addComponent<ShotCue>();
        cue.core = core.ref();
        // The cue is handed the smoke, not the root's own effect, because the smoke is the part
        // that lasts longest.
        cue.sparks = &smoke;
    });
}

fh::Template bulletHoleTemplate() {
    return fh::Template("BulletHole", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        meshes::holeMark(root);
        using namespace tuning::effects;
        auto& dust = root.addComponent<fh::ParticleEffect>();
        burst(dust, {dustColours[0], dustColours[1], dustColours[2]}, dustCount, dustLifetime, dustSpeed, dustSize, 40,
              dustGravity);
        root.addComponent<HoleMark>().kept = holesKept;
    });
}
