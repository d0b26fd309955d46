/*
 * Switches menu panels and hit comments for two controllers from one set of template bodies,
 * compiled for both panel enums at the bottom. The handlers name enumerators of P and hand them to
 * showPanel, which turns them into positions in Gamepannel. A few also set the time scale back to
 * 1 or reload the scene. Hit comments take their own path: VictoryText shows one and starts
 * HideText, which takes it down later.
 */
#include "frontend/MenuNavigation.h"

#include "platform/Scene.h"
#include "platform/Time.h"

// Called from the controller's own describe, so these names join its operations. The two opInt
// entries carry the comment number; the rest take no argument.
template <class P>
void MenuNavigation<P>::describeNavigation(fh::Describe& d) {
    d.op("Lobby", [this] { Lobby(); });
    d.op("profile", [this] { profile(); });
    d.op("Rank", [this] { Rank(); });
    d.op("dailycoins", [this] { dailycoins(); });
    d.op("comingsoon", [this] { comingsoon(); });
    d.op("shop", [this] { shop(); });
    d.op("BackBtn", [this] { BackBtn(); });
    d.op("SettingMainBB", [this] { SettingMainBB(); });
    d.op("Continue", [this] { Continue(); });
    d.op("ControlBack", [this] { ControlBack(); });
    d.op("ControlBackInGame", [this] { ControlBackInGame(); });
    d.op("tutorial", [this] { tutorial(); });
    d.op("Resume", [this] { Resume(); });
    d.op("RESUMEButton", [this] { RESUMEButton(); });
    d.op("SETTINGInGameBB", [this] { SETTINGInGameBB(); });
    d.op("winlosepanelRematch", [this] { winlosepanelRematch(); });
    d.opInt("VictoryText", [this](int32_t no) { VictoryText(no); });
    d.opInt("HideText", [this](int32_t no) { run(HideText(no)); });
}

// The index is unsigned, so one upper bound check is enough. With a list of 22 entries, Panel::Tie
// (30) changes nothing.
template <class P>
void MenuNavigation<P>::showPanel(P panel, bool shown) {
    if (panelIndex(panel) < Gamepannel.size()) show(Gamepannel[panelIndex(panel)], shown);
}

// Asks for activity in the hierarchy, so a panel under a hidden parent counts as not shown, as
// does an empty reference.
template <class P>
bool MenuNavigation<P>::panelShown(P panel) const {
    if (panelIndex(panel) >= Gamepannel.size()) return false;
    auto* p = Gamepannel[panelIndex(panel)].get();
    return p && p->activeInHierarchy();
}

// ---------------------------------------------------------------- [SECTION] navigation

template <class P>
void MenuNavigation<P>::Lobby() {
    showPanel(P::MainMenu, true);
}

template <class P>
void MenuNavigation<P>::profile() {
    showPanel(P::Profile, true);
    showPanel(P::MainMenu, false);
}

template <class P>
void MenuNavigation<P>::Rank() {
    showPanel(P::RankList, true);
}

template <class P>
void MenuNavigation<P>::dailycoins() {
    showPanel(P::DailyCoins, true);
}

template <class P>
void MenuNavigation<P>::comingsoon() {
    showPanel(P::ComingSoon, true);
}

template <class P>
void MenuNavigation<P>::shop() {
    showPanel(P::Shop, true);
}

template <class P>
void MenuNavigation<P>::BackBtn() {
    showPanel(P::Back, true);
}

template <class P>
void MenuNavigation<P>::SettingMainBB() {
    showPanel(P::MainMenu, true);
    showPanel(P::Settings, false);
}

template <class P>
void MenuNavigation<P>::Continue() {
    showPanel(P::Controls, true);
}

// Tutorial is closed as well because tutorial() opens it without hiding the panel beneath.
template <class P>
void MenuNavigation<P>::ControlBack() {
    showPanel(P::Settings, true);
    showPanel(P::Controls, false);
    showPanel(P::Tutorial, false);
}

template <class P>
void MenuNavigation<P>::ControlBackInGame() {
    showPanel(P::SettingsInGame, true);
    showPanel(P::ControlsInGame, false);
    showPanel(P::Tutorial, false);
}

template <class P>
void MenuNavigation<P>::tutorial() {
    showPanel(P::Tutorial, true);
}

template <class P>
void MenuNavigation<P>::Resume() {
    fh::Time::setTimeScale(1);
    showPanel(P::Tutorial, false);
}

template <class P>
void MenuNavigation<P>::RESUMEButton() {
    fh::Time::setTimeScale(1);
    showPanel(P::Pause, false);
}

template <class P>
void MenuNavigation<P>::SETTINGInGameBB() {
    showPanel(P::Pause, true);
    showPanel(P::SettingsInGame, false);
}

// A fresh copy of the scene, whatever reached the result screen.
template <class P>
void MenuNavigation<P>::winlosepanelRematch() {
    showPanel(P::Win, false);
    showPanel(P::Lose, false);
    fh::SceneManager::load(fh::SceneManager::activeName());
}

// ---------------------------------------------------------------- [SECTION] hit comments

template <class P>
void MenuNavigation<P>::showComment(int32_t no, bool shown) {
    if (no < 0 || static_cast<size_t>(no) >= comments.size()) return;
    if (auto* t = comments[static_cast<size_t>(no)].get()) t->gameObject().setActive(shown);
}

// The range is tested here too, so that a bad number starts no timer.
template <class P>
void MenuNavigation<P>::VictoryText(int32_t no) {
    if (no < 0 || static_cast<size_t>(no) >= comments.size()) return;
    showComment(no, true);
    run(HideText(no));
}

// The number is checked against the list again after the wait, inside showComment.
template <class P>
fh::Sequence MenuNavigation<P>::HideText(int32_t no) {
    co_await fh::wait(3.0f);
    showComment(no, false);
}

// The header declares these two as extern templates, so the bodies must be instantiated here.
// Another panel enum needs a line in both places, a panelIndex overload and the enumerators used
// above.
template class MenuNavigation<Panel>;
template class MenuNavigation<PracticePanel>;
