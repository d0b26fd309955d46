#include "frontend/MessageSlot.h"

#include <algorithm>

#include "duel/LevelManager.h"
#include "duel/Shooting.h"
#include "frontend/ShotFeedback.h"
#include "frontend/offObjSelf.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

constexpr float kFadeIn = 0.1f;  // real seconds
constexpr float kFadeOut = 0.12f;
constexpr float kPlateAlpha = 0.72f;

}  // namespace

void MessageSlot::place(fh::GameObject& object) {
    if (auto* r = object.getComponent<fh::UiRect>()) {
        r->anchor = {0.5f, 0};
        r->position = {0, kBottom + kSize.y / 2};
        r->size = kSize;
    }
}

void MessageSlot::add(fh::GameObject& object, About about) {
    place(object);
    Member m;
    m.object = object.ref();
    m.about = about;
    m.ownPlate = object.getComponent<fh::Image>() != nullptr;
    for (auto* img : object.getComponentsInChildren<fh::Image>(true)) {
        img->raycastTarget = false;  // a message never takes a tap meant for the control beside it
        m.baseAlpha.push_back(img->color.a);
    }
    for (auto* t : object.getComponentsInChildren<fh::Text>(true)) m.baseAlpha.push_back(t->color.a);
    members_.push_back(std::move(m));
}

bool MessageSlot::holds(const fh::GameObject& object) const {
    for (const Member& m : members_)
        if (m.object.get() == &object) return true;
    return false;
}

const fh::GameObject* MessageSlot::current() const {
    const Member* best = nullptr;
    for (const Member& m : members_)
        if (m.shown && !m.over && allowed(m, was_) && (!best || m.since >= best->since)) best = &m;
    return best ? best->object.get() : nullptr;
}

std::vector<const fh::GameObject*> MessageSlot::drawn() const {
    std::vector<const fh::GameObject*> out;
    for (const Member& m : members_)
        if (m.shown && m.alpha > 0)
            if (const auto* o = m.object.get()) out.push_back(o);
    return out;
}

MessageSlot::Play MessageSlot::playNow() {
    Play p;
    // A scene without a duel (and so without a turn controller or shot
    // feedback) is the player's turn throughout.
    auto* lm = LevelManager::Instance.get();
    p.playerTurn = !lm || lm->player_Turn;
    // The opponent shoots from its hand-over until its turn's end has started.
    auto* op = Shooting::instance.get();  // none before the first opponent's turn
    p.opponentShooting = lm && lm->ai_Turn && op && op->once;
    if (auto* f = ShotFeedback::instance.get()) p.shots = f->playerShots();
    if (lm) p.points = lm->Points_Player;
    return p;
}

bool MessageSlot::allowed(const Member& m, const Play& play) const {
    switch (m.about) {
        case About::Hint: return play.playerTurn;
        case About::OpponentTurn: return play.opponentShooting;
        case About::Notice:
        case About::Shot:
        case About::Hit: return true;
    }
    return true;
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
    const Play play = playNow();
    // Showing a member changes the tree; with none shown, nothing fades.
    if (play == quietPlay_ && gameObject().world().treeVersion() == quietTree_) {
        was_ = play;
        return;
    }
    quietTree_ = ~uint64_t(0);
    const bool turnEnded = was_.playerTurn != play.playerTurn || (was_.opponentShooting && !play.opponentShooting);
    const bool shot = play.shots != was_.shots;

    bool hitRose = false;  // a hit's text shown anew this frame
    for (Member& m : members_) {
        auto* o = m.object.get();
        const bool shown = o && o->activeInHierarchy();
        if (o) refreshLists(m, *o);
        const std::string_view text = !o ? std::string_view(m.text) : m.label ? std::string_view(m.label->text) : "";
        // What it speaks of ends: at a turn's end for all but a notice, at the next shot for a shot's text.
        const bool ofShot = m.about == About::Shot || m.about == About::Hit;
        if (m.about != About::Notice && (turnEnded || (shot && ofShot))) m.over = true;
        if (shown && (!m.shown || text != m.text)) {
            m.since = now;
            m.over = false;
            hitRose = hitRose || m.about == About::Hit;
        }
        m.shown = shown;
        if (!shown) m.alpha = 0;  // hidden by the game: nothing of it is drawn
        if (text != m.text) m.text = text;
        // A hint still up when the turn ends closes itself.
        if (turnEnded && m.about == About::Hint && shown)
            if (auto* self = o->getComponent<offObjSelf>()) self->DisableSelf();
    }
    // A hit scored for a comment the game still shows from the last one.
    if (play.points != was_.points && !hitRose && !turnEnded)
        for (Member& m : members_)
            if (m.about == About::Hit && m.shown && m.over) {
                m.over = false;
                m.since = now;
            }
    was_ = play;
    const fh::GameObject* seen = current();
    // The one seen fades in only once every other has faded out.
    bool othersOut = true;
    for (const Member& m : members_)
        if (m.object.get() != seen && m.alpha > 0) othersOut = false;
    float plateAlpha = 0;
    bool fading = false;
    for (Member& m : members_) {
        if (!m.shown) continue;
        const bool on = m.object.get() == seen;
        const float before = m.alpha;
        if (!on) m.alpha = std::max(0.0f, m.alpha - dt / kFadeOut);
        else if (othersOut) m.alpha = std::min(1.0f, m.alpha + dt / kFadeIn);
        fading = fading || m.alpha != before || (on && m.alpha < 1);
        apply(m);
        if (!m.ownPlate) plateAlpha = std::max(plateAlpha, m.alpha);
    }
    if (auto* p = plate.get()) {
        p->color.a = kPlateAlpha * plateAlpha;
        p->gameObject().setActive(plateAlpha > 0);
    }
    if (!seen && !fading && plateAlpha == 0) {
        quietTree_ = gameObject().world().treeVersion();
        quietPlay_ = play;
    }
}
