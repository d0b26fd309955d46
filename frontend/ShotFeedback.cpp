/*
 * Handles the short-lived visuals of a shot. ShotCue::start() gives its position to the live
 * ShotFeedback, which matches it to a player's muzzle, lights the scope's glow and casts a ray to
 * decide on a "MISS" label. A broken copy gets its points through the brokenCopy event, and its
 * ScorePopup::start() then asks for a label. Labels gather in popups_, which update() moves, fades
 * and destroys.
 */
#include "frontend/ShotFeedback.h"

#include <algorithm>

#include "duel/DuelEvents.h"
#include "duel/LevelManager.h"
#include "frontend/Ui.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Time.h"

fh::Live<ShotFeedback> ShotFeedback::instance;
FH_LIVE(ShotFeedback, instance)

namespace {

constexpr float kPopupLife = 1.0f;  // real seconds, so slow motion does not hold a popup up
constexpr float kRise = 110;        // reference pixels over its life
constexpr int kFlashFrames = 3;

// The label's colour at its age: full, then fading over the last half.
float alphaAt(float age) { return std::clamp(2 * (1 - age / kPopupLife), 0.0f, 1.0f); }

}  // namespace

void ShotFeedback::describe(fh::Describe& d) {
    d.field("canvas", canvas);
    d.field("scopeFlash", scopeFlash);
}

void ShotFeedback::awake() {
    fh::claimLive(instance, *this, fh::LiveClaim::LastWins);
    // A broken copy's popup shows what its hit added (it draws through the live copy).
    DuelEvents::brokenCopy.listen(*this, [this](fh::GameObject& copy, int32_t scored) {
        if (instance.get() != this) return;
        // The points must be in place before the popup's start() runs, because start() shows
        // nothing for zero.
        if (auto* popup = copy.getComponent<ScorePopup>()) popup->points = scored;
    });
}

void ShotFeedback::place(fh::Vec2 anchor, const std::string& text, fh::Color color, float size) {
    auto* root = canvas.get();
    if (!root) return;
    fh::GameObject& o = ui::rect(*root, "Popup", anchor, {}, {520, size * 1.3f});
    // update() finds this label by its name "Shade" and holds it at 60% of the text's opacity.
    ui::label(o, "Shade", text, ui::kCentre, {3, -3}, {520, size * 1.3f}, size, fh::Color{0, 0, 0, 0.6f});
    ui::label(o, "Text", text, ui::kCentre, {}, {520, size * 1.3f}, size, color);
    popups_.push_back({o.ref(), 0});
}

void ShotFeedback::popup(fh::Vec3 world, const std::string& text, fh::Color color) {
    const fh::Camera* cam = fh::Camera::shown();
    if (!cam) return;
    const fh::Vec3 v = cam->worldToViewportPoint(world);
    // A point behind the camera or nearer than the near plane has no usable place on the screen.
    if (v.z <= cam->nearClip) return;
    // Keeps the label off the edges: a target at x = 1.2 is labelled at 0.95.
    place({std::clamp(v.x, 0.05f, 0.95f), std::clamp(v.y, 0.1f, 0.9f)}, text, color, 64);
}

bool ShotFeedback::shotAt(fh::Vec3 at) {
    for (auto& m : muzzles) {
        auto* muzzle = m.get();
        if (!muzzle || !muzzle->activeInHierarchy() || fh::length(muzzle->transform().position() - at) > 0.05f)
            continue;
        // A second shot while the glow is lit starts the count afresh.
        flashFrames_ = kFlashFrames;
        ++playerShots_;
        auto* glow = scopeFlash.get();
        // The glow itself is off between shots, so its parent tells whether the scope is up.
        const bool scoped = glow && glow->parent() && glow->parent()->activeInHierarchy();
        if (glow) glow->setActive(true);
        // The shot's ray: a target on it breaks and shows its points; anything
        // else (or nothing, at the sky) is a miss, shown at once.
        const auto hit = fh::Physics::raycast(muzzle->transform().position(), muzzle->transform().forward());
        const bool onTarget = hit && hit->object.get() && hit->object->layer == fh::kTargetLayer;
        auto* lm = needs(LevelManager::Instance);
        // Without a LevelManager the miss is still shown; with one, it must be the player's turn.
        if (!onTarget && (!lm || lm->player_Turn)) place({0.5f, 0.56f}, "MISS", fh::Color{1, 0.42f, 0.32f, 1}, 56);
        return scoped;
    }
    return false;
}

void ShotFeedback::update() {
    if (flashFrames_ > 0 && --flashFrames_ == 0)
        if (auto* glow = scopeFlash.get()) glow->setActive(false);
    const float dt = fh::Time::unscaledDeltaTime();
    for (Popup& p : popups_) {
        p.age += dt;
        auto* o = p.object.get();
        if (!o) continue;
        // Half a second in, the label stands 55 pixels up; at 0.75 s its text is at half opacity
        // and its shade at 0.3.
        if (auto* r = o->getComponent<fh::UiRect>()) r->position.y = kRise * std::min(1.0f, p.age / kPopupLife);
        const float a = alphaAt(p.age);
        o->getComponentsInChildren(texts_);
        for (auto* t : texts_) t->color.a = t->gameObject().name == "Shade" ? 0.6f * a : a;
    }
    // An entry whose object has already gone stays until its age runs out, then leaves the list
    // with nothing to destroy.
    std::erase_if(popups_, [](Popup& p) {
        if (p.age < kPopupLife) return false;
        if (auto* o = p.object.get()) fh::destroy(o);
        return true;
    });
}

void ShotCue::start() {
    auto* f = needs(ShotFeedback::instance);
    if (f && f->shotAt(transform().position())) {
        gameObject().setActive(false);
        fh::destroy(&gameObject());
    }
}

void ShotCue::update() {
    if (++frames_ == kFlashFrames)
        if (auto* c = core.get()) c->setActive(false);
    const auto* fx = sparks.get();
    // A flash with no spark effect counts as burnt out, so it goes on its third frame.
    if (frames_ >= kFlashFrames && (!fx || fx->particles().empty())) fh::destroy(&gameObject());
}

void ScorePopup::start() {
    auto* f = needs(ShotFeedback::instance);
    if (!f || points <= 0) return;
    // The bands are tested from the top down: 1000 is orange, 750 light blue, 499 yellow.
    const fh::Color colour = points >= 1000 ? fh::Color{1, 0.55f, 0.15f, 1}
                             : points >= 500 ? fh::Color{0.55f, 0.85f, 1, 1}
                                             : fh::Color{1, 0.92f, 0.35f, 1};
    f->popup(transform().position() + fh::Vec3{0, 0.35f, 0}, "+" + std::to_string(points), colour);
}
