// Interface widgets: rects, canvases, text labels, images, buttons, sliders and
// a text entry box. Both backends share them; the windowed one draws them and
// feeds them pointer input, the headless one leaves them as data for the script
// driver.
//
// Layout: every widget object carries a UiRect, placed relative to its parent's
// rect (or to the canvas) in reference pixels of the canvas (1920 x 1080 by
// default): the anchor picks a point of the parent rect, `position` offsets the
// rect's centre from it, `size` is width and height. y grows upwards.
//
// Every listener is registered with the handler's name ("Class.operation"), so
// tools can find the control bound to a handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Typeface.h"

namespace fh {

class Camera;

class UiRect : public Component {
    FH_COMPONENT(UiRect)
public:
    Vec2 anchor{0.5f, 0.5f};  // 0..1 in the parent rect
    Vec2 position{};          // centre offset from the anchor, reference pixels
    Vec2 size{100, 100};
    // Stretched along an axis: the rect spans the parent's along it, less
    // these margins (left and bottom in `insetMin`, right and top in
    // `insetMax`); anchor, position and size are then unused along it. A panel
    // that fills the screen, or a bar as wide as it, at every aspect.
    bool stretchX = false;
    bool stretchY = false;
    Vec2 insetMin{};
    Vec2 insetMax{};
    // A leaf hung on its left edge (a door's): a local x scale below 1 turns
    // it on that edge, away from the viewer, drawn in perspective (its far
    // edge shorter), instead of squashing it and what is on it.
    bool hinged = false;
};

class Canvas : public Component {
    FH_COMPONENT(Canvas)
public:
    enum class RenderMode { ScreenOverlay, CameraSpace };
    RenderMode renderMode = RenderMode::ScreenOverlay;
    Ref<Camera> camera;  // for CameraSpace
    int sortOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    // 0: scale follows the screen width, 1: the height (in between: a blend).
    float matchWidthOrHeight = 0.5f;
    // Expand: the scale that keeps the whole reference area on the screen
    // (the width on screens narrower than it, the height on wider ones); the
    // blend above is then unused.
    bool expand = false;

    // The scaler's settings by name (the script driver reads them).
    void describe(Describe& d) override;
};

// Listeners under their handler names.
template <class... Args>
class Listeners {
public:
    struct Entry {
        std::string handler;
        std::function<void(Args...)> fn;
    };
    void add(std::string handler, std::function<void(Args...)> fn) {
        entries_.push_back({std::move(handler), std::move(fn)});
    }
    void removeAll() { entries_.clear(); }
    bool bound(std::string_view handler) const {
        for (auto& e : entries_)
            if (e.handler == handler) return true;
        return false;
    }
    // Copies first, so a listener may add or remove listeners.
    void invoke(Args... args) const {
        auto copy = entries_;
        for (auto& e : copy) e.fn(args...);
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

class Text : public Component {
    FH_COMPONENT(Text)
public:
    enum class Align { Left, Center, Right };
    std::string text;  // UTF-8
    Color color = Color::white();
    float fontSize = 36;  // reference pixels
    Align align = Align::Center;
    Typeface face = Typeface::Body;
    // Drawn with a dark outline and a drop shadow: text that stands on the 3D
    // view, whatever lies behind it.
    bool outlined = false;
    // Writes `s` only where it differs: a label set every frame to the value it
    // already shows costs a compare, not a copy.
    void setText(std::string_view s) {
        if (text != s) text.assign(s);
    }
};

class Image : public Component {
    FH_COMPONENT(Image)
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    // Rect: the whole rect. Ellipse: the ellipse inscribed in it. Vignette:
    // the rect outside a centred circle as wide as the rect's shorter side,
    // with a soft inner edge (a scope, a darkened border). Raised: a button's
    // face, a rounded rect with a lighter top rim over a darker bottom edge;
    // pressed, the face sinks onto the edge (and what is on it with it); not
    // interactable, it keeps its lightness and loses its colour.
    enum class Shape { Rect, Ellipse, Vignette, Raised };
    std::string sprite;  // picture name ("" draws a plain rect of `color`)
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    Shape shape = Shape::Rect;
    // Vignette: the part of the circle's radius, inwards from it, over which
    // it fades in.
    float softness = 0.26f;
    bool enabled = true;
    // Takes pointer presses (a backdrop); false lets them through to what lies below.
    bool raycastTarget = true;
    // A screen's backdrop, see-through onto the 3D view: while it is shown,
    // nothing of the interface laid out before it is drawn or takes a pointer.
    bool hidesBelow = false;
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = clamp01(f); }

private:
    float fill_ = 1;
};

class Button : public Component {
    FH_COMPONENT(Button)
public:
    bool interactable = true;
    // A control that moves coins or gems: one click a frame, however many
    // pointers, taps or events reach it in that frame (its interactable state
    // may be refreshed only once a frame).
    bool oncePerFrame = false;
    Listeners<> onClick;  // press and release on the button
    Listeners<> onDown;   // pointer pressed on it
    Listeners<> onUp;     // pointer released after a press on it
    bool pressed() const { return pressed_; }

    // Pointer events, from the backend's input or the script driver. They do
    // nothing unless the button is shown and interactable; a release after a
    // press only needs the button shown (the press may have disabled it).
    void pointerDown();
    void pointerUp();
    void click();

private:
    bool pressed_ = false;
    int clickedInFrame_ = -1;
};

class Slider : public Component {
    FH_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    Listeners<float> onValueChanged;
    float value() const { return value_; }
    // Clamps to min..max and notifies the listeners (also when set by code, and
    // also when the value stays the same); a listener that sets the value again
    // is not notified again.
    void setValue(float v);

private:
    float value_ = 0;
    bool notifying_ = false;  // a listener that sets the value again does not recurse
};

class InputField : public Component {
    FH_COMPONENT(InputField)
public:
    std::string text;  // UTF-8
    std::string placeholder;
    size_t characterLimit = 0;  // 0: none
    bool focused = false;
    Listeners<std::string> onValueChanged;
    Listeners<std::string> onEndEdit;
    // Replaces the text (cut to characterLimit characters) and notifies onValueChanged.
    void setText(std::string_view t);
    // The player leaves the box: notifies onEndEdit with the text.
    void endEdit();
};

// The first `characters` UTF-8 characters of `s` (all of it when shorter),
// never cut inside a character.
std::string_view utf8Prefix(std::string_view s, size_t characters);

// Finds, in the active scene, the shown interactable control bound to handler
// `handler` (a Button's onClick/onDown/onUp or a Slider). nullptr if none.
Button* findButtonFor(std::string_view handler, bool includeHidden = false);
Slider* findSliderFor(std::string_view handler, bool includeHidden = false);

}  // namespace fh
