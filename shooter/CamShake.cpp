#include "shooter/CamShake.h"

#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Time.h"

void CamShake::describe(fh::Describe&) {}

// Runs as a sequence of the shooter, so it may outlive this camera: it holds
// the camera by weak handle only and never touches `this` after the first step.
fh::Sequence CamShake::Shake(float duration, float magnitude) {
    const fh::Ref<fh::GameObject> camera(&gameObject());
    const fh::Vec3 rest = gameObject().transform().localPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        const float r1 = fh::Random::range(-1.0f, 1.0f);
        const float r2 = fh::Random::range(-1.0f, 1.0f);
        if (auto* cam = camera.get()) cam->transform().setLocalPosition({r1 * magnitude, r2 * magnitude, rest.z});
        elapsed += fh::Time::deltaTime();
        co_await fh::nextFrame();
    }
    if (auto* cam = camera.get()) cam->transform().setLocalPosition(rest);
}
