/*
 * Builds the targets and the pieces that stand in for a broken one. A target is a tagged body with
 * a collider, hung under a holder that carries the respawn component. The two template functions
 * only package this work: their lambdas run when a template fills its root, so they capture by
 * value what they need from the call.
 */
#include "scenes/Targets.h"

#include <iterator>
#include <string>

#include "duel/FadeAway.h"
#include "duel/RespawnDestroyObj.h"
#include "duel/RespawnObj.h"
#include "duel/addForce.h"
#include "frontend/ShotFeedback.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Meshes.h"
#include "scenes/Tuning.h"

// The string serves as object name, tag and start of the template names, so changing one changes
// all three. A value outside the three cases gives "Untagged".
const char* targetTag(TargetKind k) {
    switch (k) {
        case TargetKind::Watermelon: return "Watermelon";
        case TargetKind::Chalk: return "Chalk";
        case TargetKind::FireStick: return "FireStick";
    }
    return "Untagged";
}

void buildTarget(fh::GameObject& holder, TargetKind kind, Respawn respawn, int32_t slot, float modelScale) {
    fh::GameObject& body = fh::createObject(targetTag(kind), &holder);
    body.tag = targetTag(kind);
    body.layer = fh::kTargetLayer;
    switch (kind) {
        case TargetKind::Watermelon: {
            meshes::watermelon(body, modelScale);
            auto& c = body.addComponent<fh::SphereCollider>();
            c.radius = meshes::kMelonRadius * modelScale;
            // The centre is lifted by the scaled radius so the sphere rests on the body's origin
            // at any scale: a radius of 0.2 spans heights 0 to 0.4.
            c.center = {0, c.radius, 0};
            break;
        }
        case TargetKind::Chalk: {
            meshes::chalk(body, modelScale);
            auto& c = body.addComponent<fh::CylinderCollider>();
            c.radius = meshes::kChalkRadius * modelScale;
            c.height = meshes::kChalkModelHeight * modelScale;
            // Half the scaled height puts the cylinder's base at the origin: a height of 0.3 is
            // centred at 0.15.
            c.center = {0, c.height / 2, 0};
            break;
        }
        case TargetKind::FireStick: {
            meshes::fireStick(body, modelScale);
            auto& c = body.addComponent<fh::CylinderCollider>();
            c.radius = meshes::kFireRadius * modelScale;
            c.height = meshes::kFireFuseTop * modelScale;
            c.center = {0, c.height / 2, 0};
            break;
        }
    }
    // The component goes on the holder, not the body, and carries the slot number. Any other
    // Respawn value adds neither component and leaves `slot` unused.
    if (respawn == Respawn::WhenHidden) holder.addComponent<RespawnObj>().ObjectNo = slot;
    if (respawn == Respawn::WhenDestroyed) holder.addComponent<RespawnDestroyObj>().ObjectNo = slot;
}

fh::Template slotTemplate(TargetKind kind, Respawn respawn, int32_t slot) {
    std::string name = std::string(targetTag(kind)) + " slot " + std::to_string(slot);
    // No scale is passed here, so slot targets take buildTarget's default model scale.
    return fh::Template(name, [=](fh::GameObject& root) { buildTarget(root, kind, respawn, slot); });
}

fh::Template brokenTemplate(TargetKind kind) {
    // With the scene, not in the frame of the first hit.
    meshes::makePiecesAhead();
    std::string name = std::string(targetTag(kind)) + " broken";
    return fh::Template(name, [kind](fh::GameObject& root) {
        for (int i = 0; i < tuning::pieces::count; ++i) {
            // Pieces start apart so their colliders do not overlap; addForce scatters them.
            const float a = 90.0f * i;
            const float d = tuning::pieces::spread;
            // Integer division and parity give four corners on two levels: pieces 0 and 1 at
            // height 0.12 with z = +d, 2 and 3 at 0.20 with z = -d, even ones at x = -d. A fifth
            // would sit above piece 2, at 0.28.
            fh::Vec3 offset{d * (i % 2 ? 1.0f : -1.0f), 0.12f + 0.08f * (i / 2), d * (i < 2 ? 1.0f : -1.0f)};
            fh::GameObject& piece = meshes::group(root, "Piece", offset, {0, a, 0});
            piece.layer = fh::kIgnoreRaycastLayer;
            switch (kind) {
                case TargetKind::Watermelon: meshes::melonPiece(piece, i); break;
                case TargetKind::Chalk: meshes::chalkPiece(piece, i); break;
                case TargetKind::FireStick: meshes::fireStickPiece(piece, i); break;
            }
            auto& box = piece.addComponent<fh::BoxCollider>();
            box.size = tuning::pieces::pieceSize;
            auto& rb = piece.addComponent<fh::Rigidbody>();
            rb.mass = tuning::pieces::pieceMass;
            rb.drag = tuning::pieces::pieceDrag;
            piece.addComponent<addForce>();
        }
        auto burst = [](fh::GameObject& at, const tuning::pieces::Burst& b) {
            auto& fx = at.addComponent<fh::ParticleEffect>();
            fx.colors.assign(std::begin(b.colours), std::end(b.colours));
            fx.count = b.count;
            fx.lifetime = b.lifetime;
            fx.speed = b.speed;
            fx.size = b.size;
            fx.spreadDegrees = b.spreadDegrees;
            fx.gravity = b.gravity;
        };
        switch (kind) {
            case TargetKind::Watermelon: burst(root, tuning::pieces::melonBurst); break;
            case TargetKind::Chalk: burst(root, tuning::pieces::chalkBurst); break;
            case TargetKind::FireStick:
                burst(root, tuning::pieces::fireBurst);
                // The smoke gets a child of its own, so it has a separate effect component beside
                // the fire burst and starts 0.3 higher.
                burst(meshes::group(root, "Smoke", {0, 0.3f, 0}), tuning::pieces::fireSmoke);
                break;
        }
        // Fade and popup are added once to the root, outside the loop, so their number does not
        // grow with the piece count.
        auto& fade = root.addComponent<FadeAway>();
        fade.after = tuning::pieces::fadeAfter;
        fade.length = tuning::pieces::fadeLength;
        root.addComponent<ScorePopup>();
    });
}
