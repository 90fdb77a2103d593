// The timed games: a scripted two-player game played through by taps, a
// computer game at the top level with hints, and a long run of varied games
// and random events for the memory they leave behind. Each runs on one headless driver.
#pragma once

#include <map>
#include <string>

#include "Measure.h"

class GameDriver;

namespace bench {

// The takes of the scripted game by figure ("select_ms", "move_ms",
// "draw_offer_ms", "frame_ms"), each by moment (the half-move, and the piece
// or the frame).
using GameTakes = std::map<std::string, BestTakes>;

// Plays the scripted game once by taps and times it. False, with the reason
// in `error`, when the game did not go as scripted.
bool timeScriptedGame(GameDriver& driver, GameTakes& takes, std::string& error);

// The median of the hints asked in `games` games against the computer at its
// top level; `early` asks them in the first turns, for a short run.
bool timeHints(GameDriver& driver, int games, bool early, double& medianMs, std::string& error);

// The long soak's games, played by taps from the practice panel through every
// level and both colours with hints, undos, saves, draw offers and trips to
// the background, then the monkey's random events on every screen.
struct GrowthPlan {
    int firstGame;
    int games;
    long monkeyEvents;
};

// Plays the plan and gives how much the resident memory grew from the end of
// game `firstGame` to the end of the monkey's events.
bool memoryGrowth(GameDriver& driver, const GrowthPlan& plan, double& growthMb, std::string& error);

}  // namespace bench
