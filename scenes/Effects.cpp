#include "scenes/Effects.h"

#include "duel/MoveBullet.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Meshes.h"
#include "scenes/Tuning.h"

fh::Template bulletTemplate() {
    return fh::Template("Bullet", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        meshes::bulletBall(root);
        root.addComponent<fh::SphereCollider>().radius = tuning::bullet::radius;
        auto& rb = root.addComponent<fh::Rigidbody>();
        rb.mass = tuning::bullet::mass;
        rb.useGravity = false;
        rb.drag = 0;
        rb.continuous = true;
        root.addComponent<MoveBullet>().speed = tuning::bullet::speed;
    });
}

fh::Template muzzleFlashTemplate() {
    return fh::Template("MuzzleFlash", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        auto& fx = root.addComponent<fh::ParticleEffect>();
        fx.colors = {fh::Color{1, 0.85f, 0.3f, 1}, fh::Color{1, 0.55f, 0.1f, 1}};
        fx.count = 12;
        fx.lifetime = 0.12f;
        fx.speed = 2.5f;
        fx.size = 0.025f;
        fx.spreadDegrees = 80;
        fx.gravity = 0;
    });
}

fh::Template bulletHoleTemplate() {
    return fh::Template("BulletHole", [](fh::GameObject& root) {
        root.layer = fh::kIgnoreRaycastLayer;
        meshes::holeMark(root);
        auto& dust = root.addComponent<fh::ParticleEffect>();
        dust.colors = {fh::Color{0.6f, 0.55f, 0.45f, 1}};
        dust.count = 10;
        dust.lifetime = 0.5f;
        dust.speed = 1.2f;
        dust.size = 0.02f;
    });
}
