// Steps the three player weapons (weaponSystem, practiseweapon,
// weaponSystem1) share: the fire-button fill, the kick and its return, the
// magazine arithmetic, the counter texts, the crosshair, the extra bullet and
// the effects of a shot. Each weapon keeps its own operations and calls these
// with its own fields.
//
// The sequences refer to the weapon's fields, so the weapon starts them with
// its own run(): they end together with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class CamShake;

namespace weaponsteps {

// The fire button on the gameplay canvas, when there is one.
void setFireButtonInteractable(bool on);
void setFireFill(float amount);

// The fire button fills over `duration`, then the weapon may shoot again.
fh::Sequence lerpFillImage(float duration, bool& readyToShoot);

// Tilts the model by upRecoil over the kick time, then calls `then` (the
// weapon starts its own return from there).
fh::Sequence addRecoil(const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& upRecoil,
                       std::function<void()> then);
// Brings the model back to its rest rotation.
fh::Sequence removeRecoil(const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& originalRotation);

// The first magazine from the level's allowance; a magazine larger than the
// allowance shrinks to it.
void loadAllowance(int32_t allowance, int32_t& megazineSize, int32_t& inMagazine, int32_t& reserve);
// A refill always loads a full magazine from the reserve; what was left in it
// is dropped.
void refillMagazine(int32_t& megazineSize, int32_t& inMagazine, int32_t& reserve);

// " 5 / 6" after a refill, "5 / 6" after a shot.
void writeCounter(const fh::Ref<fh::Text>& counter, int32_t inMagazine, int32_t megazineSize, bool leadingSpace);
// Spent: red "No Ammo left!" and an empty fire button.
void showNoAmmo(const fh::Ref<fh::Text>& counter);

// The crosshair sits where the aim ray meets the range.
void placeCrosshair(std::optional<fh::RayHit>& hit, fh::Vec3 origin, fh::Vec3 dir,
                    const fh::Ref<fh::GameObject>& croshair);
// The same from the camera, along the muzzle's forward direction; nothing
// without either.
void placeCrosshairAlongMuzzle(std::optional<fh::RayHit>& hit, const fh::Ref<fh::Camera>& cam,
                               const fh::Ref<fh::GameObject>& muzzle, const fh::Ref<fh::GameObject>& croshair);
// No kick while the game runs slowed down: the running kick stops and the
// model rests.
void holdStillInSlowMotion(fh::Component& weapon, fh::SequenceHandle& recoilRun,
                           const fh::Ref<fh::GameObject>& weaponModel, const fh::Vec3& originalRotation);
// Takes the extra bullet the strike bonus hands out into the reserve; true
// when there was one.
bool takeExtraBullet(int32_t& reserve, const fh::Ref<fh::Text>& counter);

// A hit: the shot sounds and a bullet leaves the muzzle, facing the camera's
// view, for the hit point.
void shotHits(const fh::Ref<fh::AudioSource>& gunShot, const fh::Ref<fh::Camera>& cam,
              const fh::Ref<fh::GameObject>& muzzle, fh::Vec3 hitPoint);
// Every shot, hit or miss: the camera shakes (run by the weapon) and the
// muzzle flashes.
void shakeAndFlash(fh::Component& weapon, const fh::Ref<CamShake>& camShake, float duration, float magnitude,
                   const fh::Ref<fh::GameObject>& muzzle, const fh::Template& muzzleFlash);

}  // namespace weaponsteps
