/*
 * Assembles the game's models as small trees of coloured primitive shapes. Every model goes
 * through part(), which makes its node with group() and adds a mesh renderer; only
 * groundWithHole() writes raw vertices. Some builders return a bare group at the parent's origin,
 * others return their main shape, whose own offset or rotation belongs to the model. To place one
 * of the latter, move its parent rather than overwrite the root's transform.
 */
#include "scenes/Meshes.h"

#include "platform/GameObject.h"

namespace meshes {

using fh::Color;
using fh::GameObject;
using fh::Mesh;
using fh::Vec3;

GameObject& part(GameObject& parent, std::string name, std::shared_ptr<const Mesh> mesh, Color color,
                 Vec3 localPos, Vec3 localEuler, Vec3 localScale) {
    GameObject& o = group(parent, std::move(name), localPos, localEuler);
    // The scale sits on the node itself, so anything hung below this part later is scaled with it.
    o.transform().setLocalScale(localScale);
    auto& r = o.addComponent<fh::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.color = color;
    return o;
}

GameObject& group(GameObject& parent, std::string name, Vec3 localPos, Vec3 localEuler) {
    GameObject& o = fh::createObject(std::move(name), &parent);
    o.transform().setLocalPosition(localPos);
    o.transform().setLocalEulerAngles(localEuler);
    return o;
}

// Splits the plane into 3 by 3 cells on 16 shared vertices and skips the middle one, which leaves
// 8 cells, 16 triangles and 48 indices. The bounds must run x0 <= hx0 <= hx1 <= x1, and likewise
// in z, or cells overlap or turn over.
std::shared_ptr<const Mesh> groundWithHole(float x0, float x1, float z0, float z1, float hx0, float hx1, float hz0,
                                           float hz1) {
    auto m = std::make_shared<Mesh>();
    const float xs[4] = {x0, hx0, hx1, x1}, zs[4] = {z0, hz0, hz1, z1};
    for (float z : zs)
        for (float x : xs) {
            m->positions.push_back({x, 0, z});
            m->normals.push_back({0, 1, 0});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            // Vertices lie four to a row, so a + 4 is the same x one row further in z. Cell i = 2,
            // j = 1 gives a = 6, b = 10, c = 11, d = 7.
            const uint32_t a = uint32_t(j * 4 + i), b = a + 4, c = b + 1, d = a + 1;
            // Clockwise seen from above, as the engine's plane.
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

// ---- targets ----

GameObject& watermelon(GameObject& parent) {
    // The centre is one radius up, so the melon rests on the parent's origin and its children are
    // placed from that centre. The stripe boxes run right through it, so four of them 45 degrees
    // apart give eight bands.
    GameObject& m = part(parent, "Melon", Mesh::sphere(kMelonRadius, 8, 14), kMelonGreen, {0, kMelonRadius, 0});
    // Dark bands from pole to pole.
    for (int i = 0; i < 4; ++i)
        part(m, "Stripe", Mesh::box({0.025f, 2 * kMelonRadius * 0.98f, 2 * kMelonRadius * 1.02f}), kMelonStripe,
             {}, {0, 45.0f * i, 0});
    part(m, "Stem", Mesh::cylinder(0.012f, 0.04f, 6), kDarkWood, {0, kMelonRadius, 0});
    return m;
}

GameObject& chalk(GameObject& parent) {
    GameObject& c = part(parent, "Chalk", Mesh::cylinder(kChalkRadius, kChalkHeight, 8), kChalkWhite,
                         {0, kChalkHeight / 2, 0});
    // Slightly wider than the stick, so the two surfaces do not coincide. The offset of -0.09 from
    // the centre puts the band 0.09 above the base.
    part(c, "Band", Mesh::cylinder(kChalkRadius * 1.05f, 0.04f, 8), Color{0.3f, 0.5f, 0.9f, 1},
         {0, -kChalkHeight * 0.25f, 0});
    return c;
}

GameObject& fireStick(GameObject& parent) {
    GameObject& f = part(parent, "Stick", Mesh::cylinder(kFireRadius, kFireHeight, 8), kFireRed,
                         {0, kFireHeight / 2, 0});
    // Half the stick plus half the cone's 0.12 height sets the flame's base on the tip.
    GameObject& flame = part(f, "Flame", Mesh::cone(kFireRadius * 1.4f, 0.12f, 8), kFlame,
                             {0, kFireHeight / 2 + 0.06f, 0});
    // part() has just added the renderer, so this lookup finds one.
    flame.getComponent<fh::MeshRenderer>()->unlit = true;
    return f;
}

GameObject& melonPiece(GameObject& parent, int index) {
    // Alternating rind chunks and flesh chunks.
    Color c = index % 2 == 0 ? kMelonGreen : kMelonFlesh;
    // Each index turns the box a further 30 degrees about y and 15 about z: index 2 is a green
    // piece at 60 and 30.
    return part(parent, "MelonPiece", Mesh::box({0.2f, 0.11f, 0.17f}), c, {}, {0, 30.0f * index, 15.0f * index});
}

// The thin targets break into chunks fatter than the stick, so they read at range.
GameObject& chalkPiece(GameObject& parent, int) {
    return part(parent, "ChalkPiece", Mesh::cylinder(kChalkRadius * 1.6f, kChalkHeight / 3, 6), kChalkWhite);
}

GameObject& fireStickPiece(GameObject& parent, int index) {
    // Only index 0 gets the flame colour, so a set of pieces should start at 0.
    Color c = index == 0 ? kFlame : kFireRed;
    return part(parent, "StickPiece", Mesh::cylinder(kFireRadius * 1.8f, kFireHeight / 3, 6), c);
}

// ---- range furniture ----

GameObject& table(GameObject& parent, float width) {
    GameObject& t = group(parent, "Table");
    const float top = 0.06f, depth = 0.7f;
    // Lowered by half its thickness, so the slab spans 0.84 to 0.90 and its upper face is exactly
    // kTableHeight.
    part(t, "Top", Mesh::box({width, top, depth}), kWood, {0, kTableHeight - top / 2, 0});
    // Legs stand 0.08 in from the edges, measured to their centres: a width of 2 puts them at x =
    // -0.92 and 0.92.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            part(t, "Leg", Mesh::box({0.07f, kTableHeight - top, 0.07f}), kDarkWood,
                 {sx * (width / 2 - 0.08f), (kTableHeight - top) / 2, sz * (depth / 2 - 0.08f)});
    return t;
}

GameObject& fencePost(GameObject& parent) {
    GameObject& f = group(parent, "Fence");
    part(f, "Post", Mesh::box({0.12f, 1.2f, 0.12f}), kDarkWood, {0, 0.6f, 0});
    // Centred at half its 2.4 length, so the rail runs from this post along +x and meets the next
    // post of a row spaced 2.4 apart.
    part(f, "Rail", Mesh::box({2.4f, 0.08f, 0.05f}), kWood, {1.2f, 0.9f, 0});
    part(f, "Rail", Mesh::box({2.4f, 0.08f, 0.05f}), kWood, {1.2f, 0.45f, 0});
    return f;
}

GameObject& tree(GameObject& parent, float height) {
    GameObject& t = group(parent, "Tree");
    // For a height of 5 the trunk spans 0 to 2 and the crown 1.35 to 4.85, so the crown covers the
    // trunk's top.
    part(t, "Trunk", Mesh::cylinder(0.15f, height * 0.4f, 7), kDarkWood, {0, height * 0.2f, 0});
    part(t, "Crown", Mesh::cone(height * 0.25f, height * 0.7f, 8), Color{0.17f, 0.40f, 0.20f, 1},
         {0, height * 0.62f, 0});
    return t;
}

GameObject& flag(GameObject& parent, Color cloth) {
    GameObject& f = group(parent, "Flag");
    part(f, "Pole", Mesh::cylinder(0.03f, 3.0f, 6), kStone, {0, 1.5f, 0});
    // The cloth starts at x = 0.02, inside the pole's 0.03 radius, so no gap shows.
    part(f, "Cloth", Mesh::box({0.8f, 0.5f, 0.02f}), cloth, {0.42f, 2.7f, 0});
    return f;
}

// ---- people and the gun ----

GameObject& gun(GameObject& parent) {
    GameObject& g = group(parent, "Gun");
    // Cylinders stand along y, so the 90 degree pitch lays the barrel along z, from -0.05 to 0.37.
    part(g, "Barrel", Mesh::cylinder(0.018f, 0.42f, 8), kGunMetal, {0, 0.02f, 0.16f}, {90, 0, 0});
    part(g, "Body", Mesh::box({0.05f, 0.08f, 0.26f}), kGunMetal, {0, 0, -0.02f});
    part(g, "Stock", Mesh::box({0.045f, 0.10f, 0.22f}), kDarkWood, {0, -0.03f, -0.24f}, {-8, 0, 0});
    part(g, "Grip", Mesh::box({0.04f, 0.11f, 0.05f}), kDarkWood, {0, -0.08f, -0.06f}, {15, 0, 0});
    part(g, "Sight", Mesh::box({0.012f, 0.025f, 0.02f}), kGunMetal, {0, 0.055f, 0.3f});
    return g;
}

GameObject& person(GameObject& parent, Color shirt) {
    GameObject& p = group(parent, "Person");
    for (int s : {-1, 1})
        part(p, "Leg", Mesh::box({0.16f, 0.85f, 0.18f}), kTrousers, {s * 0.11f, 0.425f, 0});
    part(p, "Torso", Mesh::box({0.46f, 0.62f, 0.26f}), shirt, {0, 1.16f, 0});
    part(p, "Head", Mesh::sphere(0.13f, 6, 10), kSkin, {0, 1.62f, 0});
    part(p, "Hat", Mesh::cylinder(0.17f, 0.05f, 10), kDarkWood, {0, 1.73f, 0});
    // The pitch of -60 swings the lower ends of the arms towards +z, the way the person faces.
    for (int s : {-1, 1})
        part(p, "Arm", Mesh::box({0.12f, 0.56f, 0.13f}), shirt, {s * 0.31f, 1.18f, 0.05f}, {-60, 0, 0});
    return p;
}

// ---- effects ----

GameObject& bulletBall(GameObject& parent) {
    GameObject& b = part(parent, "Tracer", Mesh::sphere(0.03f, 4, 6), Color{1, 0.9f, 0.5f, 1});
    b.getComponent<fh::MeshRenderer>()->unlit = true;
    return b;
}

GameObject& holeMark(GameObject& parent) {
    // The pitch turns the thin disc's flat face along z. It is the returned root's own rotation,
    // so setting a new one there loses it.
    return part(parent, "Hole", Mesh::cylinder(0.025f, 0.005f, 8), Color{0.05f, 0.05f, 0.05f, 1}, {}, {90, 0, 0});
}

GameObject& crosshairDot(GameObject& parent) {
    GameObject& d = part(parent, "Dot", Mesh::sphere(0.02f, 4, 6), Color{1, 0.1f, 0.1f, 1});
    d.getComponent<fh::MeshRenderer>()->unlit = true;
    return d;
}

}  // namespace meshes
