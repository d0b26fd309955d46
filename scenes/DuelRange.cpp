// The shooting range of scene 1: ground, backdrop and walls that take misses,
// the nine target slots with their spawner, the starting targets, the
// opponent's spawn point, the range's difficulty variants and the hidden
// in-scene practice objects.
#include <cmath>
#include <memory>
#include <string>

#include "duel/spawner.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Meshes.h"
#include "scenes/Targets.h"
#include "scenes/Tuning.h"

namespace {

using fh::Vec3;

constexpr fh::Color kBackstopWood{0.62f, 0.47f, 0.30f, 1};

// A static box that takes misses: a mesh (coloured in itself) and a collider of the box's size.
fh::GameObject& solid(fh::GameObject& parent, std::string name, fh::Vec3 size,
                      std::shared_ptr<const fh::Mesh> (*shape)(fh::Vec3), fh::Vec3 pos) {
    fh::GameObject& o = meshes::coloured(parent, std::move(name), shape(size), pos);
    o.addComponent<fh::BoxCollider>().size = size;
    return o;
}

// The boards and posts of the stands and benches.
std::shared_ptr<const fh::Mesh> boards(fh::Vec3 size) { return meshes::woodBox(size, meshes::kWood, 4); }
std::shared_ptr<const fh::Mesh> post(fh::Vec3 size) { return meshes::woodBox(size, meshes::kDarkWood, 2); }
std::shared_ptr<const fh::Mesh> backstop(fh::Vec3 size) { return meshes::woodBox(size, kBackstopWood, 9); }

TargetKind kindOf(int slot) { return static_cast<TargetKind>(tuning::range::slotKind[slot]); }

Respawn respawnOf(int slot) {
    return slot < tuning::range::firstDestroyRespawnSlot ? Respawn::WhenHidden : Respawn::WhenDestroyed;
}

// Where slot N's target stands: its row's stand top, at its column's yaw from the eye.
Vec3 slotPosition(int slot) {
    const auto& row = tuning::range::rows[slot / 3];
    const float yaw = tuning::range::columnYaw[slot % 3] * fh::kDegToRad;
    return {std::tan(yaw) * row.distance, row.standTop, row.distance};
}

void buildGroundAndWalls(MainSceneParts& p, fh::GameObject& range) {
    using namespace tuning::range;
    // The ground's origin is its surface: the player controller stands the rig on it.
    // Its collider spans all of it; the mesh leaves out the part under the lane
    // (kept a little under the lane's rim, so no gap shows at its edge). Beyond
    // the ground the land rises into hills all round, so no view ends in the void.
    const float groundZ = groundDepth / 2 - 10;
    const float laneWidth = 7, laneLength = 22, bermDepth = 3;
    const float rim = 0.1f, groundFar = backdropDistance;
    auto groundMesh = meshes::groundWithHole(-groundWidth / 2, groundWidth / 2, -groundDepth / 2, groundFar - groundZ,
                                             -laneWidth / 2 + rim, laneWidth / 2 - rim, rim - groundZ,
                                             laneLength - rim - groundZ, 2.5f);
    fh::GameObject& ground = meshes::coloured(range, "Ground", groundMesh, {0, 0, groundZ});
    ground.tag = "Ground";
    auto& gc = ground.addComponent<fh::BoxCollider>();
    gc.size = {groundWidth, 1, groundDepth};
    gc.center = {0, -0.5f, 0};
    p.ground = &ground;
    const float x0 = -groundWidth / 2, x1 = groundWidth / 2, z0 = groundZ - groundDepth / 2;
    meshes::coloured(range, "Land", meshes::land(x0, x1, z0, groundFar));
    meshes::coloured(range, "TreeLine", meshes::treeLine(x0, x1, z0, groundFar));

    meshes::coloured(range, "Lane", meshes::sand(laneWidth, laneLength), {0, 0.01f, laneLength / 2});
    // The bank runs on past its collider's ends, into the land beyond the ground.
    const fh::Vec3 berm{groundWidth, 6, bermDepth};
    fh::GameObject& bank =
        meshes::coloured(range, "Berm", meshes::earthBank({groundWidth + 24, berm.y, berm.z}), {0, 3, backdropDistance});
    bank.addComponent<fh::BoxCollider>().size = berm;
    solid(range, "Backstop", {14, 4, 0.3f}, backstop, {0, 2, backdropDistance - 1.8f});
    for (int s : {-1, 1}) {
        solid(range, "SideWall", {0.4f, 2.5f, 34}, meshes::stoneBox, {s * 8.0f, 1.25f, 13});
        for (int i = 0; i < 6; ++i) {
            fh::GameObject& t = meshes::tree(range, 4.5f + (i % 3) * 1.2f);
            t.transform().setLocalPosition({s * (11.0f + (i % 2) * 2.5f), 0, 2.0f + 5.5f * i});
        }
    }
    // Behind the shooters, from beyond one wall to beyond the other.
    meshes::coloured(range, "Fence", meshes::fence(-22, 22), {0, 0, -1.5f});
}

// A few birds wheeling over the backstop, each on a loop of its own, beating
// their wings: the range is never a still picture.
void buildBirds(fh::GameObject& range) {
    fh::GameObject& flock = meshes::group(range, "Birds");
    for (int i = 0; i < 4; ++i) {
        fh::GameObject& bird = meshes::group(flock, "Bird" + std::to_string(i));
        fh::GameObject& wings = meshes::coloured(bird, "Wings", meshes::birdWings());
        const float radius = 6 + 2.5f * float(i), height = 6.5f + 1.2f * float(i % 3), period = 13 + 3 * float(i);
        const fh::Vec3 centre{-3 + 2.0f * float(i), height, 24 + float(i % 2) * 3};
        const float turn = i % 2 ? -1.0f : 1.0f, start = 1.7f * float(i);
        fh::AnimTrack path{"", fh::AnimTrack::Property::LocalPosition, {}};
        fh::AnimTrack heading{"", fh::AnimTrack::Property::LocalEuler, {}};
        const float yaw0 = std::atan2(-std::sin(start) * turn, std::cos(start) * turn) * fh::kRadToDeg;
        for (int k = 0; k <= 12; ++k) {
            const float a = start + turn * 6.2831853f * float(k) / 12, t = period * float(k) / 12;
            path.keys.push_back({t, centre + fh::Vec3{std::cos(a) * radius, 0.6f * std::sin(a * 2), std::sin(a) * radius}});
            // Facing along the circle, banked into the turn.
            heading.keys.push_back({t, {0, yaw0 - turn * 30 * float(k), -18 * turn}});
        }
        fh::AnimTrack beat{"", fh::AnimTrack::Property::LocalScale,
                           {{0, {1, 1, 1}}, {0.22f, {1, -0.7f, 1}}, {0.45f, {1, 1, 1}}}};
        bird.addComponent<fh::Animator>().clips.push_back(fh::AnimClip{"Fly", period, true, {path, heading}});
        wings.addComponent<fh::Animator>().clips.push_back(fh::AnimClip{"Beat", 0.45f, true, {beat}});
    }
}

void buildStands(fh::GameObject& range) {
    using namespace tuning::range;
    for (int r = 0; r < 3; ++r) {
        const Row& row = rows[r];
        const float width = 2 * std::tan(9 * fh::kDegToRad) * row.distance;
        fh::GameObject& stand = meshes::group(range, "Stand" + std::to_string(r), {0, 0, row.distance});
        // Top board, taking misses; two posts below it.
        solid(stand, "Board", {width, 0.06f, 0.6f}, boards, {0, row.standTop - 0.03f, 0});
        for (int s : {-1, 1})
            solid(stand, "Post", {0.1f, row.standTop - 0.06f, 0.1f}, post,
                  {s * (width / 2 - 0.1f), (row.standTop - 0.06f) / 2, 0});
    }
}

void buildSlotsAndTargets(MainSceneParts& p, fh::GameObject& range) {
    fh::GameObject& sp = fh::createObject("Spawner", &range);
    sp.tag = "Spawner";
    auto& spawn = sp.addComponent<spawner>();
    p.spawnerObject = &sp;
    p.rangeSpawner = &spawn;

    fh::GameObject& targets = meshes::group(range, "Targets");
    for (int slot = 0; slot < spawner::kSlots; ++slot) {
        fh::GameObject& place = meshes::group(sp, "Slot" + std::to_string(slot), slotPosition(slot));
        fh::Template t = slotTemplate(kindOf(slot), respawnOf(slot), slot);
        spawn.Position.push_back(place.ref());
        spawn.ObjectsToSpawn.push_back(t);
        p.slotPlaces.push_back(&place);
        p.slotTemplates.push_back(t);

        fh::GameObject& holder = meshes::group(targets, "Target" + std::to_string(slot), slotPosition(slot));
        buildTarget(holder, kindOf(slot), respawnOf(slot), slot);
        p.startTargets.push_back(&holder);
    }
}

// Bunting over the range, one colour set per difficulty.
void buildVariants(MainSceneParts& p, fh::GameObject& range) {
    const fh::Color cloth[3] = {{0.3f, 0.75f, 0.3f, 1}, {0.95f, 0.75f, 0.15f, 1}, {0.85f, 0.15f, 0.15f, 1}};
    const char* names[3] = {"RangeEasy", "RangeNormal", "RangeDifficult"};
    for (int v = 0; v < 3; ++v) {
        fh::GameObject& g = meshes::group(range, names[v]);
        for (int s : {-1, 1}) {
            fh::GameObject& f = meshes::flag(g, cloth[v]);
            f.transform().setLocalPosition({s * 6.5f, 0, 18});
        }
        g.setActive(false);
        p.rangeVariants.push_back(&g);
    }
}

// In-scene practice: a low bench of extra targets in front of the stands, and
// a sign. They stay down once broken (their slots are the duel's, not theirs).
void buildPracticeObjects(MainSceneParts& p, fh::GameObject& range) {
    using namespace tuning::range;
    fh::GameObject& g = meshes::group(range, "PracticeObjects");
    meshes::part(g, "PracticeSign", fh::Mesh::box({2.2f, 0.6f, 0.08f}), fh::Color{0.2f, 0.45f, 0.8f, 1},
                 {0, 3.4f, 16.5f});
    const float width = 2 * std::tan(10 * fh::kDegToRad) * practiceDistance;
    fh::GameObject& bench = meshes::group(g, "PracticeBench", {0, 0, practiceDistance});
    solid(bench, "Board", {width, 0.06f, 0.5f}, boards, {0, practiceTop - 0.03f, 0});
    for (int s : {-1, 1})
        solid(bench, "Post", {0.1f, practiceTop - 0.06f, 0.1f}, post,
              {s * (width / 2 - 0.1f), (practiceTop - 0.06f) / 2, 0});
    for (int i = 0; i < 5; ++i) {
        const float yaw = practiceYaw[i] * fh::kDegToRad;
        fh::GameObject& holder = meshes::group(g, "PracticeTarget" + std::to_string(i),
                                               {std::tan(yaw) * practiceDistance, practiceTop, practiceDistance});
        buildTarget(holder, static_cast<TargetKind>(practiceKind[i]), Respawn::None, 0);
    }
    g.setActive(false);
    p.practiceObjects = &g;
}

}  // namespace

void buildRange(MainSceneParts& p) {
    fh::GameObject& range = p.builder.create("Range");
    p.range = &range;
    buildGroundAndWalls(p, range);
    buildStands(range);
    buildBirds(range);
    buildSlotsAndTargets(p, range);
    buildVariants(p, range);
    buildPracticeObjects(p, range);

    fh::GameObject& spawnPos = meshes::group(range, "OpponentSpawn", tuning::range::opponentSpawn);
    p.opponentSpawnPos = &spawnPos;
}
