#include "scenes/Effects.h"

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
        // A tracer streak behind the ball, so the flight reads at 60 m/s.
        fh::GameObject& streak = meshes::part(root, "Streak", fh::Mesh::box(tuning::effects::tracerSize),
                                              tuning::effects::tracerColour, {0, 0, -tuning::effects::tracerSize.z / 2});
        streak.getComponent<fh::MeshRenderer>()->unlit = true;
        root.addComponent<fh::SphereCollider>().radius = tuning::bullet::radius;
        auto& rb = root.addComponent<fh::Rigidbody>();
        rb.mass = tuning::bullet::mass;
        rb.useGravity = false;
        rb.drag = tuning::bullet::drag;
        rb.continuous = true;
        root.addComponent<MoveBullet>().speed = tuning::bullet::speed;
    });
}

fh::Template muzzleFlashTemplate() {
    return fh::Template("MuzzleFlash", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        using namespace tuning::effects;
        auto& fx = root.addComponent<fh::ParticleEffect>();
        fx.colors = {flashColours[0], flashColours[1]};
        fx.count = flashCount;
        fx.lifetime = flashLifetime;
        fx.speed = flashSpeed;
        fx.size = flashSize;
        fx.spreadDegrees = flashSpreadDegrees;
        fx.gravity = flashGravity;
        // The bright core lasts three frames; the cue also reports the shot.
        fh::GameObject& core = meshes::part(root, "Core", fh::Mesh::sphere(flashCoreRadius, 4, 8), flashColours[0]);
        core.getComponent<fh::MeshRenderer>()->unlit = true;
        auto& cue = root.addComponent<ShotCue>();
        cue.core = core.ref();
        cue.sparks = &fx;
    });
}

fh::Template bulletHoleTemplate() {
    return fh::Template("BulletHole", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        meshes::holeMark(root);
        using namespace tuning::effects;
        auto& dust = root.addComponent<fh::ParticleEffect>();
        dust.colors = {dustColour};
        dust.count = dustCount;
        dust.lifetime = dustLifetime;
        dust.speed = dustSpeed;
        dust.size = dustSize;
        root.addComponent<HoleMark>().kept = tuning::effects::holesKept;
    });
}
