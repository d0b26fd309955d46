// What the main scene's menu controller (inGameUiManager, panels by Panel)
// and the practice scene's (inGameUiManagerPr, by PracticePanel) share: the
// panel list and the handlers that show and hide the same panels in the same
// order in both (the two lists give those panels the same numbers), and the
// hit comments.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/Panels.h"
#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

template <class P>
class MenuNavigation : public fh::Component {
public:
    std::vector<fh::Ref<fh::GameObject>> Gamepannel;  // by P
    std::vector<fh::Ref<fh::Text>> comments;          // 0 watermelon, 1 chalk, 2 fire stick

    // Show or hide one entry of Gamepannel; a list too short for it is a
    // wiring fault and does nothing.
    void showPanel(P panel, bool shown);
    bool panelShown(P panel) const;

    // Navigation handlers.
    void Lobby();
    void profile();
    void Rank();
    void dailycoins();
    void comingsoon();
    void shop();
    void BackBtn();
    void SettingMainBB();
    void Continue();
    void ControlBack();
    void ControlBackInGame();
    void tutorial();
    void Resume();
    void RESUMEButton();
    void SETTINGInGameBB();
    void winlosepanelRematch();

    // A hit comment for three seconds; a number outside the list shows nothing.
    void VictoryText(int32_t no);
    fh::Sequence HideText(int32_t no);

protected:
    // The handlers above, as the controller's operations.
    void describeNavigation(fh::Describe& d);

private:
    void showComment(int32_t no, bool shown);
};

extern template class MenuNavigation<Panel>;
extern template class MenuNavigation<PracticePanel>;
