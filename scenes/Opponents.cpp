#include "scenes/Opponents.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "duel/Ai_Alee.h"
#include "duel/Shooting.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "scenes/Effects.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Meshes.h"
#include "scenes/Targets.h"
#include "scenes/Tuning.h"

namespace {

using tuning::opponent::Profile;
using tuning::opponent::SweepKey;

// Returns a reference into the tuning data, with no copy made; a value outside the enum falls back
// to easy.
const Profile& profileOf(Difficulty d) {
    switch (d) {
        case Difficulty::Easy: return tuning::opponent::easy;
        case Difficulty::Medium: return tuning::opponent::medium;
        case Difficulty::Hard: return tuning::opponent::hard;
    }
    return tuning::opponent::easy;
}

// Turns yaw and pitch keys into a looping rotation clip without roll. Keys must be in time order,
// since the last one's time becomes the length; an empty list gets length 1 rather than 0.
fh::AnimClip sweep(std::string name, const std::vector<SweepKey>& keys) {
    fh::AnimClip c;
    c.name = std::move(name);
    c.loop = true;
    c.length = keys.empty() ? 1 : keys.back().time;
    fh::AnimTrack t;
    t.path = "";
    t.property = fh::AnimTrack::Property::LocalEuler;
    for (const SweepKey& k : keys) t.keys.push_back(fh::AnimKey{k.time, {k.pitch, k.yaw, 0}});
    c.tracks.push_back(std::move(t));
    return c;
}

// The gun arm: it comes up from the shoulder first, then Ai_Alee's attacks pick
// the sweep; between the raise and the first attack it idles across the rack.
void addSweeps(fh::GameObject& arm, const Profile& prof) {
    using namespace tuning::opponent;
    auto& anim = arm.addComponent<fh::Animator>();
    anim.blend = blend;
    // The raise ends at the idle sweep's first yaw, so the arm does not jump sideways when idling
    // starts.
    const float startYaw = prof.idle.empty() ? 0 : prof.idle.front().yaw;
    // Keys read time, yaw, pitch. The arm stays at restPitch until raiseTime - raiseSwing, then
    // swings up level.
    fh::AnimClip raise = sweep("Raise", {{0, 0, restPitch}, {raiseTime - raiseSwing, 0, restPitch}, {raiseTime, startYaw, 0}});
    // sweep() makes looping clips, but the raise has to run once and hold its end pose.
    raise.loop = false;
    anim.clips.push_back(raise);
    anim.clips.push_back(sweep("Idle", prof.idle));
    // The names Attack0 to Attack2 must match what the rule below puts together from Attackindex.
    for (int i = 0; i < 3; ++i) anim.clips.push_back(sweep("Attack" + std::to_string(i), prof.attack[i]));
    anim.rule = [](fh::Animator& a) {
        const std::string& now = a.currentClip();
        // Returning here leaves the attack trigger unconsumed while the arm is still coming up.
        if (now.empty() || (now == "Raise" && a.clipTime() < raiseTime)) return std::string("Raise");
        if (a.consumeTrigger("Attack")) return "Attack" + std::to_string(a.getInteger("Attackindex"));
        // Without a new trigger the current attack sweep goes on; only the raise leads into Idle.
        return now == "Raise" ? std::string("Idle") : now;
    };
    arm.addComponent<Ai_Alee>();
}

// The rack's targets stand a hand apart and close to the opponent's sight: smaller models.
constexpr float kRackModelScale = 0.7f;

// Where the rack's targets stand, in the rack's frame.
std::vector<fh::Vec3> rackSpots(const Profile& prof) {
    using namespace tuning::opponent;
    std::vector<fh::Vec3> spots;
    for (const auto& t : prof.rack) spots.push_back({std::tan(t.yaw * fh::kDegToRad) * rackDistance, rackTop, 0});
    return spots;
}

// The rifle's two poses: lowered at the end of the turn (in the body's frame)
// and on the gun arm (in the arm's frame, whose pivot is the shoulder).
struct GunPose {
    fh::Vec3 at, euler, shoulderShift;
};
constexpr GunPose kLoweredGun{{tuning::opponent::shoulder.x, tuning::opponent::shoulder.y - 0.15f, 0.2f}, {35, 15, 0}, {}};
constexpr GunPose kAimedGun{{0, 0, 0.1f}, {}, {-tuning::opponent::shoulder.x, -tuning::opponent::shoulder.y, -tuning::opponent::shoulder.z}};

void buildRack(fh::GameObject& root, const Profile& prof) {
    using namespace tuning::opponent;
    const fh::Vec3 base{shoulder.x, 0, shoulder.z + rackDistance};
    fh::GameObject& rack = meshes::group(root, "Rack", base);
    // Each target on a post of its own with a plate in the opponent's colour:
    // no long bench to run into the range's stands behind it.
    const std::vector<fh::Vec3> spots = rackSpots(prof);
    meshes::coloured(rack, "Posts", meshes::targetPosts(spots, meshes::kOpponentLook.shirt));
    int n = 0;
    for (size_t i = 0; i < prof.rack.size(); ++i) {
        fh::GameObject& holder = meshes::group(rack, "RackTarget" + std::to_string(n++), spots[i]);
        buildTarget(holder, static_cast<TargetKind>(prof.rack[i].kind), Respawn::None, 0, kRackModelScale);
    }
}

void buildOpponent(fh::GameObject& root, Difficulty d) {
    using namespace tuning::opponent;
    const Profile& prof = profileOf(d);
    auto& shooting = root.addComponent<Shooting>();

    // The body stands throughout; its end-of-turn pose is the rifle lowered.
    meshes::person(root, meshes::kOpponentLook);
    fh::GameObject& tpsBody = meshes::group(root, "AI_TpsController");
    meshes::heldGun(tpsBody, meshes::kOpponentLook, kLoweredGun.at, kLoweredGun.euler, kLoweredGun.shoulderShift);
    tpsBody.setActive(false);

    fh::GameObject& tpsCam = meshes::group(root, "AI_TpsCam", endViewOffset, endViewAngles);
    auto& cam = tpsCam.addComponent<fh::Camera>();
    cam.depth = tuning::cameras::aiEndOfTurn;
    cam.fieldOfView = tuning::cameras::fieldOfView;
    cam.lensShift = tuning::cameras::viewLift;
    tpsCam.setActive(false);

    // The gun arm; the muzzle lies on its forward axis, so the ray always passes the pivot.
    fh::GameObject& arm = meshes::group(root, "AI_FpsController", shoulder);
    // The gun sits a little ahead of the pivot, its butt at the shoulder.
    meshes::heldGun(arm, meshes::kOpponentLook, kAimedGun.at, kAimedGun.euler, kAimedGun.shoulderShift);
    fh::GameObject& raypoint = meshes::group(arm, "Raypoint", {0, 0, 0.65f});
    addSweeps(arm, prof);

    buildRack(root, prof);

    // The rounds counter is the one on the scene's opponent-turn panel, so it
    // shows with that panel and goes with the verdict.
    if (auto* hub = fh::liveFor(UiManager_GamePlay::instance, "the opponent template"))
        if (auto* panel = hub->gamePlayPanel_Ai.get())
            if (auto* label = panel->findChild(kAiCounterName))
                shooting.megazine_Counter_Ai = label->getComponent<fh::Text>();

    shooting.AI_TpsController = tpsBody.ref();
    shooting.AI_TpsCam = tpsCam.ref();
    shooting.AI_FpsController = arm.ref();
    shooting.reloadTime = reloadTime;
    shooting.speed = speed;
    shooting.Raypoint = raypoint.ref();
    shooting.range = range;
    shooting.megazineSize = megazineSize;
    shooting.muzzleFlash_Graphic = muzzleFlashTemplate();
    shooting.bulletHole_Graphic = bulletHoleTemplate();
}

}  // namespace

fh::Template opponentTemplate(Difficulty d) {
    // Its meshes are made with the scene, not in the hand-over's frame that spawns it.
    meshes::personModel(meshes::kOpponentLook);
    for (const GunPose& g : {kLoweredGun, kAimedGun})
        meshes::heldGunArms(meshes::kOpponentLook, g.at, g.euler, g.shoulderShift);
    meshes::targetPosts(rackSpots(profileOf(d)), meshes::kOpponentLook.shirt);
    const char* names[] = {"Easy", "Medium", "Hard"};
    return fh::Template(std::string("Opponent ") + names[static_cast<int>(d)],
                        [d](fh::GameObject& root) { buildOpponent(root, d); });
}

void buildOpponentView(MainSceneParts& p) {
    const fh::Vec3 at = tuning::range::opponentSpawn;
    fh::GameObject& tpsCam = p.builder.create("AI_TpsCam");
    tpsCam.transform().setLocalPosition(at + tuning::opponent::lookAtOffset);
    tpsCam.transform().setLocalEulerAngles(tuning::opponent::lookAtAngles);
    auto& tps = tpsCam.addComponent<fh::Camera>();
    tps.depth = tuning::cameras::aiTps;
    tps.lensShift = tuning::cameras::viewLift;
    tpsCam.setActive(false);
    p.aiTpsCam = &tpsCam;

    // The opponent's sight: the rig carries its camera, so both come up together.
    fh::GameObject& rig = p.builder.create("AI_FpsController");
    rig.transform().setLocalPosition(at + tuning::opponent::shoulder);
    fh::GameObject& cam = meshes::group(rig, "AI_FpsCam", tuning::opponent::sightOffset, tuning::opponent::sightAngles);
    auto& sight = cam.addComponent<fh::Camera>();
    sight.depth = tuning::cameras::aiSight;
    sight.lensShift = tuning::cameras::sightLift;
    cam.setActive(false);
    rig.setActive(false);
    p.aiFpsCam = &cam;
    p.aiFpsController = &rig;
}
