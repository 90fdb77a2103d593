// Long seeded runs of the whole game, headless on the virtual clock.
//
// The game soak plays whole games by taps, started from the practice panel:
// against every level as either colour and between two players, with hints,
// undos, moves stored during the computer's turn, draw offers, resignations,
// leaving while the computer searches, and trips to the background. Whenever a
// game has settled it checks that the pieces, the board's map, the captured
// counts and the host's and engine's position agree, that resting pieces stand
// on their squares, and that the computer answered within its think time.
//
// The monkey taps, drags and types at random on whatever screen shows.
//
// Both keep the steps they took; a failure carries the seed and the last steps,
// so that the run can be repeated. A watchdog ends the process, printing the
// same, when a step does not come back.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "board/BoardTypes.h"

class GameDriver;

namespace soak {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The steps of a run, the newest last, for the report of a failure.
class Steps {
  public:
    void begin(std::uint64_t seed, const std::string& what);
    void add(const std::string& step);
    std::string report(const std::string& why) const;

  private:
    std::uint64_t seed_ = 0;
    std::string what_;
    std::deque<std::string> recent_;
    long total_ = 0;
};

struct Figures {
    long games = 0;
    long plies = 0;
    long checks = 0;
    long computerAnswers = 0;
    double worstAnswerMargin = -1e9;  // answer time minus allowed time, seconds
    std::map<std::string, long> actions;
    std::map<std::string, long> endings;
    std::map<std::string, long> screens;
    long monkeyEvents = 0;
    void add(const Figures& other);
    std::string text() const;
};

// What differs between the board's pieces, its map and its squares, the
// seats' captured counts and the pieces gone, and the host's and the engine's
// positions; empty when all agree. For a game on screen that has settled.
std::string checkPosition(GameDriver& driver);

// What one game is: the computer's level (0 for two players), the user's
// colour, the seconds per side.
struct GamePlan {
    int level = 0;
    TeamCode team = "W";
    int seconds = 180;
};

// The plan of game `index` of a run: the index walks through the fifteen levels
// and two players, then through the colours; the seed picks the time.
GamePlan planOf(std::uint64_t seed, long index);

class GameSoak {
  public:
    GameSoak(GameDriver& driver, Steps& steps, Figures& figures);
    // Plays one game to its end (or to the ply limit, then resigns or leaves)
    // and returns to the lobby; throws Failure on the first fault.
    void play(std::uint64_t seed, const GamePlan& plan, int plyLimit);

  private:
    void startFromPanel(const GamePlan& plan);
    void userTurn();
    void computerTurn();
    void playRandomMove(bool stored);
    bool choosePromotion();
    void followHint();
    void checkSettled();
    void checkAnswerTime();
    void finishAnswer();
    void endGame();
    bool settled() const;
    bool usersTurn() const;
    void frame();
    void frames(float seconds);
    void tapNode(const void* node);
    void note(const std::string& action, const std::string& detail = {});
    void expect(bool ok, const std::string& what);
    int pick(int n);
    bool chance(double p);

    GameDriver& driver_;
    Steps& steps_;
    Figures& figures_;
    std::mt19937_64 rng_;
    GamePlan plan_;
    int plies_ = 0;
    int plyLimit_ = 0;
    bool promoted_ = false;
    bool rolledThisTurn_ = false;
    int rollDelay_ = 0;
    // The computer's turn was stretched by the player (a trip to the
    // background, the menu): its answer is not timed.
    bool spoiled_ = false;
    // When the computer's turn began on the virtual clock, and the think time
    // it may take, or negative when no answer is being timed.
    double turnStarted_ = -1;
    double allowed_ = 0;
    std::size_t historyAtTurn_ = 0;
};

class Monkey {
  public:
    Monkey(GameDriver& driver, Steps& steps, Figures& figures);
    // `events` random taps, drags, typing and waits, from the seed.
    void run(std::uint64_t seed, long events);

  private:
    void event();
    std::string screenName() const;
    int pick(int n);

    GameDriver& driver_;
    Steps& steps_;
    Figures& figures_;
    std::mt19937_64 rng_;
};

// Ends the process with the report of `steps` when `beat` stops being called
// for `seconds` of real time; a second watchdog replaces the first.
void startWatchdog(const Steps& steps, double seconds);
void beat();
void stopWatchdog();

}  // namespace soak
