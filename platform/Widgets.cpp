// Widget behaviour: pointer events on buttons, slider and text-box values, and
// finding the control bound to a handler.
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/Describe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace fh {

namespace {

bool usable(const Button& b) { return b.interactable && b.gameObject().activeInHierarchy(); }

template <class... Args>
bool bound(const Listeners<Args...>& l, std::string_view handler) {
    return l.bound(handler);
}

// Controls of the active scene in scene order; the shown, interactable match
// wins, then (when hidden ones are asked for) the first match at all.
template <class T, class Match, class Usable>
T* findFor(std::string_view handler, bool includeHidden, Match match, Usable isUsable) {
    if (!Engine::exists()) return nullptr;
    T* fallback = nullptr;
    for (Component* c : Engine::current().world().componentsOfClass(T::kClassName)) {
        auto* t = static_cast<T*>(c);
        if (World::removing(t->gameObject()) || !match(*t, handler)) continue;
        if (isUsable(*t)) return t;
        if (includeHidden && !fallback) fallback = t;
    }
    return fallback;
}

}  // namespace

void Canvas::describe(Describe& d) {
    d.field("matchWidthOrHeight", matchWidthOrHeight);
    d.field("expand", expand);
}

void Button::pointerDown() {
    if (!usable(*this)) return;
    pressed_ = true;
    onDown.invoke();
}

void Button::pointerUp() {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A press may itself make the button non-interactable (the fire button
    // does); its release still arrives, or the hold would never end.
    if (!wasPressed || !gameObject().activeInHierarchy()) return;
    onUp.invoke();
}

void Button::click() {
    if (!usable(*this)) return;
    if (oncePerFrame) {
        const int frame = Time::frameCount();
        if (frame == clickedInFrame_) return;
        clickedInFrame_ = frame;
    }
    onClick.invoke();
}

void Slider::setValue(float v) {
    if (std::isnan(v)) v = minValue;
    value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
    if (notifying_) return;
    notifying_ = true;
    onValueChanged.invoke(value_);
    notifying_ = false;
}

std::string_view utf8Prefix(std::string_view s, size_t characters) {
    size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == characters) break;
        ++chars;
    }
    return s.substr(0, i);
}

void InputField::setText(std::string_view t) {
    // Only what the box keeps is copied: a pasted megabyte costs no more.
    text.assign(characterLimit > 0 ? utf8Prefix(t, characterLimit) : t);
    onValueChanged.invoke(text);
}

void InputField::endEdit() { onEndEdit.invoke(text); }

Button* findButtonFor(std::string_view handler, bool includeHidden) {
    return findFor<Button>(
        handler, includeHidden,
        [](const Button& b, std::string_view h) { return bound(b.onClick, h) || bound(b.onDown, h) || bound(b.onUp, h); },
        [](const Button& b) { return usable(b); });
}

Slider* findSliderFor(std::string_view handler, bool includeHidden) {
    return findFor<Slider>(
        handler, includeHidden, [](const Slider& s, std::string_view h) { return bound(s.onValueChanged, h); },
        [](const Slider& s) { return s.interactable && s.gameObject().activeInHierarchy(); });
}

}  // namespace fh
