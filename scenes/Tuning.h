// Every value the scenes set on components, in one place, grouped by component.
// Distances are metres, times seconds of game time, angles degrees.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace tuning {

// The turn controller.
namespace level {
constexpr float playerClock = 60;  // whole seconds: the end-of-clock path needs them
constexpr float aiClock = 60;
constexpr int32_t rounds = 3;
constexpr int32_t practiceRounds = 300;
constexpr int32_t watermelonPoints = 100;
constexpr int32_t chalkPoints = 500;
constexpr int32_t fireStickPoints = 1000;
constexpr float clockBarStartFill = 1;
}  // namespace level

// The player's duel weapon.
namespace weapon {
constexpr float reloadTime = 1.0f;
constexpr float timeBetweenShots = 0.6f;
constexpr int32_t megazineSize = 5;  // cut to the duel allowance at set-up
constexpr bool readyToShootAtStart = false;  // the first aim makes it ready
constexpr fh::Vec3 upRecoil{-6, 0, 0};       // the muzzle kicks up
constexpr float camShakeMagnitude = 0.04f;
constexpr float camShakeDuration = 0.15f;
constexpr fh::Vec3 muzzleOffset{0.12f, -0.10f, 0.45f};  // from the sight camera
// The muzzle is zeroed: turned a hair so its line crosses the scope's centre
// line at the middle table (13 m), and shots land on the crosshair down range.
constexpr fh::Vec3 muzzleAngles{-0.456f, -0.548f, 0};
constexpr fh::Vec3 modelOffset{0.17f, -0.19f, 0.42f};
}  // namespace weapon

// The player's rig and view.
namespace player {
constexpr float mouseSenstivity = 1;
constexpr float SpeedModifier = 0.01f;
constexpr fh::Vec3 rigPosition{0, 0.5f, 0};
constexpr float eyeHeight = 1.6f;  // above the ground
constexpr fh::Vec3 tpsCamOffset{0.9f, 2.0f, -2.3f};  // over the right shoulder
constexpr float tpsCamPitch = 10;
constexpr float sightFieldOfView = 16;  // the sight magnifies about 4.6 times against the third-person view
constexpr float sensitivityMin = 0;
constexpr float sensitivityMax = 2;
constexpr float sensitivityStart = 1;  // divisor 1
// The character's rifle: held low at rest, raised to the shoulder while aiming.
constexpr fh::Vec3 restRifleAngles{35, 20, 0};
constexpr float aimPoseTime = 0.25f;
constexpr float aimPoseBlend = 0.2f;
}  // namespace player

// Cameras: of those shown, the deepest is drawn. The menus' cameras sit above these.
namespace cameras {
constexpr int tps = 0;          // the player's third-person view
constexpr int sight = 1;        // the player's first-person sight
constexpr int aiTps = 2;        // the scene's look at the opponent (hand-over step 3)
constexpr int aiSight = 3;      // the opponent's sight (hand-over step 4)
constexpr int aiEndOfTurn = 4;  // the opponent template's own camera, at its turn's end
constexpr float fieldOfView = 55;
// The duel's views stand clear of the ad banner's band along the bottom
// (100 of the layout's 1080): the third-person views lift what was at the
// screen's foot to the band's top, the sights centre their round view in
// the room above the band.
constexpr float bannerShare = 100.0f / 1080;
constexpr float viewLift = bannerShare;
constexpr float sightLift = bannerShare / 2;
}  // namespace cameras

// The light of the main scene. The first duel's cutscene dims the sun and
// restores it to intensity 2, a white ambient and an exposure of 1; those are
// this scene's own values, with the sun's colour and the ambient's strength
// chosen for them, so the range looks the same after the cutscene as in any
// later duel.
namespace lighting {
constexpr fh::Vec3 sunAngles{50, -30, 0};
constexpr float sunIntensity = 2;
constexpr fh::Color sunColour{0.55f, 0.528f, 0.484f, 1};
constexpr fh::Color ambient{1, 1, 1, 1};
constexpr float ambientIntensity = 0.45f;
constexpr fh::Color skyTop{0.28f, 0.50f, 0.86f, 1};
constexpr fh::Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
constexpr float skyExposure = 1;
}  // namespace lighting

// Slow motion.
namespace slowmo {
constexpr float slowDownFactor = 0.05f;
constexpr float slowDownLength = 2;
constexpr float breath_slowDownLength = 2;
}  // namespace slowmo

// The flying bullet.
namespace bullet {
constexpr int32_t speed = 60;   // launch force, one physics step long
constexpr float mass = 0.02f;   // so the launch gives 60 m/s
constexpr float radius = 0.03f;
constexpr float drag = 0;       // it flies straight to the hit point
}  // namespace bullet

// The shot effects: a spark burst at the muzzle, dust where a miss lands.
namespace effects {
constexpr fh::Color flashColours[2] = {{1, 0.85f, 0.3f, 1}, {1, 0.55f, 0.1f, 1}};
constexpr int flashCount = 12;
constexpr float flashLifetime = 0.12f;
constexpr float flashSpeed = 2.5f;
constexpr float flashSize = 0.025f;
constexpr float flashSpreadDegrees = 80;
constexpr float flashGravity = 0;
constexpr fh::Color smokeColours[2] = {{0.75f, 0.74f, 0.72f, 0.45f}, {0.6f, 0.6f, 0.6f, 0.35f}};
constexpr int smokeCount = 8;
constexpr float smokeLifetime = 0.45f;
constexpr float smokeSpeed = 0.5f;
constexpr float smokeSize = 0.09f;
constexpr float smokeGravity = -0.5f;  // it rises
constexpr fh::Vec3 tracerSize{0.006f, 0.006f, 1.2f};
constexpr fh::Color tracerColour{1, 0.92f, 0.6f, 1};
constexpr fh::Vec3 tracerGlowSize{0.022f, 0.022f, 0.9f};
constexpr fh::Color tracerGlowColour{1, 0.7f, 0.3f, 0.3f};
constexpr fh::Color dustColours[3] = {{0.78f, 0.7f, 0.55f, 0.9f}, {0.6f, 0.5f, 0.36f, 0.9f}, {0.45f, 0.35f, 0.24f, 1}};
constexpr int dustCount = 22;
constexpr float dustLifetime = 0.8f;
constexpr float dustSpeed = 1.8f;
constexpr float dustSize = 0.06f;
constexpr float dustGravity = 3;
constexpr int holesKept = 32;  // more than a duel's shots
}  // namespace effects

// Broken targets.
namespace pieces {
constexpr float pieceMass = 1.0f;  // the pushes of addForce then give a few m/s
constexpr float pieceDrag = 0.5f;
constexpr int count = 4;
constexpr fh::Vec3 pieceSize{0.13f, 0.09f, 0.13f};  // each piece's collider
constexpr float spread = 0.1f;  // the pieces' start offsets from the middle, apart so colliders do not overlap
// They fade out before the broken copy is taken away (5 s after the hit).
constexpr float fadeAfter = 3.6f;
constexpr float fadeLength = 1.2f;
// A burst in the target's own colours: juice and rind, chalk dust, sparks;
// a fire stick's smoke rises after its sparks.
struct Burst {
    fh::Color colours[3];
    int count;
    float lifetime, speed, size, spreadDegrees, gravity;
};
inline constexpr Burst melonBurst{{{0.93f, 0.22f, 0.28f, 1}, {1.0f, 0.45f, 0.5f, 0.9f}, {0.2f, 0.55f, 0.2f, 1}},
                                  24, 0.7f, 2.6f, 0.06f, 70, 6};
inline constexpr Burst chalkBurst{{{0.97f, 0.97f, 0.94f, 0.85f}, {0.88f, 0.9f, 0.95f, 0.7f}, {0.4f, 0.58f, 0.95f, 0.8f}},
                                  28, 0.9f, 1.2f, 0.09f, 85, 0.8f};
inline constexpr Burst fireBurst{{{1, 0.92f, 0.5f, 1}, {1, 0.6f, 0.12f, 1}, {1, 0.35f, 0.08f, 1}}, 26, 0.55f, 3.5f, 0.04f, 75, 3};
inline constexpr Burst fireSmoke{{{0.35f, 0.34f, 0.33f, 0.6f}, {0.5f, 0.49f, 0.47f, 0.5f}, {0.25f, 0.24f, 0.24f, 0.55f}},
                                 18, 1.0f, 0.8f, 0.1f, 35, -0.6f};
}  // namespace pieces

// The range: nine slots on three tables down range, every one within the
// look cone (yaw within 10, pitch within 15 of the start view).
namespace range {
constexpr float groundWidth = 60;
constexpr float groundDepth = 90;
constexpr float backdropDistance = 30;
// Three rows of three slots; a row is a stand at a distance, its targets at
// three yaw angles seen from the player's eye. Rows differ in height, so no
// target hides another.
struct Row {
    float distance;  // along +z from the eye
    float standTop;  // height of the stand's top above the ground
};
constexpr Row rows[3] = {{10, 0.9f}, {13, 1.45f}, {16, 2.05f}};
constexpr float columnYaw[3] = {-5, 0, 5};
// Kinds by slot (0 watermelon, 1 chalk, 2 fire stick), row by row.
constexpr int slotKind[9] = {0, 0, 1, 0, 2, 0, 1, 2, 1};
// Slots 0..5 come back as soon as they are broken (while the clocks run);
// the far row only once the range is cleared.
constexpr int firstDestroyRespawnSlot = 6;
constexpr fh::Vec3 opponentSpawn{-2.5f, 0, 0.5f};
// The practice bench, in front of the first stand and lower than it.
constexpr float practiceDistance = 8;
constexpr float practiceTop = 0.6f;
constexpr float practiceYaw[5] = {-8, -4, 0, 4, 8};
constexpr int practiceKind[5] = {0, 1, 2, 1, 0};
}  // namespace range

// Volumes (sliders start where the sources start).
namespace audio {
constexpr float sfxVolume = 0.8f;
constexpr float uiVolume = 0.7f;
constexpr float musicVolume = 0.4f;
constexpr float masterVolume = 1.0f;
constexpr float sliderMin = 0;
constexpr float sliderMax = 1;
}  // namespace audio

// The opponents: one template per difficulty. Each brings its own rack of
// targets (the player's are cleared at the hand-over and come back only while
// the clocks run) and sweeps its muzzle across it; every sweep crosses the whole
// rack, so a standing target is always met within a second.
namespace opponent {
constexpr float range = 40;        // aiming-ray length
constexpr float reloadTime = 1.0f;
constexpr int32_t megazineSize = 3;
constexpr int32_t speed = 0;       // no launch push: the opponent stands
constexpr fh::Vec3 shoulder{0.2f, 1.45f, 0};  // the muzzle pivot, from the feet
constexpr float rackDistance = 7;  // from the pivot, along +z
constexpr float rackTop = 1.25f;   // target bases; their middles sit near the pivot's height
constexpr float blend = 0.1f;
// The gun comes up from the shoulder once the opponent's sight view is on
// (the hand-over shows it 3 s after the spawn); attacks wait for it.
constexpr float raiseTime = 3.2f;
constexpr float raiseSwing = 0.6f;  // the last part of the raise, when the gun comes down onto the rack
constexpr float restPitch = -35;  // muzzle up, over the rack
// The template's own camera of its turn's end, from its feet.
constexpr fh::Vec3 endViewOffset{-0.9f, 2.3f, -2.8f};
constexpr fh::Vec3 endViewAngles{14, 12, 0};
// The scene's cameras of the opponent's turn, from its spawn point: the look
// over its shoulder at it and the rack it is about to shoot (hand-over step 3),
// and its sight behind the gun arm's pivot (step 4).
constexpr fh::Vec3 lookAtOffset{-0.9f, 2.2f, -2.4f};
constexpr fh::Vec3 lookAtAngles{7, 7, 0};
// The sight sits beside the gun, ahead of the opponent's head: it never
// looks through its own head or body.
constexpr fh::Vec3 sightOffset{0.3f, 0.2f, 0.25f};  // from the pivot
constexpr fh::Vec3 sightAngles{3, -2.5f, 0};

struct RackTarget {
    int kind;   // 0 watermelon, 1 chalk, 2 fire stick
    float yaw;  // seen from the pivot
};
struct SweepKey {
    float time;
    float yaw;
    float pitch;
};
struct Profile {
    std::vector<RackTarget> rack;
    // "Idle" between the raise and the first attack, then "Attack0".."Attack2" by Attackindex.
    std::vector<SweepKey> idle, attack[3];
};

// Wide, fast sweeps over a rack of mostly watermelons: the ray is on a target
// only now and then, and mostly on the cheapest kind.
inline const Profile easy{
    {{0, -12}, {0, -4}, {1, 4}, {0, 12}},
    {{0, -26, 0}, {1, 26, 0}, {2, -26, 0}},
    {{{0, -26, 0}, {1, 26, 0}},
     {{0, 26, 0}, {1, -26, 0}},
     {{0, -26, 0}, {0.5f, 26, 0}, {1, -26, 0}}},
};
// A mixed rack, narrower sweeps that slow down over the middle.
inline const Profile medium{
    {{0, -9}, {1, -4.5f}, {2, 0}, {1, 4.5f}, {0, 9}},
    {{0, -14, 0}, {1, 14, 0}, {2, -14, 0}},
    {{{0, -14, 0}, {0.3f, -2, 0}, {0.7f, 2, 0}, {1, 14, 0}},
     {{0, 14, 0}, {0.3f, 2, 0}, {0.7f, -2, 0}, {1, -14, 0}},
     {{0, -14, 0}, {0.5f, 14, 0}, {1, -14, 0}}},
};
// Mostly fire sticks and chalk, with the sweeps resting on the fire sticks.
inline const Profile hard{
    {{2, -6}, {1, -3}, {2, 0}, {1, 3}, {0, 6}},
    {{0, -6, 0}, {0.25f, -6, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.75f, 6, 0}, {1, 6, 0}},
    {{{0, -6, 0}, {0.25f, -6, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.75f, 6, 0}, {1, 6, 0}},
     {{0, 6, 0}, {0.25f, 6, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.75f, -6, 0}, {1, -6, 0}},
     {{0, 0, 0}, {0.3f, 0, 0}, {0.5f, -6, 0}, {0.7f, 6, 0}, {1, 0, 0}}},
};
}  // namespace opponent

}  // namespace tuning
