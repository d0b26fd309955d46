/*
 * Takes a bet in three separate presses that share the Bet field. A door handler stores its stake
 * in Bet, onclick opens the matching door, and Betplay takes the coins and moves the menu on to
 * matching. Both later steps look the stake up with doorFor and check the balance for themselves,
 * so neither relies on the other having run.
 */
#include "frontend/Betscenario.h"

#include <string>

#include "duel/GameManager.h"
#include "economy/Prices.h"
#include "economy/Wallet.h"
#include "frontend/OneShotMusic.h"
#include "frontend/inGameUiManager.h"
#include "platform/Registry.h"
#include "services/AdsHandler.h"

fh::Live<Betscenario> Betscenario::bs;
FH_LIVE(Betscenario, bs)

namespace {

void setText(const fh::Ref<fh::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->text = text;
}

constexpr const char* kOpening[] = {"Opening1", "Opening2", "Opening3"};

// By door, left to right (its stake is prices::kDoorStakes[index]).
struct Door {
    // Also the position in the animator list, doorsRemianing and particles, so the scene must fill
    // all of them in the same door order.
    size_t index;             // door, effect and "Opening" parameter
    size_t closed[2];         // parameters set false, in this order
    size_t hidden[2];         // doors hidden, in this order
};

constexpr Door kDoors[] = {
    {0, {1, 2}, {1, 2}},
    {1, {0, 2}, {0, 2}},
    {2, {1, 0}, {1, 0}},
};

// Finds the door by its stake, which works only while the three stakes differ. Any other amount,
// such as the 0 set by start, gives null, and callers take that as no door chosen.
const Door* doorFor(int32_t bet) {
    for (auto& d : kDoors)
        if (prices::kDoorStakes[d.index] == bet) return &d;
    return nullptr;
}

}  // namespace

void Betscenario::describe(fh::Describe& d) {
    d.field("CoinsBet", CoinsBet);
    d.field("winlosecoins", winlosecoins);
    d.field("losecoins", losecoins);
    d.field("lessCoins", lessCoins);
    d.field("Bet", Bet);
    d.field("anim", anim);
    d.field("anim2", anim2);
    d.field("anim3", anim3);
    d.field("doorsRemianing", doorsRemianing);
    d.field("particles", particles);
    d.field("LOOBY", LOOBY);
    d.field("canvas", canvas);
    d.field("oneshot", oneshot);
    d.op("firstBet", [this] { firstBet(); });
    d.op("SecondBet", [this] { SecondBet(); });
    d.op("ThirdBet", [this] { ThirdBet(); });
    d.op("onclick", [this] { onclick(); });
    d.op("Betplay", [this] { Betplay(); });
}

void Betscenario::start() {
    fh::claimLive(bs, *this, fh::LiveClaim::LastWins);
    // Clears any value the scene gave the field, so nothing can be opened or staked before a door
    // is picked.
    Bet = 0;
    if (auto* ads = needs(AdsHandler::AdsInstance); ads && ads->AdsInitialized) ads->ShowBannerAd();
}

void Betscenario::firstBet() { Bet = prices::kDoorStakes[0]; }
void Betscenario::SecondBet() { Bet = prices::kDoorStakes[1]; }
void Betscenario::ThirdBet() { Bet = prices::kDoorStakes[2]; }

void Betscenario::onclick() {
    const Door* door = doorFor(Bet);
    if (!door) return;
    // Checked before anything moves: a refused door leaves the animations, the effects and the
    // LOOBY button as they were.
    if (!Wallet::covers(Bet)) {
        show(lessCoins, true);
        return;
    }
    fh::Animator* anims[] = {anim.get(), anim2.get(), anim3.get()};
    if (auto* a = anims[door->index]) a->setBool(kOpening[door->index], true);
    // For the 1000 door, index 1, Opening2 has just been set true; Opening1 and Opening3 are set
    // false here, and doors 0 and 2 are hidden further down.
    for (size_t c : door->closed)
        if (auto* a = anims[c]) a->setBool(kOpening[c], false);
    if (auto* c = wired(canvas, "canvas")) c->renderMode = fh::Canvas::RenderMode::CameraSpace;
    if (door->index < particles.size()) show(particles[door->index], true);
    if (auto* m = wired(oneshot, "oneshot")) m->Thundersound();
    if (door->index < doorsRemianing.size())
        if (auto* o = doorsRemianing[door->index].get())
            if (auto* a = o->getComponent<fh::Animator>()) a->enabled = true;
    for (size_t h : door->hidden)
        if (h < doorsRemianing.size()) show(doorsRemianing[h], false);
    if (auto* b = wired(LOOBY, "LOOBY")) b->interactable = false;
}

void Betscenario::Betplay() {
    auto* menu = needs(inGameUiManager::instance);
    if (auto* ads = needs(AdsHandler::AdsInstance); ads && ads->AdsInitialized) ads->ShowInterstitialAd();
    if (!doorFor(Bet)) return;
    // Clears the notice left by an earlier refusal, so it stays up only if the check below fails
    // again.
    show(lessCoins, false);
    // Opening a door takes no coins, so the balance is checked again at the moment the stake is
    // really due.
    if (!Wallet::covers(Bet)) {
        show(lessCoins, true);
        return;
    }
    const std::string stake = std::to_string(Bet);
    setText(CoinsBet, stake);
    setText(winlosecoins, stake);
    setText(losecoins, stake);
    Wallet::stake(Bet);
    // Gets the same amount the wallet has just taken, so the match end works from the stake really
    // paid.
    if (auto* gm = needs(GameManager::instance)) gm->staked(Bet);
    if (menu) {
        menu->showPanel(Panel::Matching, true);
        menu->matchingFinished = true;
        menu->MAtchMakingLobby();
        menu->showPanel(Panel::Bet, false);
        menu->showPanel(Panel::MainMenu, false);
    }
}
