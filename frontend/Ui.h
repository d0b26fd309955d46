// Small helpers for laying out the interface of a scene: every widget object
// gets a UiRect placed in reference pixels of its canvas (1920 x 1080), anchored
// in its parent's rect. Buttons and sliders are bound to handlers by their
// "Class.operation" names, so the script driver finds them.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Widgets.h"

namespace fh {
class GameObject;
}

namespace ui {

// Anchor points of the parent rect.
constexpr fh::Vec2 kCentre{0.5f, 0.5f};
constexpr fh::Vec2 kTop{0.5f, 1};
constexpr fh::Vec2 kBottom{0.5f, 0};
constexpr fh::Vec2 kLeft{0, 0.5f};
constexpr fh::Vec2 kRight{1, 0.5f};
constexpr fh::Vec2 kTopLeft{0, 1};
constexpr fh::Vec2 kTopRight{1, 1};
constexpr fh::Vec2 kBottomLeft{0, 0};
constexpr fh::Vec2 kBottomRight{1, 0};

// The type scale, in reference pixels of a canvas 1080 tall: every text of
// the interface is one of these sizes. A caption on a control (display face,
// capitals 0.70 of the size) is at least kTypeControl, any other text (body
// face, 0.63) at least kTypeBody: a capital stands at least 3% and 2.5% of the
// screen's height.
constexpr float kTypeBody = 44;
constexpr float kTypeControl = 48;
constexpr float kTypeHeading = 64;
constexpr float kTypeDisplay = 110;
// Touch targets: every side of a control at least this tall (10.5% of the
// screen's height), with at least kTouchGap between two.
constexpr float kTouchMin = 114;
constexpr float kTouchGap = 12;

constexpr fh::Color kPanelColour{0.05f, 0.07f, 0.10f, 0.75f};
constexpr fh::Color kTextColour = fh::Color::white();
// Dark ink, for captions on light controls.
constexpr fh::Color kInk{0.13f, 0.08f, 0.02f, 1};
// The menus' look: night blue (the launch camera clears to it), cards a
// shade lighter, gold for money and titles.
constexpr fh::Color kBackdrop{0.06f, 0.08f, 0.13f, 1};
// The menus over the live range: the backdrop's blue, see-through enough to
// show the range and dark enough that every text keeps its contrast over the
// brightest sky.
constexpr fh::Color kVeil{0.03f, 0.05f, 0.09f, 0.74f};
constexpr fh::Color kCard{0.11f, 0.14f, 0.21f, 1};
constexpr fh::Color kCardEdge{0.20f, 0.25f, 0.36f, 1};
constexpr fh::Color kGold{1, 0.83f, 0.25f, 1};
constexpr fh::Color kMuted{0.70f, 0.74f, 0.82f, 1};
// One colour per kind of action, on every screen; white captions read at
// 4.5:1 or better on each (the buy colour takes dark ink).
constexpr fh::Color kGoColour{0.11f, 0.52f, 0.24f, 1};      // go on: play, confirm, claim
constexpr fh::Color kSecondary{0.16f, 0.33f, 0.60f, 1};     // open a screen, choose
constexpr fh::Color kBackColour{0.34f, 0.38f, 0.48f, 1};    // back, close, cancel, later
constexpr fh::Color kStopColour{0.74f, 0.17f, 0.15f, 1};    // danger: quit, leave, erase
constexpr fh::Color kBuyColour{1.0f, 0.76f, 0.18f, 1};      // spend or get coins and gems
constexpr fh::Color kButtonColour = kSecondary;
constexpr fh::Color kDisabled{0.30f, 0.32f, 0.36f, 1};
// The ink that reads on a fill: dark on light fills, white on dark ones.
fh::Color inkOn(fh::Color fill);

// The width every screen's content keeps within (4:3 at 1080 tall).
constexpr float kSafeWidth = 1440;

// The menus' top bar (player, coins, gems, settings): every menu panel starts below it.
constexpr float kTopBarHeight = 150;
// The ad banner's band at the bottom of the screen (640 x 100, centred): no
// control lies in it; controls near the middle stay above this line.
constexpr float kBannerTop = 125;

fh::GameObject& rect(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, fh::Vec2 size);
// A canvas root object (screen overlay).
fh::Canvas& canvas(fh::GameObject& object, int sortOrder);
// A panel as big as its parent at every aspect, less `topInset` at the top,
// with a backdrop image (colour clear for an invisible one).
fh::GameObject& panel(fh::GameObject& parent, std::string name, fh::Color backdrop = kPanelColour,
                      float topInset = 0);
// A card: a framed rect (an edge line around a fill).
fh::GameObject& card(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, fh::Vec2 size,
                     fh::Color fill = kCard);
// One of the drawn pictures (a coin, a gem, a flag, a portrait; platform/windowed/Pictures.h).
fh::Image& picture(fh::GameObject& parent, std::string name, std::string sprite, fh::Vec2 anchor, fh::Vec2 position,
                   fh::Vec2 size);
// The size of the type scale that text asked for at `size` is drawn at: the
// nearest step, and never below kTypeBody.
float onScale(float size);
// A label; its size goes onto the type scale, its rect grows to hold a line.
// On a control (a button or anything on one) it is a caption: display face,
// kTypeControl at least.
fh::Text& label(fh::GameObject& parent, std::string name, std::string text, fh::Vec2 anchor, fh::Vec2 position,
                fh::Vec2 size, float fontSize = kTypeBody, fh::Color color = kTextColour);
// A label in the display face (a title, a number).
fh::Text& display(fh::GameObject& parent, std::string name, std::string text, fh::Vec2 anchor, fh::Vec2 position,
                  fh::Vec2 size, float fontSize = kTypeHeading, fh::Color color = kTextColour);
fh::Image& image(fh::GameObject& parent, std::string name, fh::Color color, fh::Vec2 anchor, fh::Vec2 position,
                 fh::Vec2 size);
// A button of the kit (a raised face, Image::Shape::Raised) with a caption in
// the display face, at kTypeControl (kTypeHeading on a big one), in the ink
// that reads on its colour; bind handlers with click()/down()/up().
fh::Button& button(fh::GameObject& parent, std::string name, std::string caption, fh::Vec2 anchor,
                   fh::Vec2 position, fh::Vec2 size, fh::Color color = kButtonColour);
void onClick(fh::Button& b, std::string handler, std::function<void()> fn);
void onDown(fh::Button& b, std::string handler, std::function<void()> fn);
void onUp(fh::Button& b, std::string handler, std::function<void()> fn);
fh::Slider& slider(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, float minValue,
                   float maxValue, float value, float width = 480);
void onChange(fh::Slider& s, std::string handler, std::function<void()> fn);

}  // namespace ui
