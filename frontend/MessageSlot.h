// One place on the screen for the short texts of play: bonus messages, hit
// comments, the tutorial hints, the time-out notice and whose turn it is.
// They queue for the one slot: the newest one shown is the one seen, and it
// fades in only once the one before has faded out, so two texts never draw
// together. The slot lies in the band between the two corners' controls and
// above the ad banner at every aspect, and its texts never take a tap.
//
// A text is cleared (faded out, though the game may still show it) when what
// it speaks of is over: a hit comment or a bonus at the player's next shot or
// at the end of the turn (a comment the game still shows comes back with the
// next hit it is shown for), a hint at the end of the player's turn (it closes
// itself there, its offObjSelf), the opponent's name once its rounds are
// spent. Which of them the game shows stays the game's business: the slot
// only fades what it draws. Its plate shows only behind a text being shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class MessageSlot : public fh::Component {
    FH_COMPONENT(MessageSlot)
public:
    // What a text speaks of, and so when it is over.
    enum class About {
        Notice,        // nothing that ends: up while the game shows it (the time-out)
        Shot,          // the player's latest shot: over at the next one or when a turn ends
        Hit,           // as Shot; a hit scored while the game still shows it shows it again
        Hint,          // the player's turn: seen only in it, closed when it ends
        OpponentTurn,  // the opponent's turn: over when its rounds are spent
    };
    // The slot's box, in reference pixels above the bottom centre of the canvas.
    static constexpr fh::Vec2 kSize{860, 150};
    static constexpr float kBottom = 140;

    // Moves `object` into the slot and starts watching it.
    void add(fh::GameObject& object, About about);
    // Moves `object` to the slot's place and size without watching it (the plate).
    static void place(fh::GameObject& object);

    // Whether `object` is one of the slot's texts (which stand on its plate).
    bool holds(const fh::GameObject& object) const;
    // The member seen now, fading in or shown (nullptr when none is).
    const fh::GameObject* current() const;
    // The members drawn now (shown and not faded out): one at most.
    std::vector<const fh::GameObject*> drawn() const;
    // A dark plate behind the slot's plain texts (hints bring their own panel).
    fh::Ref<fh::Image> plate;
    void update() override;

private:
    struct Member {
        fh::Ref<fh::GameObject> object;
        About about = About::Notice;
        bool ownPlate = false;  // an image of its own behind its text
        bool shown = false;
        bool over = false;      // what it speaks of is over: faded until shown anew
        std::string text;       // a message rewritten while shown counts as new
        double since = -1;
        float alpha = 0;
        std::vector<float> baseAlpha;  // of its images and texts, as built
        const fh::Text* label = nullptr;  // its own text, images and texts as of `tree`
        std::vector<fh::Image*> images;
        std::vector<fh::Text*> texts;
        uint64_t tree = ~uint64_t(0);
    };
    // What the members' ends are read from, frame by frame.
    struct Play {
        bool playerTurn = true;
        bool opponentShooting = false;
        uint64_t shots = 0;
        int64_t points = 0;  // the player's
        bool operator==(const Play&) const = default;
    };
    static Play playNow();
    static void refreshLists(Member& m, const fh::GameObject& o);
    void apply(Member& m);
    bool allowed(const Member& m, const Play& play) const;
    std::vector<Member> members_;
    Play was_;
    // The tree and play as of an update that left nothing shown and nothing
    // fading: while they stand, there is nothing to do.
    uint64_t quietTree_ = ~uint64_t(0);
    Play quietPlay_;
};
