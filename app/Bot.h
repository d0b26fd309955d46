// The duel bot (`--bot N`): plays N whole duels through the controls, as a
// player would, and checks the coin balance against the bet and payout rules.
//
// Each duel it picks a door of every size (500, 1000, 5000; a door the balance
// cannot cover must change nothing), a difficulty, aims at random or at a
// target and fires, sometimes pauses or opens the in-duel settings, and leaves
// the result screen by a rematch or the lobby. Between duels it sometimes
// visits the shop, the daily reward and the missions, plays practice on the
// range or in the practice scene, quits and restarts the game, or logs out.
//
// It keeps a ledger of what the coins, gems and mission gold must read: the
// stake leaves the balance when the bet is confirmed, a win brings back twice
// the stake, a loss or a tie nothing, plus what its own shop exchanges, reward
// claims and mission claims add (all saturating at the 32-bit limits, as the
// store does). A duel in which the ledger and the store disagree, the verdict
// contradicts the stored points, or the duel could not be played is broken and
// logged as "bot: duel K broken: WHY". The run ends with
// "bot: duels D, wins W, losses L, ties T, broken B".
//
// Recorded (--record FOLDER), every duel is played in a game started afresh
// on the store as it stands, so that each duel's replay, FOLDER/duel-K.fhr, is
// a whole run: from the start of that game to the next duel's.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/RunRecord.h"
#include "frontend/Panels.h"
#include "platform/Engine.h"

class Driver;

class Bot {
public:
    Bot(fh::EngineConfig config, std::ostream& out, std::optional<std::string> recordFolder = std::nullopt);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays `duels` duels and prints the summary line; the exit status (1 when
    // a duel was broken).
    int play(int duels);

private:
    enum class Verdict { None, Win, Loss, Tie };
    struct Ledger {
        int64_t coins = 0, gems = 0, gold = 0;
    };

    // [SECTION] the game and the driver
    void boot();                         // starts the game afresh on the main scene
    void endRecord();                    // writes the replay of the game that is ending
    bool run(const std::string& line);   // true when the driver carried it out
    bool click(const std::string& handler);
    std::string query(const std::string& line);  // the driver's answer line
    bool panelShown(Panel panel);
    bool runUntil(double seconds, const std::function<bool()>& done);
    void endAd();
    int scene();
    uint32_t next();
    bool chance(int percent) { return int(next() % 100) < percent; }

    // [SECTION] the ledger
    void syncLedger();
    bool checkLedger(const std::string& when);  // logs a mismatch into problem_

    // [SECTION] between duels
    bool toMainMenu();
    void sideTrip();
    void shop(bool forCoins);
    void exchange(bool forCoins);  // on the open shop panel, then closes it
    void dailyAndMissions();
    void practiceOnTheRange();
    void practiceScene();
    void leavePractice();
    void restart(bool logout);

    // [SECTION] one duel
    bool playDuel(int number);
    bool placeBet(int& stake);
    bool playerTurn();  // true when the player left the duel
    void shoot(const std::string& weapon);  // the class of the weapon in use
    bool pauseAWhile();  // true when the player left the duel from the pause panel
    Verdict awaitVerdict();
    void leaveResults(Verdict v);
    bool broke(int number, const std::string& what);

    fh::EngineConfig config_;
    std::ostream& out_;
    std::ostringstream game_;  // what the driver prints: log lines, answers, errors
    std::unique_ptr<fh::Engine> engine_;
    std::unique_ptr<Driver> driver_;
    std::optional<std::string> recordFolder_;
    std::unique_ptr<RunRecord> record_;
    int duel_ = 0;  // the duel being played (its replay's number)
    uint32_t draw_;
    Ledger expected_;
    std::string problem_;  // what went wrong in the current duel, "" when nothing
    int wins_ = 0, losses_ = 0, ties_ = 0, broken_ = 0;
};
