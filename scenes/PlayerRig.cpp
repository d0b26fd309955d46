// The player's rig in scene 1: the body that stands on the ground (first child),
// the third-person character and camera, the first-person sight camera with its
// shake and the weapon in view, the muzzle, the crosshair, and the weapon
// component itself (always running, so the clock gate is cleared at load).
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "scenes/Clips.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Meshes.h"
#include "scenes/Tuning.h"
#include "shooter/CamShake.h"
#include "shooter/playerController.h"
#include "shooter/weaponSystem.h"

namespace {

using fh::AnimClip;
using fh::AnimKey;
using fh::AnimTrack;

// The character's rifle: held low at rest, raised to the shoulder while "Aim" is set.
fh::Animator& addAimPose(fh::GameObject& character) {
    using namespace tuning::player;
    auto& anim = character.addComponent<fh::Animator>();
    auto pose = [](const char* name, fh::Vec3 euler) {
        AnimClip c;
        c.name = name;
        c.length = aimPoseTime;
        c.loop = false;
        c.tracks.push_back(
            AnimTrack{"Rifle", AnimTrack::Property::LocalEuler, {AnimKey{0, euler}, AnimKey{aimPoseTime, euler}}});
        return c;
    };
    anim.clips.push_back(pose("Idle", restRifleAngles));
    anim.clips.push_back(pose("Aim", {0, 0, 0}));
    anim.blend = aimPoseBlend;
    anim.rule = [](fh::Animator& a) { return std::string(a.getBool("Aim") ? "Aim" : "Idle"); };
    return anim;
}

// The shoulders of the weapon held in the sight's view, in the weapon's frame:
// below and behind the eye, so only the forearms and hands show.
constexpr fh::Vec3 kViewShoulders[2] = {{0.06f, -0.2f, -0.42f}, {-0.34f, -0.2f, -0.36f}};

fh::Camera& addCamera(fh::GameObject& o, int depth, float fieldOfView) {
    auto& c = o.addComponent<fh::Camera>();
    c.depth = depth;
    c.fieldOfView = fieldOfView;
    return c;
}

}  // namespace

void buildPlayerRig(MainSceneParts& p) {
    using namespace tuning::player;
    fh::GameObject& rig = p.builder.create("Player");
    rig.transform().setLocalPosition(rigPosition);
    auto& pc = rig.addComponent<playerController>();
    pc.mouseSenstivity = mouseSenstivity;
    pc.SpeedModifier = SpeedModifier;
    p.playerRig = &rig;
    p.player = &pc;

    // Child 0 stands on the ground; everything that should stay on it hangs below.
    fh::GameObject& body = meshes::group(rig, "Body", {0, -rigPosition.y, 0});
    fh::GameObject& tps = meshes::group(body, "Tps_Controller");
    meshes::person(tps, meshes::kPlayerLook);
    // Both hands on the rifle: the arms ride on it, reaching it from the
    // shoulders as it is held at rest (the pose the third-person view shows).
    const fh::Vec3 rifleAt{0.22f, 1.35f, 0.2f};
    fh::GameObject& rifle = meshes::group(tps, "Rifle", rifleAt);
    const fh::Quat atRest = fh::Quat::euler(restRifleAngles).inverse();
    meshes::arms(meshes::gun(rifle), meshes::kPlayerLook.shirt, atRest * (meshes::kRightShoulder - rifleAt),
                 atRest * (meshes::kLeftShoulder - rifleAt));
    pc.anim_Player = &addAimPose(tps);
    p.tpsController = &tps;

    fh::GameObject& tpsCam = meshes::group(rig, "Tps_Cam", tpsCamOffset, {tpsCamPitch, 0, 0});
    addCamera(tpsCam, tuning::cameras::tps, tuning::cameras::fieldOfView).lensShift = tuning::cameras::viewLift;
    p.tpsCam = &tpsCam;

    // The sight camera sits at local (0, 0) of its eye, so the shake jitters it about its rest.
    fh::GameObject& eye = meshes::group(rig, "Eye", {0, eyeHeight - rigPosition.y, 0});
    fh::GameObject& fpsCam = meshes::group(eye, "Fps_Cam");
    p.fpsCamera = &addCamera(fpsCam, tuning::cameras::sight, sightFieldOfView);
    p.fpsCamera->lensShift = tuning::cameras::sightLift;
    p.camShake = &fpsCam.addComponent<CamShake>();
    p.fpsCam = &fpsCam;

    fh::GameObject& fpsController = meshes::group(fpsCam, "Fps_Controller");
    fh::GameObject& model = meshes::group(fpsController, "WeaponModel", tuning::weapon::modelOffset);
    model.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    meshes::arms(meshes::gun(model), meshes::kPlayerLook.shirt, kViewShoulders[0], kViewShoulders[1]);
    p.fpsController = &fpsController;
    p.weaponModel = &model;

    // The muzzle does not kick with the model: shots go where the sight looks.
    fh::GameObject& muzzle =
        meshes::group(fpsCam, "attackPoint", tuning::weapon::muzzleOffset, tuning::weapon::muzzleAngles);
    p.muzzle = &muzzle;

    fh::GameObject& crosshair = p.builder.create("Crosshair");
    crosshair.layer = fh::kIgnoreRaycastLayer;
    meshes::crosshairDot(crosshair);
    p.crosshair = &crosshair;

    fh::GameObject& weaponObj = meshes::group(rig, "WeaponSystem");
    auto& gunShot = weaponObj.addComponent<fh::AudioSource>();
    gunShot.clip = clips::gunShot();
    gunShot.volume = tuning::audio::sfxVolume;
    p.gunShot = &gunShot;
    auto& w = weaponObj.addComponent<weaponSystem>();
    using namespace tuning::weapon;
    w.reloadTime = reloadTime;
    w.timeBetweenShots = timeBetweenShots;
    w.megazineSize = megazineSize;
    w.readyToShoot = readyToShootAtStart;
    w.upRecoil = upRecoil;
    w.camShakeMagnitude = camShakeMagnitude;
    w.camShakeDuration = camShakeDuration;
    w.FpsCamera = p.fpsCamera;
    w.attackPoint = muzzle.ref();
    w.croshair = crosshair.ref();
    w.weapon_Model = model.ref();
    w.camShake = p.camShake;
    p.weaponRig = &weaponObj;
    p.weapon = &w;
}
