#pragma once

// The one board of a board fuzz target: a ChessBoard on a running scene of the headless driver,
// installed as the current board, kept for every input of the run, with the checks that the
// board's own records agree. Main thread only.

#include <string>

#include "board/BoardTypes.h"

class ChessBoard;

namespace fuzz {

ChessBoard& board();
// The team that the notation reads for when it is given none.
void setCurrentTeam(const TeamCode& team);
// Ends the input's frame, so that the pieces it replaced are released.
void endInput();

// The map and the piece list describe the same pieces on the same squares, and no trial is open.
void expectBoardAgrees(const std::string& context);
// A copy of what a trial must leave as it found: every piece with its square and moved flag.
std::string snapshot();

}  // namespace fuzz
