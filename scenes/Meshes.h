// Low-poly models of the range, built from the engine's procedural shapes with a
// colour each. Every builder adds mesh children under `parent` and returns the
// model's root; colliders, tags and layers are the callers' business, so a model
// can serve as a standing target, a template or a broken piece.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace fh {
class GameObject;
}

namespace meshes {

// Palette.
constexpr fh::Color kMelonGreen{0.16f, 0.52f, 0.18f, 1};
constexpr fh::Color kMelonStripe{0.08f, 0.30f, 0.10f, 1};
constexpr fh::Color kMelonFlesh{0.93f, 0.25f, 0.30f, 1};
constexpr fh::Color kChalkWhite{0.95f, 0.95f, 0.92f, 1};
constexpr fh::Color kFireRed{0.78f, 0.12f, 0.08f, 1};
constexpr fh::Color kFlame{1.0f, 0.72f, 0.12f, 1};
constexpr fh::Color kWood{0.55f, 0.37f, 0.20f, 1};
constexpr fh::Color kDarkWood{0.36f, 0.23f, 0.12f, 1};
constexpr fh::Color kGrass{0.34f, 0.56f, 0.26f, 1};
constexpr fh::Color kSand{0.80f, 0.72f, 0.52f, 1};
constexpr fh::Color kStone{0.55f, 0.55f, 0.58f, 1};
constexpr fh::Color kGunMetal{0.18f, 0.19f, 0.21f, 1};
constexpr fh::Color kSkin{0.86f, 0.66f, 0.52f, 1};

// One shape as a child of `parent`.
fh::GameObject& part(fh::GameObject& parent, std::string name, std::shared_ptr<const fh::Mesh> mesh,
                     fh::Color color, fh::Vec3 localPos = {}, fh::Vec3 localEuler = {},
                     fh::Vec3 localScale = {1, 1, 1});
// A group node with no shape.
fh::GameObject& group(fh::GameObject& parent, std::string name, fh::Vec3 localPos = {},
                      fh::Vec3 localEuler = {});

// Targets, standing on their base at the local origin. Each collider is the
// model's own outline (a shot that touches what the player sees breaks it);
// `scale` shrinks a model and its collider (the opponents' racks stand close).
constexpr float kMelonRadius = 0.24f;
constexpr float kChalkModelRadius = 0.19f;  // the corners of its six sides
constexpr float kChalkModelHeight = 0.56f;
constexpr float kChalkRadius = 0.175f;  // the collider's, between the sides' middles and their corners
constexpr float kFireStickRadius = 0.085f;  // each of the model's three sticks
constexpr float kFireModelHeight = 0.46f;
constexpr float kFireFuseTop = kFireModelHeight + 0.06f;  // the wick stands above the sticks
constexpr float kFireRadius = 0.17f;  // the collider's, round the three sticks
fh::GameObject& watermelon(fh::GameObject& parent, float scale = 1);
fh::GameObject& chalk(fh::GameObject& parent, float scale = 1);
fh::GameObject& fireStick(fh::GameObject& parent, float scale = 1);

// Broken pieces of each kind: `index` picks the piece's shape.
fh::GameObject& melonPiece(fh::GameObject& parent, int index);
fh::GameObject& chalkPiece(fh::GameObject& parent, int index);
fh::GameObject& fireStickPiece(fh::GameObject& parent, int index);
// Makes the pieces' meshes (made once and kept) ahead of the first break.
void makePiecesAhead();

// Flat ground facing +y over x0..x1, z0..z1 (about the origin) with the
// rectangle hx0..hx1, hz0..hz1 left out: a piece laid on top hides that part
// anyway, and a software rasteriser pays for every hidden pixel. Facets of
// about `cell` metres in patches of grass tones, coloured in the mesh (draw it white).
std::shared_ptr<const fh::Mesh> groundWithHole(float x0, float x1, float z0, float z1, float hx0, float hx1,
                                               float hz0, float hz1, float cell);
// The land beyond the ground x0..x1, z0..z1 (y 0 at its edge): meadows that
// rise into a ring of hills closing the horizon all round, and a ring of
// conifers on the way. Coloured in the mesh.
std::shared_ptr<const fh::Mesh> land(float x0, float x1, float z0, float z1);
std::shared_ptr<const fh::Mesh> treeLine(float x0, float x1, float z0, float z1);
// The country round a range's ground x0..x1, z0..z1, for a scene that only
// looks at it: a patched grass ground, the land and its hills, the tree line.
void landscape(fh::GameObject& parent, float x0, float x1, float z0, float z1);
// A sand strip facing +y, width along x and length along z from its middle, in raked patches.
std::shared_ptr<const fh::Mesh> sand(float width, float length);
// Solid boxes that read as what they are: stone in courses of blocks, boards
// of wood along the longer side, an earth bank with a grass top. Coloured in
// the mesh, so drawn white; each fills its box.
std::shared_ptr<const fh::Mesh> stoneBox(fh::Vec3 size);
std::shared_ptr<const fh::Mesh> woodBox(fh::Vec3 size, fh::Color wood, int boards);
std::shared_ptr<const fh::Mesh> earthBank(fh::Vec3 size);
// A part drawn in its mesh's own colours.
fh::GameObject& coloured(fh::GameObject& parent, std::string name, std::shared_ptr<const fh::Mesh> mesh,
                         fh::Vec3 localPos = {}, fh::Vec3 localEuler = {});

// Range furniture.
constexpr float kTableHeight = 0.9f;
fh::GameObject& table(fh::GameObject& parent, float width);  // top at kTableHeight
// Posts and two rails from x0 to x1 along x, standing on y 0. Coloured in the mesh.
std::shared_ptr<const fh::Mesh> fence(float x0, float x1);
fh::GameObject& tree(fh::GameObject& parent, float height);
// A bird's body and wings (along +z, wings out along x and a little up), drawn from above and below.
std::shared_ptr<const fh::Mesh> birdWings();
// A post from the ground up to each spot, topped by a plate of `paint`. Coloured
// in the mesh; made once for each set of spots and kept.
std::shared_ptr<const fh::Mesh> targetPosts(const std::vector<fh::Vec3>& spots, fh::Color paint);
fh::GameObject& flag(fh::GameObject& parent, fh::Color cloth);

// People and the gun. A person stands feet at the origin, facing +z, in a
// shooter's stance; its arms belong to the rifle it holds, so they follow the
// rifle's pose: `arms` puts both hands on the gun (right on the grip, left
// under the fore-end) from shoulders given in the gun's own frame.
struct Look {
    fh::Color shirt, trousers, hair, hat;
    bool wideHat = false;
    bool beard = false;
};
constexpr Look kPlayerLook{{0.20f, 0.38f, 0.72f, 1}, {0.24f, 0.26f, 0.32f, 1}, {0.30f, 0.20f, 0.12f, 1},
                           {0.92f, 0.55f, 0.15f, 1}};
constexpr Look kOpponentLook{{0.72f, 0.20f, 0.20f, 1}, {0.30f, 0.24f, 0.18f, 1}, {0.12f, 0.10f, 0.09f, 1},
                             {0.22f, 0.16f, 0.12f, 1}, true, true};
fh::GameObject& gun(fh::GameObject& parent);  // points along +z, the trigger at the origin
fh::GameObject& arms(fh::GameObject& gun, fh::Color shirt, fh::Vec3 rightShoulder, fh::Vec3 leftShoulder);
fh::GameObject& person(fh::GameObject& parent, const Look& look);
// The meshes of a person, made once for each look and kept (a spawn then only
// places them; a caller may make them ahead of its first spawn).
struct PersonModel {
    std::shared_ptr<const fh::Mesh> legs, torso, head;
};
PersonModel personModel(const Look& look);
// The arms' mesh from shoulders in the gun's frame, and that of heldGun's
// arms for the same arguments; made once for each and kept.
std::shared_ptr<const fh::Mesh> armsModel(fh::Color shirt, fh::Vec3 rightShoulder, fh::Vec3 leftShoulder);
std::shared_ptr<const fh::Mesh> heldGunArms(const Look& look, fh::Vec3 at, fh::Vec3 euler, fh::Vec3 shoulderShift = {});
// A gun with the arms of `look` holding it, placed at `at` and `euler` in the
// frame of a person's feet (the parent frame shifted by `shoulderShift`), the
// arms reaching it from that person's shoulders.
fh::GameObject& heldGun(fh::GameObject& parent, const Look& look, fh::Vec3 at, fh::Vec3 euler,
                        fh::Vec3 shoulderShift = {});
// Where a person's shoulders are, from its feet.
constexpr fh::Vec3 kRightShoulder{0.19f, 1.43f, 0};
constexpr fh::Vec3 kLeftShoulder{-0.19f, 1.43f, 0};

// Effects.
fh::GameObject& muzzleFlash(fh::GameObject& parent);  // the flash's bright core and its glow
fh::GameObject& bulletBall(fh::GameObject& parent);
fh::GameObject& holeMark(fh::GameObject& parent);
fh::GameObject& crosshairDot(fh::GameObject& parent);

}  // namespace meshes
