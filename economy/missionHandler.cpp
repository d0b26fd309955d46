/*
 * Polls two stored counters every frame and sets the mission buttons from them, while the claim
 * handlers add mission points to a stored total. No counter is cached, so a change made elsewhere
 * shows at the next update.
 */
#include "economy/missionHandler.h"

#include <string>

#include "economy/Prices.h"
#include "economy/StoredKeys.h"
#include "platform/Prefs.h"

namespace {

void setInteractable(const fh::Ref<fh::GameObject>& obj, bool on) {
    // An unset reference or an object without a Button is passed over silently.
    if (auto* o = obj.get())
        if (auto* b = o->getComponent<fh::Button>()) b->interactable = on;
}

}  // namespace

void missionHandler::describe(fh::Describe& d) {
    d.field("pluspointsText", pluspointsText);
    d.field("Play5MatchesText", Play5MatchesText);
    d.field("pluspointsClaim", pluspointsClaim);
    d.field("pluspointsClaimed", pluspointsClaimed);
    d.field("Play5MatchesClaim", Play5MatchesClaim);
    d.field("Play5MatchesClaimed", Play5MatchesClaimed);
    d.op("ClaimedWaterMelonAchivement", [this] { ClaimedWaterMelonAchivement(); });
    d.op("Claimed5MatchsAchivement", [this] { Claimed5MatchsAchivement(); });
}

void missionHandler::update() {
    const int32_t melons = fh::Prefs::getInt(keys::palyerfire);
    const std::string count = std::to_string(melons);
    if (auto* t = pluspointsText.get()) t->text = count;
    if (auto* t = Play5MatchesText.get()) t->text = count;
    show(pluspointsClaim, true);
    // Strictly more than 3, so the button goes live at the fourth watermelon.
    setInteractable(pluspointsClaim, melons > 3);
    // This mission follows the level counter, not the watermelons: at 3 the claim object is shown
    // greyed out, at 4 the other branch runs.
    if (fh::Prefs::getInt(keys::currentLevel) > 3) {
        show(Play5MatchesClaimed, true);
        setInteractable(Play5MatchesClaimed, true);
    } else {
        show(Play5MatchesClaim, true);
        setInteractable(Play5MatchesClaim, false);
    }
}

void missionHandler::ClaimedWaterMelonAchivement() {
    // Both missions add to the same sum, so one claim of each from 0 leaves 1000.
    fh::Prefs::addInt(keys::Gold, prices::kMissionPoints);
    show(pluspointsClaim, false);
    show(pluspointsClaimed, true);
}

void missionHandler::Claimed5MatchsAchivement() {
    fh::Prefs::addInt(keys::Gold, prices::kMissionPoints);
    show(Play5MatchesClaim, false);
    show(Play5MatchesClaimed, true);
}
