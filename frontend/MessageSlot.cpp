#include "frontend/MessageSlot.h"

#include <algorithm>

#include "duel/LevelManager.h"
#include "flow/offObjSelf.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

constexpr fh::Vec2 kSlotAt{0, -330};  // below the crosshair, above the controls
constexpr float kFadeIn = 0.1f;      // real seconds
constexpr float kFadeOut = 0.2f;
constexpr float kPlateAlpha = 0.55f;

}  // namespace

void MessageSlot::place(fh::GameObject& object) {
    if (auto* r = object.getComponent<fh::UiRect>()) {
        r->anchor = {0.5f, 0.5f};
        r->position = kSlotAt;
    }
}

void MessageSlot::add(fh::GameObject& object, bool hint) {
    place(object);
    Member m;
    m.object = object.ref();
    m.hint = hint;
    for (auto* img : object.getComponentsInChildren<fh::Image>(true)) m.baseAlpha.push_back(img->color.a);
    for (auto* t : object.getComponentsInChildren<fh::Text>(true)) m.baseAlpha.push_back(t->color.a);
    members_.push_back(std::move(m));
}

const fh::GameObject* MessageSlot::current() const {
    const Member* best = nullptr;
    for (const Member& m : members_)
        if (m.shown && (!best || m.since >= best->since)) best = &m;
    return best ? best->object.get() : nullptr;
}

// Its own text, images and texts, looked up again only when the tree has changed.
void MessageSlot::refreshLists(Member& m, const fh::GameObject& o) {
    const uint64_t tree = o.world().treeVersion();
    if (m.tree == tree) return;
    m.label = o.getComponent<fh::Text>();
    o.getComponentsInChildren(m.images, true);
    o.getComponentsInChildren(m.texts, true);
    m.tree = tree;
}

void MessageSlot::apply(Member& m) {
    auto* o = m.object.get();
    if (!o) return;
    refreshLists(m, *o);
    size_t i = 0;
    for (auto* img : m.images)
        if (i < m.baseAlpha.size()) img->color.a = m.baseAlpha[i++] * m.alpha;
    for (auto* t : m.texts)
        if (i < m.baseAlpha.size()) t->color.a = m.baseAlpha[i++] * m.alpha;
}

void MessageSlot::update() {
    const double now = fh::Time::unscaledTime();
    const float dt = fh::Time::unscaledDeltaTime();
    auto* lm = LevelManager::Instance.get();
    const bool turnOn = !lm || lm->player_Turn;
    const bool turnEnded = turnWasOn_ && !turnOn;
    turnWasOn_ = turnOn;
    // Showing a member changes the tree; with none shown, nothing fades.
    if (!turnEnded && gameObject().world().treeVersion() == quietTree_) return;
    quietTree_ = ~uint64_t(0);

    for (Member& m : members_) {
        auto* o = m.object.get();
        const bool shown = o && o->activeInHierarchy();
        if (o) refreshLists(m, *o);
        const std::string_view text = !o ? std::string_view(m.text) : m.label ? std::string_view(m.label->text) : "";
        if (shown && (!m.shown || text != m.text)) {
            m.since = now;
            m.alpha = 0;
        }
        m.shown = shown;
        if (text != m.text) m.text = text;
        // A hint still up when the turn ends closes itself.
        if (turnEnded && m.hint && shown)
            if (auto* self = o->getComponent<offObjSelf>()) self->DisableSelf();
    }
    const fh::GameObject* seen = current();
    float plateAlpha = 0;
    for (Member& m : members_) {
        if (!m.shown) continue;
        const bool on = m.object.get() == seen && (turnOn || !m.hint);
        m.alpha = on ? std::min(1.0f, m.alpha + dt / kFadeIn) : std::max(0.0f, m.alpha - dt / kFadeOut);
        apply(m);
        if (!m.hint) plateAlpha = std::max(plateAlpha, m.alpha);
    }
    if (auto* p = plate.get()) {
        p->color.a = kPlateAlpha * plateAlpha;
        p->gameObject().setActive(plateAlpha > 0);
    }
    if (!seen && plateAlpha == 0) quietTree_ = gameObject().world().treeVersion();
}
