/*
 * Closes a duel. EndGame has the opponent's gun play its closing view, while FinsihGame, run as a
 * sequence, waits, compares the two stored scores, pays a won stake and raises the verdict. The
 * scores must have been zeroed by start, and the stake handed to staked, before that comparison.
 */
#include "duel/GameManager.h"

#include <string>

#include "duel/DuelEvents.h"
#include "duel/LevelManager.h"
#include "duel/Shooting.h"
#include "economy/StoredKeys.h"
#include "economy/Wallet.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "services/AdsHandler.h"

fh::Live<GameManager> GameManager::instance;
FH_LIVE(GameManager, instance)

void GameManager::describe(fh::Describe& d) {
    d.field("DestroyedObj", DestroyedObj);
    // The flag lives in LevelManager: without a live one it reads false and writes are dropped.
    d.field("Playerfire", LevelManager::forwarded(&LevelManager::Playerfire));
    d.field("Ai_TpsCam", Ai_TpsCam);
    d.field("thingstooff", thingstooff);
    d.field("onlyoneTime", onlyoneTime);

    d.op("EndGame", [this] { EndGame(); });
    d.op("FinsihGame", [this] { run(FinsihGame()); });
    d.op("Childfound", [this] { Childfound(); });
    d.op("okbutton", [this] { okbutton(); });
}

void GameManager::awake() {
    fh::claimLive(instance, *this, fh::LiveClaim::FirstStays);
}

void GameManager::start() {
    // A second manager stops here, so it cannot zero the scores of a duel under way.
    if (instance.get() != this) return;
    fh::Time::setTargetFrameRate(60);
    onlyoneTime = true;
    fh::Prefs::setInt(keys::Playerscore, 0);
    fh::Prefs::setInt(keys::AIscore, 0);
}

void GameManager::onAppQuit() { fh::Prefs::flush(); }

void GameManager::EndGame() {
    if (fh::Prefs::getInt(keys::TpsErr) != 0) return;
    fh::Prefs::setInt(keys::TpsErr, 1);
    // An opponent that has ended its turn already has its verdict coming (and
    // there is none before the first opponent's turn).
    if (auto* opponent = Shooting::instance.get(); opponent && opponent->once) opponent->run(opponent->TPSView());
}

fh::Sequence GameManager::FinsihGame() {
    // One verdict per duel: a second one would put a result screen over
    // whatever the player has gone on to.
    if (verdictStarted) co_return;
    // Set before the first wait, so a second call during those 3 seconds already returns above.
    verdictStarted = true;
    if (auto* ads = needs(AdsHandler::AdsInstance); ads && ads->AdsInitialized) ads->HideBannerAd();
    co_await fh::wait(3.0f);

    for (auto& thing : thingstooff) show(thing, false);
    // Read after the wait, so points scored during it still count.
    const int32_t P = fh::Prefs::getInt(keys::Playerscore);
    const int32_t A = fh::Prefs::getInt(keys::AIscore);

    if (A < P) {
        fh::Log::info("Win" + std::to_string(Wallet::coins()));
        if (onlyoneTime) {
            fh::Log::info(std::to_string(stake_));
            Wallet::payWin(stake_);
            onlyoneTime = false;
        }
        show(Ai_TpsCam, false);
        fh::Time::setTimeScale(1);
        co_await fh::wait(2.0f);

        // A win is announced 5 s after the call (3 + 2), a loss or tie after 3 s, since their 4 s
        // wait follows the raise.
        DuelEvents::verdict.raise(Verdict::Win);
    } else if (P < A) {
        fh::Log::info("Loose");
        DuelEvents::verdict.raise(Verdict::Loss);
        show(Ai_TpsCam, false);
        fh::Time::setTimeScale(1);
        co_await fh::wait(4.0f);
    } else {
        // Equal scores end here, 0 to 0 included.
        fh::Log::info("Tie");
        DuelEvents::verdict.raise(Verdict::Tie);
        show(Ai_TpsCam, false);
        fh::Time::setTimeScale(1);
        co_await fh::wait(4.0f);
    }
}

void GameManager::Childfound() {
    auto* broken = DestroyedObj.get();
    if (!broken) return;
    auto* first = broken->child(0);
    if (!first) return;
    // Placed before it is activated, so it appears in position: a holder at (1, 0, 2) puts it at
    // (1, 0.12, 1.9).
    first->transform().setPosition(broken->transform().position() + fh::Vec3{0, 0.12f, -0.1f});
    first->setActive(true);
}

void GameManager::okbutton() { DuelEvents::welcomeConfirmed.raise(); }

// A later call replaces the stake, it does not add to it.
void GameManager::staked(int32_t stake) { stake_ = stake; }
