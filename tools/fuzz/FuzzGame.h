#pragma once

// The whole game on the headless driver for the fuzz targets that play it: one driver for the
// run, drawn on a few pixels with long frames, and the checks that the game board's own records
// agree. Main thread only.

#include <string>
#include <vector>

#include "board/BoardTypes.h"

class ChessBoard;
class ChessView;
class GameDriver;

namespace fuzz {

GameDriver& game();

// The game scene while it is the running scene, else null.
ChessView* gameOnScreen();

// The input cut at its line feeds, at most `limit` lines.
std::vector<std::string> lines(const unsigned char* data, std::size_t size, std::size_t limit);

// Hands one payload to the offline host as the screens' senders do.
void sendToHost(const std::string& payload);
// Hands one payload to the screens as a game event from the host, through the receive path.
void sendToScreen(const std::string& payload);

// No trial is open, and every piece on the board stands where the map has its code.
void expectBoardAgrees(const ChessBoard& board, const std::string& context);

// Board still: no piece moving and no undo being shown. A promotion choice may be open.
bool settled(const ChessView& view);

}  // namespace fuzz
