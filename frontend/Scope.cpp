#include "frontend/Scope.h"

#include <string>

#include "frontend/Ui.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace {

// The round view: as wide as the screen is high, less a margin.
constexpr float kView = 1040;
constexpr float kReach = 4000;  // the surround's bars reach past any screen shape
constexpr fh::Color kSurround{0.02f, 0.02f, 0.025f, 1};
constexpr fh::Color kReticle{0.04f, 0.04f, 0.05f, 1};

// The lens darkens over the outer half of its radius: a gentle falloff, not a band.
constexpr float kLensSoftness = 0.5f;
constexpr float kSlowGlowSoftness = 0.75f;

fh::Image& shape(fh::GameObject& parent, const std::string& name, fh::Color c, fh::Vec2 at, fh::Vec2 size,
                 fh::Image::Shape s = fh::Image::Shape::Rect) {
    fh::Image& img = ui::image(parent, name, c, ui::kCentre, at, size);
    img.shape = s;
    img.raycastTarget = false;  // the drag that turns the view starts anywhere on it
    return img;
}

void reticle(fh::GameObject& scope) {
    // Thin lines through the middle, a gap where the target sits, heavy posts
    // towards the rim that lead the eye in.
    constexpr float kThin = 3, kGap = 26, kPostFrom = 300, kPost = 11;
    const float r = kView / 2;
    for (int s : {-1, 1}) {
        const float thinLength = kPostFrom - kGap;
        const float thinMid = s * (kGap + thinLength / 2);
        shape(scope, "LineH", kReticle, {thinMid, 0}, {thinLength, kThin});
        shape(scope, "LineV", kReticle, {0, thinMid}, {kThin, thinLength});
        const float postLength = r - kPostFrom;
        const float postMid = s * (kPostFrom + postLength / 2);
        shape(scope, "PostH", kReticle, {postMid, 0}, {postLength, kPost});
        shape(scope, "PostV", kReticle, {0, postMid}, {kPost, postLength});
    }
    // Range ticks: short marks across the lines, longer every second one.
    for (int i = 1; i <= 4; ++i) {
        const float d = 60.0f * float(i);
        const float len = i % 2 == 0 ? 34.0f : 20.0f;
        for (int s : {-1, 1}) {
            shape(scope, "TickH", kReticle, {s * d, 0}, {kThin, len});
            shape(scope, "TickV", kReticle, {0, s * d}, {len, kThin});
        }
    }
}

}  // namespace

void SightScope::update() {
    auto* cam = sight.get();
    const bool want = cam && fh::Camera::shown() == cam;
    if (want != up_) {
        up_ = want;
        if (auto* o = overlay.get()) o->setActive(up_);
        for (auto& h : hiddenWhileUp)
            if (auto* o = h.get()) o->setActive(!up_);
    }
    const float scale = fh::Time::timeScale();
    const bool slow = scale > 0 && scale < 0.999f;
    if (auto* ring = slowRing.get()) ring->setActive(up_ && slow);
    if (auto* tint = slowTint.get()) tint->setActive(!up_ && slow);
}

SightScope& buildScope(fh::GameObject& canvas, fh::Camera& sight, std::initializer_list<fh::GameObject*> hiddenWhileUp) {
    // Centred where the sight's lens puts the view's centre, and as much
    // smaller as it stands higher, so its round view keeps its margin.
    // (Its own scale shrinks its offset too.)
    const float lift = sight.lensShift * 1080, k = (kView - 2 * lift) / kView;
    fh::GameObject& scope = ui::rect(canvas, "Scope", ui::kCentre, {0, lift / k}, {kView, kView});
    scope.transform().setLocalScale({k, k, 1});
    // The lens: a faint green tint over the round view (a coated glass).
    shape(scope, "Lens", fh::Color{0.25f, 0.75f, 0.3f, 0.035f}, {}, {kView, kView}, fh::Image::Shape::Ellipse);
    reticle(scope);
    // Slow motion: the lens glows blue towards its rim, fading in from
    // further in than the rim darkens (the same circle, so the surround hides
    // all of the glow beyond it).
    fh::Image& ring =
        shape(scope, "SlowRing", fh::Color{0.15f, 0.5f, 1.0f, 1}, {}, {kView, kView}, fh::Image::Shape::Vignette);
    ring.softness = kSlowGlowSoftness;
    ring.gameObject().setActive(false);
    // A shot's flash glows up from below the view for a few frames.
    shape(scope, "MuzzleGlow", fh::Color{1, 0.8f, 0.35f, 0.8f}, {120, -kView / 2 + 30}, {320, 150},
          fh::Image::Shape::Ellipse)
        .gameObject()
        .setActive(false);
    // The dark surround: the round view's rim, then bars out past the screen.
    shape(scope, "Rim", kSurround, {}, {kView, kView}, fh::Image::Shape::Vignette).softness = kLensSoftness;
    const float side = kView / 2 + kReach / 2;
    shape(scope, "Left", kSurround, {-side, 0}, {kReach, kReach});
    shape(scope, "Right", kSurround, {side, 0}, {kReach, kReach});
    shape(scope, "Top", kSurround, {0, side}, {kView, kReach});
    shape(scope, "Bottom", kSurround, {0, -side}, {kView, kReach});
    scope.setActive(false);
    fh::Image& tint = shape(canvas, "SlowTint", fh::Color{0.2f, 0.45f, 1.0f, 0.14f}, {}, {kReach, kReach});
    tint.gameObject().setActive(false);

    auto& s = canvas.addComponent<SightScope>();
    s.slowTint = tint.gameObject().ref();
    s.sight = fh::Ref<fh::Camera>(&sight);
    s.overlay = scope.ref();
    for (fh::GameObject* o : hiddenWhileUp)
        if (o) s.hiddenWhileUp.push_back(o->ref());
    s.slowRing = ring.gameObject().ref();
    return s;
}
