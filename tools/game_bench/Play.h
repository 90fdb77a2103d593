// The timed games: a scripted two-player game played through by taps, a
// computer game at the top level with hints, and a long run of short games
// for the memory they leave behind. Each runs on one headless driver.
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

// Plays `lastGame` short games, each left for the lobby, and gives how much
// the resident memory grew from the end of game `firstGame` to the last.
bool memoryGrowth(GameDriver& driver, int firstGame, int lastGame, double& growthMb,
                  std::string& error);

}  // namespace bench
