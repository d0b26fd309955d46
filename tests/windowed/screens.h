// Every screen of the game, one at a time: each scene as it opens, each
// panel of a scene's panel list shown alone over it (a panel that no state of
// the game shows alone still has to read well alone), and the duel as it is
// played: the player's turn with its controls, and the sight. Used by the
// layout checks and by tools/shots, which draws them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/Panels.h"
#include "frontend/inGameUiManager.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "practice/inGameUiManagerPr.h"

namespace screens {

struct Screen {
    std::string name;  // "s1_p16" and the like: scene, then panel
    int scene = 0;
    int panel = -1;  // -1: the scene as it opens
};

// The panel lists of the active scene.
inline std::vector<fh::Ref<fh::GameObject>> panelsOfActiveScene() {
    if (auto* m = inGameUiManager::instance.get()) return m->Gamepannel;
    if (auto* m = inGameUiManagerPr::instance.get()) return m->Gamepannel;
    return {};
}

// A player who has been here before: no first-run notices or cutscene.
inline void returningPlayer() {
    fh::Prefs::setInt("PlayerPoints", 6200);
    fh::Prefs::setInt("Diamond", 15);
    fh::Prefs::setInt("BC", 1);
    fh::Prefs::setInt("welcome", 1);
    fh::Prefs::setInt("privacy", 1);
    fh::Prefs::setInt("FirstGame", 1);
    fh::Prefs::setInt("OnlyFirstTime", 1);
    fh::Prefs::setInt("SettingAvatr", 1);
    fh::Prefs::setInt("palyerfire", 3);
    fh::Prefs::setString("PlayerName", "Zoë");
    fh::Prefs::setString("CountryName", "Canada");
}

// Starts scene `s` afresh and runs `settle` frames.
inline void open(fh::Engine& engine, int s, int settle = 2) {
    engine.startScene(s);
    for (int i = 0; i < settle; ++i) engine.frame();
}

// Shows panel `index` alone (every other panel of the list hidden), then runs two frames.
inline bool showAlone(fh::Engine& engine, size_t index) {
    // The banner goes at the verdict: the result screens show without it.
    if (inGameUiManager::instance.get() &&
        (index == panelIndex(Panel::Win) || index == panelIndex(Panel::Lose) || index == panelIndex(Panel::Tie)))
        fh::AdService::get().hideBanner();
    auto panels = panelsOfActiveScene();
    // A panel the scene leaves empty (an unused number) is no screen.
    if (index >= panels.size() || !panels[index].get() || panels[index]->children().empty()) return false;
    for (size_t i = 0; i < panels.size(); ++i)
        if (auto* p = panels[i].get()) p->setActive(i == index);
    // Two frames: what follows the state each frame has caught up.
    engine.frame();
    engine.frame();
    return true;
}

// Clicks the shown control bound to `handler`; false when there is none.
inline bool click(const char* handler) {
    fh::Button* b = fh::findButtonFor(handler);
    if (b) b->click();
    return b != nullptr;
}

// Runs `seconds` of game time in few frames (the set-up chain's waits are
// long), then a frame at the normal pace; a full-screen ad that comes up is
// watched to its end.
inline void fastForward(fh::Engine& engine, float seconds) {
    constexpr float kPace = 20;
    fh::Time::setTimeScale(kPace);
    for (int i = 0; i < int(seconds * 60 / kPace) + 1; ++i) engine.frame();
    fh::Time::setTimeScale(1);
    if (!engine.ads().showing().empty()) engine.ads().finishShowing(true);
    engine.frame();
}

// From the main menu to the player's first turn against the easy opponent
// (the controls up, the view in third person); with `sight`, through the sight.
inline bool toDuel(fh::Engine& engine, bool sight) {
    open(engine, 1);
    if (!click("inGameUiManager.MultiClick") || !click("inGameUiManager.play")) return false;
    engine.frame();
    if (!click("Betscenario.firstBet") || !click("Betscenario.Betplay")) return false;
    fastForward(engine, 15);
    if (!click("inGameUiManager.Easy")) return false;
    engine.frame();
    engine.frame();
    if (sight && !click("UiManager_GamePlay.AimButton")) return false;
    fastForward(engine, 1);
    return true;
}

// Calls `visit` on every screen: each scene as it opens, then each of its
// panels alone, then the duel. The scene is open and the screen shown when
// `visit` runs.
inline void walk(fh::Engine& engine, const std::function<void(const Screen&)>& visit) {
    for (int s = 0; s <= 3; ++s) {
        open(engine, s);
        visit(Screen{"s" + std::to_string(s), s, -1});
        const size_t n = panelsOfActiveScene().size();
        for (size_t i = 0; i < n; ++i) {
            open(engine, s);
            if (showAlone(engine, i)) visit(Screen{"s" + std::to_string(s) + "_p" + std::to_string(i), s, int(i)});
        }
    }
    if (toDuel(engine, false)) visit(Screen{"s1_duel", 1, -1});
    if (toDuel(engine, true)) visit(Screen{"s1_sight", 1, -1});
}

}  // namespace screens
