#include "scenes/ControlIcons.h"

#include <algorithm>
#include <string_view>

#include "frontend/MessageSlot.h"
#include "frontend/Ui.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace {

struct Icon {
    std::string_view handler;
    const char* glyph;
    const char* word;
    float width;  // the least width the word needs on the control (reference pixels)
};

// Pictures from the interface's body face: a burst, a reticle, a turning
// arrow, two bars, a clock face, waves.
constexpr Icon kIcons[] = {
    {"weaponSystem.onShootButton_Click", "\xE2\x9C\xB9", "FIRE", 220},
    {"practiseweapon.onShootButton_Click", "\xE2\x9C\xB9", "FIRE", 220},
    {"weaponSystem1.onShootButton_Click", "\xE2\x9C\xB9", "FIRE", 220},
    {"UiManager_GamePlay.AimButton", "\xE2\x8A\x95", "AIM", 150},
    {"weaponSystem.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD", 205},
    {"practiseweapon.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD", 205},
    {"weaponSystem1.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD", 205},
    {"inGameUiManager.PauseButton", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE", 170},
    {"inGameUiManager.PractisePause", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE", 170},
    {"inGameUiManagerPr.PauseButtonpractice", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE", 170},
    {"timeManager.doSlowMotion", "\xE2\x97\x94", "SLOW", 150},
    {"timeManager.doSlowMotion_breath", "\xE2\x89\x8B", "BREATH", 205},
};

// Tall enough for the icon over the word.
constexpr float kHeight = 150;

// A press or release binding counts as well as a click.
bool boundTo(const fh::Button& b, std::string_view handler) {
    return b.onClick.bound(handler) || b.onDown.bound(handler) || b.onUp.bound(handler);
}

void iconise(fh::Button& b, const Icon& icon) {
    fh::GameObject& o = b.gameObject();
    auto* rect = o.getComponent<fh::UiRect>();
    fh::GameObject* caption = o.findChild("Caption");
    if (!rect || !caption || o.findChild("Icon")) return;
    rect->size = {std::max(rect->size.x, icon.width), std::max(rect->size.y, kHeight)};
    const fh::Vec2 size = rect->size;
    // The word along the bottom, the icon over it.
    if (auto* r = caption->getComponent<fh::UiRect>()) {
        r->anchor = ui::kBottom;
        r->position = {0, size.y * 0.26f};
        r->size = {size.x * 0.94f, ui::kTypeControl * 1.15f};
    }
    if (auto* t = caption->getComponent<fh::Text>()) {
        t->text = icon.word;
        t->fontSize = ui::kTypeControl;
        t->face = fh::Typeface::Display;
    }
    // A fill on the control (the fire control's) keeps to its face, under the
    // word: the word goes last among the children, the icon after it.
    for (auto& child : o.children())
        if (auto* img = child->getComponent<fh::Image>(); img && img->fillMethod != fh::Image::FillMethod::None)
            if (auto* r = child->getComponent<fh::UiRect>()) r->size = {size.x * 0.8f, size.y * 0.8f};
    if (o.parent()) {
        caption->setParent(o.parent(), false);
        caption->setParent(&o, false);
    }
    fh::Text& glyph = ui::label(o, "Icon", icon.glyph, ui::kTop, {0, -size.y * 0.32f}, {size.x, size.y * 0.44f},
                                ui::kTypeControl);
    glyph.fontSize = std::min(size.y * 0.34f, 72.0f);  // its ink stays on the control's face
    glyph.face = fh::Typeface::Body;
    glyph.color = caption->getComponent<fh::Text>() ? caption->getComponent<fh::Text>()->color : ui::kTextColour;
}

void walk(fh::GameObject& o) {
    if (auto* b = o.getComponent<fh::Button>())
        for (const Icon& icon : kIcons)
            if (boundTo(*b, icon.handler)) {
                iconise(*b, icon);
                break;
            }
    // Iconising a child moves its caption through this object's child list,
    // which may grow under the loop: walk a copy.
    const auto children = o.children();
    for (auto& child : children) walk(*child);
}

// A plate: a shown image behind the text that hides most of what lies under it.
bool plate(const fh::GameObject& o) {
    const auto* img = o.getComponent<fh::Image>();
    return img && img->enabled && img->color.a >= 0.6f && img->fillMethod == fh::Image::FillMethod::None;
}

void outline(fh::GameObject& o, bool onPlate, const MessageSlot* slot) {
    // The slot's texts have its plate behind them.
    onPlate = onPlate || plate(o) || (slot && slot->holds(o));
    if (auto* t = o.getComponent<fh::Text>(); t && !onPlate) t->outlined = true;
    for (auto& child : o.children()) outline(*child, onPlate, slot);
}

}  // namespace

void iconiseControls(fh::GameObject& root) { walk(root); }

void outlineTextOverView(fh::GameObject& root) { outline(root, false, root.getComponent<MessageSlot>()); }
