// The missions panel: progress of the watermelon and matches missions, each
// claim adding 500 to "Gold".
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class missionHandler : public fh::Component {
    FH_COMPONENT(missionHandler)
public:
    fh::Ref<fh::Text> pluspointsText;
    fh::Ref<fh::Text> Play5MatchesText;
    fh::Ref<fh::GameObject> pluspointsClaim;
    fh::Ref<fh::GameObject> pluspointsClaimed;
    fh::Ref<fh::GameObject> Play5MatchesClaim;
    fh::Ref<fh::GameObject> Play5MatchesClaimed;

    void describe(fh::Describe& d) override;
    void update() override;

    // Claim handlers.
    void ClaimedWaterMelonAchivement();
    void Claimed5MatchsAchivement();
};
