// Where every widget of the shown canvases sits on the screen, in draw order,
// and which control a pointer hits (top-most first). Shared by the interface
// renderer and the input mapper, so what is drawn is what is hit.
//
// A canvas is an object with a Canvas component and no canvas above it. Its
// rect is the whole screen in reference units: scale = 2^lerp(log2(w/refW),
// log2(h/refH), matchWidthOrHeight) (0 follows the width), or with `expand`
// the smaller of the two, so the reference area fits. Camera-space
// canvases are drawn only while their camera is the shown one (one with no
// camera acts as a screen overlay), beneath the overlays; within each group
// by sort order, then scene order. Objects without a UiRect fill their parent.
// A shown Image with hidesBelow (a see-through screen backdrop) drops every
// node laid out before it: they are neither drawn nor hit.
//
// Hits: the top-most object under the pointer that has a control (Button,
// Slider, InputField) or a shown Image with some colour; from it the nearest
// control on it or above it takes the pointer; an Image with no control
// above it (a panel's backdrop) takes it from what lies below.
//
// The ad stand-in's overlay is laid out here too: the banner, and the Skip and
// Close controls of the full-screen ad.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace fh {

class World;
class GameObject;
class Camera;
class Canvas;
class Button;
class Slider;
class InputField;
enum class BannerPosition;

// Screen pixels, origin top-left, y down.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// A hinged leaf turned on its left edge: its subtree is laid out flat and
// drawn through turn() (screen pixels).
struct UiSwing {
    float hingeX = 0, width = 1, centreY = 0;
    float cosine = 1;  // of the angle it turned by
    Vec2 turn(Vec2 p) const;
};

struct UiNode {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1;     // screen pixels per reference pixel (less where a scale shrinks it)
    int end = 0;         // one past the last node of its subtree
    bool after = false;  // drawn after its subtree (a slider's fill and knob)
    int swing = -1;      // the turned leaf it lies on (UiLayout::swings()), -1 for none
};

struct UiHit {
    Button* button = nullptr;
    Slider* slider = nullptr;
    InputField* field = nullptr;
    const UiNode* node = nullptr;  // the node of the control (or of the blocking image)
    bool blocked = false;          // a backdrop took it, no control
    bool any() const { return button || slider || field || blocked; }
};

class UiLayout {
public:
    static float canvasScale(const Canvas& canvas, int w, int h);

    // Lays out every shown canvas for a screen of w x h pixels; `shown` is the
    // camera drawn this frame.
    void build(const World& world, int w, int h, const Camera* shown);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<UiSwing>& swings() const { return swings_; }
    UiHit hitTest(float x, float y) const;
    // The rect of the node of `obj` laid out last (empty when not shown).
    ScreenRect rectOf(const GameObject* obj) const;

    int width() const { return w_; }
    int height() const { return h_; }

    // The ad overlay, for a screen of w x h.
    static float adScale(int w, int h);
    static ScreenRect bannerRect(BannerPosition p, int w, int h);
    static ScreenRect adSkipRect(int w, int h);
    static ScreenRect adCloseRect(int w, int h);

private:
    struct CanvasRoot {
        GameObject* object;
        const Canvas* canvas;
        int group;  // 0 camera space, 1 overlay
        int order;  // scene order
    };
    void findCanvases(GameObject& obj, const Camera* shown);
    void layout(GameObject& obj, float cx0, float cy0, float cx1, float cy1, float scale, Vec2 shrink, int swing);

    std::vector<CanvasRoot> canvases_;
    std::vector<UiNode> nodes_;
    std::vector<UiSwing> swings_;
    int w_ = 0, h_ = 0;
};

}  // namespace fh
