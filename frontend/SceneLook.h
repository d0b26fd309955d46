// What a scene shows that follows the game's state frame by frame without
// being the game's logic: selection marks, greyed offers, value labels, a
// bar shown with the panels it belongs to. Each entry reads state through
// references and sets only how things look; entries run in order.
//
// An entry belongs to the object it dresses and runs only while that object is
// shown: what it sets is not seen otherwise, and the menus' many entries cost
// nothing during a duel. Which entries are shown is looked up again only when
// the world's tree changes, so a frame where nothing was shown or hidden pays
// for the shown entries alone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class SceneLook : public fh::Component {
    FH_COMPONENT(SceneLook)
public:
    // Runs `look` every frame while `shownWith` is active in the hierarchy,
    // from the frame it shows (an entry that shows or hides objects is given
    // their parent).
    void add(fh::GameObject& shownWith, std::function<void()> look);
    // Runs `look` every frame, shown or not (a look that keeps time of its own).
    void always(std::function<void()> look);
    // Runs `look` at the first frame and at every frame after the tree has
    // changed: for a look that follows only what is shown.
    void onTreeChange(std::function<void()> look);

    void update() override;

private:
    enum class When { Shown, Always, TreeChange };
    struct Entry {
        When when;
        fh::Ref<fh::GameObject> shownWith;
        std::function<void()> run;
    };
    // Rebuilds due_ for the tree as it stands; true when it changed since the last look.
    bool lookAgain();
    std::vector<Entry> entries_;
    std::vector<uint32_t> due_;  // entries to run each frame, as of tree_
    std::vector<bool> ran_;      // entries run this frame
    uint64_t tree_ = ~uint64_t(0);
};
