/*
 * Builds interface objects in code. rect() makes a child with a placed UiRect, and panels, cards,
 * images, labels, buttons and sliders all start from it. Text passes through label(), which puts
 * its size on the type scale and looks for a button among its ancestors; display() and the
 * captions of button() therefore follow the same rules. The on...() functions at the end attach
 * named handlers to finished controls.
 */
#include "frontend/Ui.h"

#include <cmath>

#include "platform/GameObject.h"

namespace ui {

fh::GameObject& rect(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, fh::Vec2 size) {
    fh::GameObject& o = fh::createObject(std::move(name), &parent);
    auto& r = o.addComponent<fh::UiRect>();
    r.anchor = anchor;
    r.position = position;
    r.size = size;
    return o;
}

fh::Canvas& canvas(fh::GameObject& object, int sortOrder) {
    auto& r = object.addComponent<fh::UiRect>();
    r.size = {1920, 1080};
    auto& c = object.addComponent<fh::Canvas>();
    c.sortOrder = sortOrder;
    // The layout is drawn for 1920 x 1080 and keeps what matters within the
    // middle 1440: the height sets the scale from 4:3 to the widest phone
    // (so that text and controls keep their share of the screen's height),
    // and only a screen narrower than 4:3 shrinks it. The extra width goes to
    // the stretched panels.
    c.referenceResolution = {kSafeWidth, 1080};
    c.expand = true;
    return c;
}

fh::GameObject& panel(fh::GameObject& parent, std::string name, fh::Color backdrop, float topInset) {
    fh::GameObject& o = rect(parent, std::move(name), kCentre, {}, {1920, 1080});
    auto& r = *o.getComponent<fh::UiRect>();
    r.stretchX = r.stretchY = true;
    // Leaves a strip free at the top: with kTopBarHeight the panel starts 150 pixels down.
    r.insetMax.y = topInset;
    auto& img = o.addComponent<fh::Image>();
    img.color = backdrop;
    // A clear panel keeps its Image component but has it switched off, so a later change of colour
    // must also enable it.
    img.enabled = backdrop.a > 0;
    return o;
}

fh::GameObject& card(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, fh::Vec2 size,
                     fh::Color fill) {
    fh::GameObject& edge = rect(parent, std::move(name), anchor, position, size);
    edge.addComponent<fh::Image>().color = kCardEdge;
    // Six pixels less each way, centred, leaves an edge of three all round: a 300 x 200 card has a
    // 294 x 194 fill.
    fh::GameObject& inner = rect(edge, "Fill", kCentre, {}, {size.x - 6, size.y - 6});
    inner.addComponent<fh::Image>().color = fill;
    return edge;
}

fh::Image& picture(fh::GameObject& parent, std::string name, std::string sprite, fh::Vec2 anchor, fh::Vec2 position,
                   fh::Vec2 size) {
    fh::Image& img = image(parent, std::move(name), fh::Color::white(), anchor, position, size);
    img.sprite = std::move(sprite);
    return img;
}

float onScale(float size) {
    // The limits lie between the steps: 46 becomes 44, 56 becomes 48, 64 stays 64 and 85 becomes
    // 110.
    if (size <= kTypeBody + 2) return kTypeBody;
    if (size <= 56) return kTypeControl;
    if (size <= 84) return kTypeHeading;
    return kTypeDisplay;
}

fh::Text& label(fh::GameObject& parent, std::string name, std::string text, fh::Vec2 anchor, fh::Vec2 position,
                fh::Vec2 size, float fontSize, fh::Color color) {
    // The size is settled before the height is worked out, since the height must fit the text as
    // drawn, not as asked for.
    fontSize = onScale(fontSize);
    // Text on a control is its caption: the display face, at kTypeControl or more.
    bool onControl = false;
    // Climbs from the parent to the root, so text nested deeper inside a button counts too. The
    // Button component must already be there when the label is made.
    for (const fh::GameObject* o = &parent; o && !onControl; o = o->parent())
        onControl = o->getComponent<fh::Button>() != nullptr;
    if (onControl) fontSize = std::max(fontSize, kTypeControl);
    // A line of it fits the label's height.
    size.y = std::max(size.y, std::ceil(fontSize * 1.15f));
    // The height has been raised by now if it was too small: a 48 pixel caption gets at least 56.
    auto& t = rect(parent, std::move(name), anchor, position, size).addComponent<fh::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    if (onControl) t.face = fh::Typeface::Display;
    t.color = color;
    return t;
}

// Undoes the sRGB curve of each channel and weighs them into a relative luminance. kBuyColour
// comes to about 0.60 and takes the dark ink, kSecondary to about 0.09 and takes white. Alpha
// plays no part, so a see-through fill is judged as if it were solid.
fh::Color inkOn(fh::Color fill) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float l = 0.2126f * linear(fill.r) + 0.7152f * linear(fill.g) + 0.0722f * linear(fill.b);
    // Where white and the dark ink read equally well.
    return l > 0.22f ? kInk : kTextColour;
}

fh::Text& display(fh::GameObject& parent, std::string name, std::string text, fh::Vec2 anchor, fh::Vec2 position,
                  fh::Vec2 size, float fontSize, fh::Color color) {
    fh::Text& t = label(parent, std::move(name), std::move(text), anchor, position, size, fontSize, color);
    // Set after label(), which gives the display face just to text on a control.
    t.face = fh::Typeface::Display;
    return t;
}

fh::Image& image(fh::GameObject& parent, std::string name, fh::Color color, fh::Vec2 anchor, fh::Vec2 position,
                 fh::Vec2 size) {
    auto& img = rect(parent, std::move(name), anchor, position, size).addComponent<fh::Image>();
    img.color = color;
    return img;
}

fh::Button& button(fh::GameObject& parent, std::string name, std::string caption, fh::Vec2 anchor,
                   fh::Vec2 position, fh::Vec2 size, fh::Color color) {
    // A thumb's width at least, each way.
    size = {std::max(size.x, kTouchMin), std::max(size.y, kTouchMin)};
    // Uses the raised size, so a button asked for at 90 x 60 is 114 x 114, and its caption is laid
    // out in that larger rect.
    fh::GameObject& o = rect(parent, std::move(name), anchor, position, size);
    auto& img = o.addComponent<fh::Image>();
    img.color = color;
    img.shape = fh::Image::Shape::Raised;
    auto& b = o.addComponent<fh::Button>();
    // An empty caption makes no text object at all, which suits a button that carries a picture.
    // Otherwise the text keeps 4% of the width free on either side, and a button 200 or more tall
    // gets the heading size.
    if (!caption.empty())
        display(o, "Caption", std::move(caption), kCentre, {}, {size.x * 0.92f, size.y},
                size.y >= 200 ? kTypeHeading : kTypeControl, inkOn(color));
    return b;
}

void onClick(fh::Button& b, std::string handler, std::function<void()> fn) { b.onClick.add(std::move(handler), std::move(fn)); }
void onDown(fh::Button& b, std::string handler, std::function<void()> fn) { b.onDown.add(std::move(handler), std::move(fn)); }
void onUp(fh::Button& b, std::string handler, std::function<void()> fn) { b.onUp.add(std::move(handler), std::move(fn)); }

fh::Slider& slider(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, float minValue,
                   float maxValue, float value, float width) {
    // As tall as a thumb; the track a line through the middle.
    fh::GameObject& o = rect(parent, std::move(name), anchor, position, {width, kTouchMin});
    // The track is drawn 14 pixels tall inside a rect of 114, so the finger has far more room than
    // the line suggests.
    image(o, "Track", fh::Color{0.25f, 0.25f, 0.3f, 1}, kCentre, {}, {width, 14});
    auto& s = o.addComponent<fh::Slider>();
    // The range goes in before the value, so setValue() works against the caller's limits. No
    // handler can be bound yet, so the starting value reaches none.
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValue(value);
    return s;
}

void onChange(fh::Slider& s, std::string handler, std::function<void()> fn) {
    // Drops the new value that the slider passes on; a handler that needs it reads it from the
    // slider.
    s.onValueChanged.add(std::move(handler), [fn = std::move(fn)](float) { fn(); });
}

}  // namespace ui
