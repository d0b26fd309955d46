#include "scenes/ControlIcons.h"

#include <algorithm>
#include <string_view>

#include "frontend/Ui.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace {

struct Icon {
    std::string_view handler;
    const char* glyph;
    const char* word;
};

// Pictures from the interface font: a turning arrow, two bars, a clock face, waves.
constexpr Icon kIcons[] = {
    {"weaponSystem.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD"},
    {"practiseweapon.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD"},
    {"weaponSystem1.onReloadButton_Click", "\xE2\x86\xBB", "RELOAD"},
    {"inGameUiManager.PauseButton", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE"},
    {"inGameUiManager.PractisePause", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE"},
    {"inGameUiManagerPr.PauseButtonpractice", "\xE2\x9D\x9A\xE2\x9D\x9A", "PAUSE"},
    {"timeManager.doSlowMotion", "\xE2\x97\x94", "SLOW"},
    {"timeManager.doSlowMotion_breath", "\xE2\x89\x8B", "BREATH"},
};

bool boundTo(const fh::Button& b, std::string_view handler) {
    return b.onClick.bound(handler) || b.onDown.bound(handler) || b.onUp.bound(handler);
}

void iconise(fh::Button& b, const Icon& icon) {
    fh::GameObject& o = b.gameObject();
    auto* rect = o.getComponent<fh::UiRect>();
    fh::GameObject* caption = o.findChild("Caption");
    if (!rect || !caption || o.findChild("Icon")) return;
    const fh::Vec2 size = rect->size;
    // The word: small along the bottom, within the control's width.
    if (auto* r = caption->getComponent<fh::UiRect>()) {
        r->anchor = ui::kBottom;
        r->position = {0, size.y * 0.17f};
        r->size = {size.x * 0.92f, size.y * 0.3f};
    }
    if (auto* t = caption->getComponent<fh::Text>()) {
        t->text = icon.word;
        t->fontSize = std::min(size.y * 0.2f, size.x * 0.92f / (0.68f * float(std::string_view(icon.word).size())));
    }
    ui::label(o, "Icon", icon.glyph, ui::kCentre, {0, size.y * 0.12f}, {size.x, size.y * 0.6f}, size.y * 0.48f);
}

void walk(fh::GameObject& o) {
    if (auto* b = o.getComponent<fh::Button>())
        for (const Icon& icon : kIcons)
            if (boundTo(*b, icon.handler)) {
                iconise(*b, icon);
                break;
            }
    for (auto& child : o.children()) walk(*child);
}

}  // namespace

void iconiseControls(fh::GameObject& root) { walk(root); }
