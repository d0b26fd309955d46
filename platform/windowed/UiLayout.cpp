#include "platform/windowed/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace fh {

float UiLayout::canvasScale(const Canvas& canvas, int w, int h) {
    const float rw = canvas.referenceResolution.x > 0 ? canvas.referenceResolution.x : 1920;
    const float rh = canvas.referenceResolution.y > 0 ? canvas.referenceResolution.y : 1080;
    const float m = canvas.expand ? (float(std::max(1, w)) / float(std::max(1, h)) > rw / rh ? 1.0f : 0.0f)
                                  : clamp01(canvas.matchWidthOrHeight);
    // Worked out in logarithms, so halving and doubling weigh the same: for 1920 x 1080 units on a
    // 960 x 1080 screen the width asks for 0.5 and the height for 1, and a match of 0.5 gives
    // about 0.71. With `expand` m is 0 here, giving 0.5.
    const float lw = std::log2(std::max(1, w) / rw), lh = std::log2(std::max(1, h) / rh);
    return std::exp2(lw + (lh - lw) * m);
}

void UiLayout::findCanvases(GameObject& obj, const Camera* shown) {
    if (!obj.activeSelf() || World::removing(obj)) return;
    if (auto* c = obj.getComponent<Canvas>()) {
        const Camera* cam = c->renderMode == Canvas::RenderMode::CameraSpace ? c->camera.get() : nullptr;
        if (cam && cam != shown) return;
        canvases_.push_back({&obj, c, cam ? 0 : 1, int(canvases_.size())});
        // Canvases below a canvas are not gathered; layout() reaches them as objects that fill
        // their parent.
        return;
    }
    for (auto& child : obj.children()) findCanvases(*child, shown);
}

// Lays out `obj` inside its parent's rect (canvas units, y up) and recurses.
// The object's local scale (x, y) shrinks its rect and everything in it
// towards its anchor point (a door leaf folding to its hinge).
// The far edge of a turned leaf is farther away: everything on it is drawn
// smaller towards it, seen from a few leaf widths in front.
Vec2 UiSwing::turn(Vec2 p) const {
    const float u = (p.x - hingeX) / width;
    const float c = std::clamp(cosine, 0.0f, 1.0f), s = std::sqrt(1 - c * c);
    constexpr float kViewer = 3;  // leaf widths away
    const float f = kViewer / (kViewer + u * s);
    return {hingeX + u * width * c * f, centreY + (p.y - centreY) * f};
}

void UiLayout::layout(GameObject& obj, float px0, float py0, float px1, float py1, float scale, Vec2 shrink,
                      int swing) {
    if (!obj.activeSelf() || World::removing(obj)) return;
    float x0 = px0, y0 = py0, x1 = px1, y1 = py1;
    float turned = 1;  // a hinged leaf's width scale, drawn as a turn
    if (auto* r = obj.getComponent<UiRect>(); r && !obj.getComponent<Canvas>()) {
        const Vec3 local = obj.transform().localScale();
        if (r->hinged && local.x < 1) turned = std::max(0.0f, local.x);
        shrink = {shrink.x * (turned < 1 ? 1 : local.x), shrink.y * local.y};
        const float ax = px0 + (px1 - px0) * r->anchor.x, ay = py0 + (py1 - py0) * r->anchor.y;
        const float cx = ax + r->position.x * shrink.x, cy = ay + r->position.y * shrink.y;
        const float hw = r->size.x * shrink.x / 2, hh = r->size.y * shrink.y / 2;
        x0 = cx - hw, x1 = cx + hw;
        y0 = cy - hh, y1 = cy + hh;
        if (r->stretchX) x0 = px0 + r->insetMin.x, x1 = px1 - r->insetMax.x;
        if (r->stretchY) y0 = py0 + r->insetMin.y, y1 = py1 - r->insetMax.y;
    }
    const size_t index = nodes_.size();
    UiNode node;
    node.object = &obj;
    node.rect = {x0 * scale, float(h_) - y1 * scale, x1 * scale, float(h_) - y0 * scale};
    node.scale = scale * std::min(shrink.x, shrink.y);
    if (turned < 1) {
        swing = int(swings_.size());
        swings_.push_back({node.rect.x0, std::max(1.0f, node.rect.width()), (node.rect.y0 + node.rect.y1) / 2, turned});
    }
    node.swing = swing;
    nodes_.push_back(node);
    for (auto& child : obj.children()) layout(*child, x0, y0, x1, y1, scale, shrink, swing);
    if (obj.getComponent<Slider>()) {
        UiNode tail = nodes_[index];
        tail.after = true;
        nodes_.push_back(tail);
    }
    nodes_[index].end = int(nodes_.size());
}

void UiLayout::build(const World& world, int w, int h, const Camera* shown) {
    w_ = w;
    h_ = h;
    canvases_.clear();
    nodes_.clear();
    swings_.clear();
    for (auto& root : world.roots()) findCanvases(*root, shown);
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.order < b.order;
    });
    for (const CanvasRoot& c : canvases_) {
        const float s = canvasScale(*c.canvas, w, h);
        layout(*c.object, 0, 0, float(w) / s, float(h) / s, s, {1, 1}, -1);
    }
    // The last screen backdrop shown hides everything laid out before it.
    size_t cut = 0;
    for (size_t i = nodes_.size(); i-- > 0 && cut == 0;) {
        const auto* img = nodes_[i].after ? nullptr : nodes_[i].object->getComponent<Image>();
        if (img && img->enabled && img->hidesBelow) cut = i;
    }
    if (cut > 0) {
        nodes_.erase(nodes_.begin(), nodes_.begin() + std::ptrdiff_t(cut));
        for (UiNode& n : nodes_) n.end -= int(cut);
    }
}

UiHit UiLayout::hitTest(float x, float y) const {
    UiHit hit;
    for (size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (n.after) continue;
        const GameObject& obj = *n.object;
        // A slider's knob stands half its height past either end of its track.
        const float reach = obj.getComponent<Slider>() ? n.rect.height() / 2 : 0;
        if (!ScreenRect{n.rect.x0 - reach, n.rect.y0, n.rect.x1 + reach, n.rect.y1}.contains(x, y)) continue;
        const auto* img = obj.getComponent<Image>();
        const bool target = obj.getComponent<Button>() || obj.getComponent<Slider>() ||
                            obj.getComponent<InputField>() || (img && img->enabled && img->raycastTarget && img->color.a > 0);
        if (!target) continue;
        // The nearest control on this object or above it takes the pointer.
        for (const GameObject* o = &obj; o; o = o->parent()) {
            if (auto* b = o->getComponent<Button>()) hit.button = b;
            else if (auto* s = o->getComponent<Slider>()) hit.slider = s;
            else if (auto* f = o->getComponent<InputField>()) hit.field = f;
            if (hit.button || hit.slider || hit.field) {
                for (const UiNode& m : nodes_)
                    if (m.object == o && !m.after) hit.node = &m;
                return hit;
            }
            if (o->getComponent<Canvas>()) break;
        }
        hit.blocked = true;
        hit.node = &n;
        return hit;
    }
    return hit;
}

ScreenRect UiLayout::rectOf(const GameObject* obj) const {
    for (const UiNode& n : nodes_)
        if (n.object == obj) return n.rect;
    return {};
}

float UiLayout::adScale(int w, int h) {
    // The ads scale as the interface's canvases do, so the banner takes the
    // same band of the interface at every aspect and what is laid out above
    // that band stays clear of it.
    Canvas reference;
    reference.expand = true;
    return canvasScale(reference, w, h);
}

ScreenRect UiLayout::bannerRect(BannerPosition p, int w, int h) {
    const float s = adScale(w, h);
    const float bw = std::min(float(w), 640 * s), bh = 100 * s;
    // Starts at the top centre, and the cases move only what differs. At a scale of 1 on 1920 x
    // 1080 the centred x is 640 and the bottom y is 980.
    float x = (float(w) - bw) / 2, y = 0;
    switch (p) {
        case BannerPosition::TopLeft: x = 0; break;
        case BannerPosition::TopCenter: break;
        case BannerPosition::TopRight: x = float(w) - bw; break;
        case BannerPosition::BottomLeft: x = 0, y = float(h) - bh; break;
        case BannerPosition::BottomCenter: y = float(h) - bh; break;
        case BannerPosition::BottomRight: x = float(w) - bw, y = float(h) - bh; break;
        case BannerPosition::Center: y = (float(h) - bh) / 2; break;
    }
    return {x, y, x + bw, y + bh};
}

ScreenRect UiLayout::adSkipRect(int w, int h) {
    const float s = adScale(w, h);
    return {float(w) - 360 * s, float(h) - 170 * s, float(w) - 60 * s, float(h) - 60 * s};
}

ScreenRect UiLayout::adCloseRect(int w, int h) {
    const float s = adScale(w, h);
    return {float(w) - 150 * s, 40 * s, float(w) - 40 * s, 150 * s};
}

}  // namespace fh
