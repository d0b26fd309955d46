// [SECTION] the game and the driver
// [SECTION] the ledger
// [SECTION] between duels
// [SECTION] one duel
#include "app/Bot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>

#include "app/Driver.h"
#include "app/DuelWatch.h"
#include "economy/Prices.h"
#include "economy/Wallet.h"
#include "economy/StoredKeys.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

constexpr int kMainScene = 1, kPracticeScene = 2;

// The controls of the price table's doors and exchanges, left to right; what
// they cost and pay is the wallet's price table.
struct Door {
    const char* handler;
    int stake;
};
constexpr Door kDoors[] = {{"Betscenario.firstBet", prices::kDoorStakes[0]},
                           {"Betscenario.SecondBet", prices::kDoorStakes[1]},
                           {"Betscenario.ThirdBet", prices::kDoorStakes[2]}};
static_assert(std::size(kDoors) == prices::kDoorCount);
struct Exchange {
    const char* handler;
    int gems, coins;
};
constexpr Exchange kExchanges[] = {{"Shop.buycoin1", prices::kExchanges[0].gems, prices::kExchanges[0].coins},
                                   {"Shop.buycoin2", prices::kExchanges[1].gems, prices::kExchanges[1].coins},
                                   {"Shop.buycoin3", prices::kExchanges[2].gems, prices::kExchanges[2].coins}};
static_assert(std::size(kExchanges) == prices::kExchangeCount);
const char* const kDifficulties[] = {"inGameUiManager.Easy", "inGameUiManager.Normal", "inGameUiManager.Hard"};
const char* const kKinds[] = {"Watermelon", "Chalk", "FireStick"};

// The store's balances saturate at the 32-bit limits.
int64_t saturate(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

const char* verdictName(int v) { return v == 1 ? "a win" : v == 2 ? "a loss" : "a tie"; }

}  // namespace

// [SECTION] the game and the driver

Bot::Bot(fh::EngineConfig config, std::ostream& out, std::optional<std::string> recordFolder)
    : config_(std::move(config)), out_(out), recordFolder_(std::move(recordFolder)), draw_(config_.seed * 2654435761u + 1) {
    boot();
}

Bot::~Bot() {
    endRecord();
    driver_.reset();
    engine_.reset();
}

void Bot::boot() {
    // One engine at a time: the old game is gone before the new one starts.
    endRecord();
    driver_.reset();
    engine_.reset();
    config_.seed += 7919;  // a restarted game draws afresh
    engine_ = std::make_unique<fh::Engine>(config_);
    if (recordFolder_ && duel_ > 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/duel-%04d.fhr", duel_);
        record_ = std::make_unique<RunRecord>(*engine_, kMainScene, *recordFolder_ + name);
    }
    // The main scene, as a player who skipped the launch screen.
    engine_->startScene(kMainScene);
    driver_ = std::make_unique<Driver>(*engine_, game_);
}

void Bot::endRecord() {
    if (!record_) return;
    std::string why;
    if (!record_->write(why)) {
        out_ << "bot: duel " << duel_ << " not recorded: " << why << "\n";
        ++broken_;
    }
    record_.reset();
}

// The bot's own choices come from its own sequence, so they never move the game's draws.
uint32_t Bot::next() {
    draw_ = draw_ * 1664525u + 1013904223u;
    return draw_ >> 8;
}

bool Bot::run(const std::string& line) {
    const int before = driver_->errors();
    driver_->runLine(line);
    return driver_->errors() == before;
}

// A full-screen ad may come up after any control; the player watches or skips it.
void Bot::endAd() {
    if (!engine_->ads().showing().empty()) run(chance(50) ? "adwatch" : "adskip");
}

bool Bot::click(const std::string& handler) {
    const bool done = run("click " + handler);
    endAd();
    return done;
}

std::string Bot::query(const std::string& line) {
    game_.str("");
    driver_->runLine(line);
    std::string answer = game_.str();
    game_.str("");
    return answer;
}

bool Bot::panelShown(Panel panel) {
    const std::string n = std::to_string(panelIndex(panel));
    return query("panel " + n).find("panel " + n + " shown") != std::string::npos;
}

int Bot::scene() { return engine_->world().activeSceneIndex(); }

// Runs frames until `done` holds; false after `seconds` of real time without.
bool Bot::runUntil(double seconds, const std::function<bool()>& done) {
    const double end = fh::Time::unscaledTime() + seconds;
    while (!driver_->quit()) {
        if (done()) return true;
        if (fh::Time::unscaledTime() >= end) return false;
        run("frames 1");
        endAd();
    }
    return false;
}

// [SECTION] the ledger

void Bot::syncLedger() {
    expected_.coins = fh::Prefs::getInt(keys::PlayerPoints);
    expected_.gems = fh::Prefs::getInt(keys::Diamond);
    expected_.gold = fh::Prefs::getInt(keys::Gold);
}

bool Bot::checkLedger(const std::string& when) {
    const int64_t coins = fh::Prefs::getInt(keys::PlayerPoints), gems = fh::Prefs::getInt(keys::Diamond),
                  gold = fh::Prefs::getInt(keys::Gold);
    std::string wrong;
    auto compare = [&](const char* what, int64_t actual, int64_t expected) {
        if (actual != expected)
            wrong += std::string(wrong.empty() ? "" : ", ") + what + " " + std::to_string(actual) + " (expected " +
                     std::to_string(expected) + ")";
    };
    compare("coins", coins, expected_.coins);
    compare("gems", gems, expected_.gems);
    compare("gold", gold, expected_.gold);
    if (wrong.empty()) return true;
    problem_ += (problem_.empty() ? "" : "; ") + when + ": " + wrong;
    syncLedger();  // one fault is reported once
    return false;
}

// [SECTION] between duels

// The main menu or the bet panel of the main scene, with the first-run notices closed.
bool Bot::toMainMenu() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (driver_->quit()) boot();
        if (scene() != kMainScene && !runUntil(20, [&] { return scene() == kMainScene; })) return false;
        run("frames 1");
        if (panelShown(Panel::Welcome)) click("GameManager.okbutton");
        if (panelShown(Panel::Privacy)) click("inGameUiManager.privacybutton");
        // Practice chosen after a finished match reopens the scene in practice.
        if (panelShown(Panel::PracticePlay)) leavePractice();
        if (runUntil(2, [&] { return panelShown(Panel::MainMenu) || panelShown(Panel::Bet); })) return true;
        // No menu left on screen (the shop opened from the bet panel of a
        // rematch closes onto nothing): the player restarts the game.
        boot();
    }
    return false;
}

void Bot::leavePractice() {
    click("inGameUiManager.PractisePause");
    click(chance(50) ? "inGameUiManager.MainMenuPractise" : "inGameUiManager.RESTARTButtonPractise");
    click("inGameUiManager.REQUITButtonYesPractise");
    run("frames 2");
}

void Bot::sideTrip() {
    switch (next() % 10) {
        case 0: case 1: case 2: shop(false); break;
        case 3: case 4: dailyAndMissions(); break;
        case 5: case 6: practiceOnTheRange(); break;
        case 7: practiceScene(); break;
        case 8: restart(false); break;
        default: if (chance(30)) restart(true); break;
    }
}

void Bot::shop(bool forCoins) {
    if (panelShown(Panel::MainMenu) && click("inGameUiManager.shop")) exchange(forCoins);
}

void Bot::exchange(bool forCoins) {
    for (int i = 0, n = forCoins ? 1 : 1 + int(next() % 3); i < n; ++i) {
        const Exchange* pick = &kExchanges[next() % 3];
        // Short of coins the player takes the biggest exchange the gems cover.
        if (forCoins)
            for (pick = &kExchanges[2]; pick != kExchanges && expected_.gems < pick->gems;) --pick;
        const Exchange& e = *pick;
        // One the gems cannot cover changes nothing.
        const bool covered = expected_.gems >= e.gems;
        if (!click(e.handler)) problem_ += "the shop's " + std::string(e.handler) + " control is missing; ";
        if (covered) {
            expected_.coins = saturate(expected_.coins + e.coins);
            expected_.gems -= e.gems;
        }
        checkLedger(std::string(covered ? "an exchange of " : "an exchange the gems cannot cover, of ") +
                    std::to_string(e.gems) + " gems");
    }
    click("inGameUiManager.closeShop");
}

void Bot::dailyAndMissions() {
    if (!panelShown(Panel::MainMenu) || !click("inGameUiManager.dailycoins")) return;
    // Now and then the player leaves the game on the menu until the reward is due.
    if (chance(20)) {
        runUntil(320, [&] { return query("get rewardTimer.Claimreward").find("= interactable") != std::string::npos; });
    }
    if (click("rewardTimer.Claimedreward")) expected_.coins = saturate(expected_.coins + prices::kDailyReward);
    checkLedger("the daily reward");
    if (click("missionHandler.ClaimedWaterMelonAchivement")) expected_.gold = saturate(expected_.gold + prices::kMissionPoints);
    checkLedger("the watermelon mission");
    click("inGameUiManager.closeDailycoins");
}

void Bot::practiceOnTheRange() {
    if (!panelShown(Panel::MainMenu)) return;
    click("inGameUiManager.PraticeClick");
    click("inGameUiManager.play");
    // After a finished match, practice starts in a fresh copy of the scene.
    if (!runUntil(2, [&] { return panelShown(Panel::PracticePlay); })) return;
    run("frames 30");
    click("UiManager_GamePlay.AimButton");
    for (int i = 0, n = 2 + int(next() % 5); i < n; ++i) shoot("practiseweapon");
    leavePractice();
    checkLedger("practice on the range");
}

void Bot::practiceScene() {
    if (!panelShown(Panel::MainMenu) || !click("inGameUiManager.PractiseScene")) return;
    if (!runUntil(30, [&] { return scene() == kPracticeScene; })) {
        problem_ += "the practice scene did not load; ";
        return;
    }
    run("frames 2");
    click("inGameUiManagerPr.MAtchMakingLobby");
    if (runUntil(20, [&] { return panelShown(Panel::Difficulty); })) {
        click(std::string("inGameUiManagerPr.") + (chance(50) ? "Easy" : chance(50) ? "Normal" : "Hard"));
        click("UiManager_GamePlay.AimButton");
        for (int i = 0, n = 1 + int(next() % 4); i < n; ++i) shoot("weaponSystem1");
        click("inGameUiManagerPr.PauseButtonpractice");
    }
    click("inGameUiManagerPr.PracticeMenu");
    if (!runUntil(30, [&] { return scene() == kMainScene; })) problem_ += "no way back from the practice scene; ";
    checkLedger("the practice scene");
}

// Quits the game through the menu (or logs out, erasing everything) and starts it again.
void Bot::restart(bool logout) {
    if (!panelShown(Panel::MainMenu) || !click("inGameUiManager.BackBtn")) return;
    if (!click(logout ? "inGameUiManager.logoutGame" : "inGameUiManager.QuitGame")) return;
    run("frames 1");
    if (!driver_->quit()) {
        problem_ += std::string(logout ? "log-out" : "quit") + " did not end the game; ";
        return;
    }
    boot();
    if (!toMainMenu()) return;
    // A new player's grant after a log-out; otherwise the store kept everything.
    if (logout) expected_ = Ledger{prices::kStartingCoins, prices::kStartingGems, 0};
    checkLedger(logout ? "the first run after a log-out" : "a restart");
}

// [SECTION] one duel

bool Bot::broke(int number, const std::string& what) {
    out_ << "bot: duel " << number << " broken: " << what << "\n";
    return false;
}

bool Bot::placeBet(int& stake) {
    // The coin balance's plus control opens the shop from the bet panel.
    if (panelShown(Panel::Bet) && chance(10) && click("inGameUiManager.plusCoins")) {
        exchange(false);
        if (!toMainMenu()) return false;
    }
    if (!panelShown(Panel::Bet)) {
        click("inGameUiManager.MultiClick");
        click("inGameUiManager.play");
        // After a finished match the next duel is set up in a fresh copy of the scene.
        if (!runUntil(6, [&] { return panelShown(Panel::Bet); })) return false;
        toMainMenu();
    }
    run("frames 1");
    const Door* door = &kDoors[next() % 3];
    if (expected_.coins < door->stake) {
        // The door and the bet button show the notice and take nothing.
        click(door->handler);
        click("Betscenario.Betplay");
        checkLedger("a door the balance cannot cover (" + std::to_string(door->stake) + ")");
        while (door != kDoors && expected_.coins < door->stake) --door;
    }
    stake = door->stake;
    if (!click(door->handler) || !click("Betscenario.Betplay")) return false;
    expected_.coins -= stake;
    checkLedger("the bet of " + std::to_string(stake));
    return panelShown(Panel::Matching);
}

bool Bot::pauseAWhile() {
    if (!click("inGameUiManager.PauseButton")) return false;
    run("frames " + std::to_string(10 + next() % 120));  // the game stands still meanwhile
    if (chance(30)) {
        click("inGameUiManager.SETTINGInGame");
        run("frames " + std::to_string(5 + next() % 60));
        click("inGameUiManager.SETTINGInGameBB");
    }
    if (chance(12)) {
        // The leave confirmation: staying, or leaving the duel (a scene reload; the stake is lost).
        click(chance(50) ? "inGameUiManager.MainMenu" : "inGameUiManager.RESTARTButton");
        if (chance(25)) {
            click("inGameUiManager.REQUITButtonNo");
        } else if (click("inGameUiManager.REQUITButtonYes")) {
            run("frames 2");
            return true;
        }
    }
    click("inGameUiManager.RESUMEButton");
    return false;
}

void Bot::shoot(const std::string& weapon) {
    if (chance(75)) {
        run(std::string("aim ") + kKinds[next() % 3]);
    } else if (chance(50)) {
        run("drag " + std::to_string(int(next() % 161) - 80) + " " + std::to_string(int(next() % 81) - 40));
    } else {
        run("axis Horizontal " + std::to_string((int(next() % 201) - 100) / 100.0));
        run("axis Vertical " + std::to_string((int(next() % 101) - 50) / 100.0));
        run("frames " + std::to_string(1 + next() % 20));
        run("axis Horizontal 0");
        run("axis Vertical 0");
    }
    // The fire control is away while a shot is under way; the player taps again when it is back.
    if (!runUntil(1.5, [&] { return run("down " + weapon + ".onShootButton_Click"); })) return;
    run("frames " + std::to_string(2 + next() % 10));
    run("up " + weapon + ".onShootButton_Up");
    run("frames " + std::to_string(20 + next() % 70));
}

bool Bot::playerTurn() {
    click("UiManager_GamePlay.AimButton");
    run("frames " + std::to_string(20 + next() % 40));
    auto playersTurn = [&] { return query("get LevelManager.player_Turn").find("= true") != std::string::npos; };
    for (int shot = 0; shot < 8 && playersTurn() && !driver_->quit(); ++shot) {
        if (chance(10) && pauseAWhile()) return true;
        shoot("weaponSystem");
    }
    return false;
}

// Runs frames until the match end logs its verdict.
Bot::Verdict Bot::awaitVerdict() {
    game_.str("");
    Verdict verdict = Verdict::None;
    std::string pending;
    runUntil(120, [&] {
        pending += game_.str();
        game_.str("");
        for (size_t eol; verdict == Verdict::None && (eol = pending.find('\n')) != std::string::npos;
             pending.erase(0, eol + 1)) {
            const std::string line = pending.substr(0, eol);
            if (line.rfind("log info: ", 0) != 0) continue;
            if (const auto v = DuelWatch::verdictOf(std::string_view(line).substr(10)))
                verdict = *v == fh::ReplayVerdict::Win ? Verdict::Win : *v == fh::ReplayVerdict::Loss ? Verdict::Loss : Verdict::Tie;
        }
        return verdict != Verdict::None;
    });
    return verdict;
}

void Bot::leaveResults(Verdict v) {
    const uint32_t pick = next() % 3;
    if (v == Verdict::Win && pick == 0) {
        click("inGameUiManager.WinRematch");
    } else if (pick == 1) {
        click("inGameUiManager.winlosepanelRematch");
    } else if (v == Verdict::Tie) {
        click("inGameUiManager.closeTie");
    } else {
        click("inGameUiManager.winlosepanellobby");
    }
    run("frames 2");
}

bool Bot::playDuel(int number) {
    problem_.clear();
    if (recordFolder_) {
        // Each recorded duel is a game of its own, from its start.
        duel_ = number;
        boot();
    }
    if (!toMainMenu()) {
        boot();
        return broke(number, "the main menu did not come up");
    }
    checkLedger("before the duel");
    if (chance(25)) {
        sideTrip();
        if (!toMainMenu()) {
            boot();
            return broke(number, problem_ + "no main menu after a trip away from it");
        }
    }
    // Out of coins: gems buy more, and with none left a new start grants them.
    for (int round = 0; expected_.coins < kDoors[0].stake; ++round) {
        // The bet panel's lobby control takes nothing before a bet.
        if (panelShown(Panel::Bet)) click("inGameUiManager.Lobbymatch");
        if (round == 20 || !toMainMenu()) return broke(number, problem_ + "no coins could be had for a bet");
        if (expected_.gems >= kExchanges[0].gems)
            shop(true);
        else
            restart(true);
    }
    if (!toMainMenu()) return broke(number, problem_ + "no main menu after getting coins");
    int stake = 0;
    if (!placeBet(stake)) return broke(number, problem_ + "the bet could not be placed");

    // Now and then the player backs out while the opponent is being matched: the stake is lost.
    if (chance(3)) {
        run("wait " + std::to_string(1 + next() % 3));
        click("inGameUiManager.Lobbymatch");
        run("frames 2");
        checkLedger("leaving the matching");
        return problem_.empty() || broke(number, problem_);
    }
    // Matching, the versus screen and, on a first duel, the cutscene end at the difficulty panel.
    if (!runUntil(60, [&] { return panelShown(Panel::Difficulty); }))
        return broke(number, problem_ + "no difficulty panel");
    click(kDifficulties[next() % 3]);
    if (!runUntil(10, [&] { return panelShown(Panel::RightLayout); }))
        return broke(number, problem_ + "no duel controls");
    if (playerTurn()) {
        checkLedger("leaving the duel");
        return problem_.empty() || broke(number, problem_);
    }

    const Verdict v = awaitVerdict();
    if (v == Verdict::None) return broke(number, problem_ + "no verdict within 120 s");
    // The verdict is taken from the stored points: more points wins, equal points tie.
    const int32_t p = fh::Prefs::getInt(keys::Playerscore), a = fh::Prefs::getInt(keys::AIscore);
    const Verdict byPoints = p > a ? Verdict::Win : p < a ? Verdict::Loss : Verdict::Tie;
    if (v != byPoints)
        problem_ += std::string(verdictName(int(v))) + " with " + std::to_string(p) + " points to " +
                    std::to_string(a) + "; ";
    if (v == Verdict::Win) expected_.coins = saturate(expected_.coins + Wallet::winPayout(stake));
    const Panel screen = v == Verdict::Win ? Panel::Win : v == Verdict::Loss ? Panel::Lose : Panel::Tie;
    // The win screen follows the payout by 2 s.
    if (!runUntil(4, [&] { return panelShown(screen); }))
        problem_ += std::string("no result screen after ") + verdictName(int(v)) + "; ";
    checkLedger(std::string("after ") + verdictName(int(v)) + " at a stake of " + std::to_string(stake));
    (v == Verdict::Win ? wins_ : v == Verdict::Loss ? losses_ : ties_) += 1;
    leaveResults(v);
    return problem_.empty() || broke(number, problem_);
}

int Bot::play(int duels) {
    if (recordFolder_ && ::mkdir(recordFolder_->c_str(), 0777) != 0 && errno != EEXIST) {
        out_ << "error: cannot make the folder " << *recordFolder_ << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    toMainMenu();
    syncLedger();
    int played = 0;
    for (int d = 1; d <= duels; ++d) {
        ++played;
        if (!playDuel(d)) ++broken_;
    }
    out_ << "bot: duels " << played << ", wins " << wins_ << ", losses " << losses_ << ", ties " << ties_
         << ", broken " << broken_ << "\n";
    if (!driver_->quit()) run("quit");
    endRecord();
    return broken_ > 0 ? 1 : 0;
}
