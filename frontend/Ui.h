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

constexpr fh::Color kPanelColour{0.05f, 0.07f, 0.10f, 0.75f};
constexpr fh::Color kButtonColour{0.93f, 0.62f, 0.13f, 1};
constexpr fh::Color kTextColour = fh::Color::white();
// The menus' look: an opaque night-blue backdrop, cards a shade lighter,
// gold for money and titles, blue for the secondary controls.
constexpr fh::Color kBackdrop{0.06f, 0.08f, 0.13f, 1};
constexpr fh::Color kCard{0.11f, 0.14f, 0.21f, 1};
constexpr fh::Color kCardEdge{0.20f, 0.25f, 0.36f, 1};
constexpr fh::Color kGold{1, 0.83f, 0.25f, 1};
constexpr fh::Color kSecondary{0.17f, 0.32f, 0.55f, 1};
constexpr fh::Color kGoColour{0.20f, 0.66f, 0.30f, 1};
constexpr fh::Color kBackColour{0.35f, 0.38f, 0.45f, 1};
constexpr fh::Color kStopColour{0.80f, 0.22f, 0.20f, 1};
constexpr fh::Color kDisabled{0.30f, 0.32f, 0.36f, 1};
constexpr fh::Color kMuted{0.70f, 0.74f, 0.82f, 1};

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
fh::Text& label(fh::GameObject& parent, std::string name, std::string text, fh::Vec2 anchor, fh::Vec2 position,
                fh::Vec2 size, float fontSize = 40, fh::Color color = kTextColour);
fh::Image& image(fh::GameObject& parent, std::string name, fh::Color color, fh::Vec2 anchor, fh::Vec2 position,
                 fh::Vec2 size);
// A button with a caption; bind handlers with click()/down()/up().
fh::Button& button(fh::GameObject& parent, std::string name, std::string caption, fh::Vec2 anchor,
                   fh::Vec2 position, fh::Vec2 size, fh::Color color = kButtonColour);
void onClick(fh::Button& b, std::string handler, std::function<void()> fn);
void onDown(fh::Button& b, std::string handler, std::function<void()> fn);
void onUp(fh::Button& b, std::string handler, std::function<void()> fn);
fh::Slider& slider(fh::GameObject& parent, std::string name, fh::Vec2 anchor, fh::Vec2 position, float minValue,
                   float maxValue, float value);
void onChange(fh::Slider& s, std::string handler, std::function<void()> fn);

}  // namespace ui
