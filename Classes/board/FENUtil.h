#pragma once

// Reads FEN texts for the lessons: one field of a text, and a whole position
// loaded into a board with the side to move enabled and the castling field
// turned into the kings' and rooks' moved flags. Static operations, main
// thread only.

#include <string>

#include "board/BoardTypes.h"

class ChessBoard;

enum FEN_TYPE {
    FEN_PLACEMENT = 0,
    FEN_SIDE = 1,
    FEN_CASTLING = 2,
    FEN_HALFMOVE = 3,
    FEN_FULLMOVE = 4,
};

class FENUtil {
  public:
    // The field of a six-field text ("W" or "B" for the side); empty, with a log
    // line, for a text of any other field count.
    static std::string getData(const std::string& fen, FEN_TYPE type);
    // Loads the position onto `board`; `animate` drops the pieces in.
    static void parseFEN(const std::string& fen, ChessBoard* board, bool animate);
    // The map of a placement field, rank 8 first; an empty map for a placement
    // that leaves the board or holds a letter that is no piece.
    static BoardMap parsePlacement(const std::string& placement);
};
