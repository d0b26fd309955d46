// One place on the screen for the short texts of a turn: bonus messages, hit
// comments, the tutorial hints and the time-out notice. They all stand in the
// same slot; the newest one shown is the one seen, and the one it replaces
// fades out, so two texts never draw over each other. Which of them is shown
// stays the game's business: the slot only fades what it draws.
//
// No hint outlives the player's turn: when the turn ends, a hint still up
// closes itself (its offObjSelf) and hints stay faded out until a new turn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class MessageSlot : public fh::Component {
    FH_COMPONENT(MessageSlot)
public:
    // Moves `object` into the slot and starts watching it; a hint is faded out
    // outside the player's turn.
    void add(fh::GameObject& object, bool hint);
    // Moves `object` to the slot's place without watching it (the plate).
    static void place(fh::GameObject& object);

    // The member seen now (nullptr when none is shown).
    const fh::GameObject* current() const;
    // A dark plate behind the slot's plain texts (hints bring their own panel).
    fh::Ref<fh::Image> plate;
    void update() override;

private:
    struct Member {
        fh::Ref<fh::GameObject> object;
        bool hint = false;
        bool shown = false;
        std::string text;  // a message rewritten while shown counts as new
        double since = -1;
        float alpha = 0;
        std::vector<float> baseAlpha;  // of its images and texts, as built
        const fh::Text* label = nullptr;  // its own text, images and texts as of `tree`
        std::vector<fh::Image*> images;
        std::vector<fh::Text*> texts;
        uint64_t tree = ~uint64_t(0);
    };
    static void refreshLists(Member& m, const fh::GameObject& o);
    void apply(Member& m);
    std::vector<Member> members_;
    bool turnWasOn_ = true;
    // The tree as of an update that left nothing shown and nothing fading:
    // while it stands and the turn goes on, there is nothing to do.
    uint64_t quietTree_ = ~uint64_t(0);
};
