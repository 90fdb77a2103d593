#pragma once

// Move texts of the game: writes the SAN of a board move, reads a SAN back into
// its squares on the current board, answers the small SAN questions, and reads
// the lesson texts (tags and the annotated move line). Static operations, main
// thread only.

#include <string>
#include <vector>

#include "board/BoardTypes.h"

class Chess;
class ChessBoard;
namespace stage {
class Scene;
}

class PGNUtil {
  public:
    // SAN of the move from-to on the current board; empty without a board or a
    // piece on `from`. Check is "+", castling "O-O" / "O-O-O"; a like piece that
    // could also reach `to` makes the writer name the origin's file, its rank
    // when the file is shared, or both.
    static std::string makePGNMove(const SquarePos& from, const SquarePos& to);

    // Origin of the SAN move of `team` (empty: the current team) on the current
    // board; empty when no piece fits.
    static SquarePos getOpos(const std::string& san, const TeamCode& team);
    // Destination of the SAN move, read from the text alone; castling gives the
    // king's destination.
    static SquarePos getNpos(const std::string& san, const TeamCode& team);
    // The piece that makes the move: among the pieces that the text fits, one
    // that can make it legally if there is one.
    static Chess* getPiece(const std::string& san, const TeamCode& team);

    static std::string getPieceType(const std::string& san);
    static PieceCode getPieceName(const std::string& san, const TeamCode& team);
    static SquarePos getMove(const std::string& san, const TeamCode& team);
    // The disambiguating file letter, or empty.
    static std::string getCol(const std::string& san);
    // The disambiguating rank digit, or empty.
    static std::string getRow(const std::string& san);
    static std::string getPromoteType(const std::string& san);
    static bool isCapture(const std::string& san);
    // Whether the text's "x" tells the truth about the move from-to on `board`:
    // present exactly when the move takes a piece, en passant included, as the
    // writer marks it. The screens take a piece off by that sign, so a text that
    // hides a capture would leave the taken piece standing under the mover.
    static bool captureSignFits(const ChessBoard& board, const std::string& san,
                                const SquarePos& from, const SquarePos& to);
    static bool isChecking(const std::string& san);
    static bool isPromote(const std::string& san);
    static bool isEnd(const std::string& san);

    // The running game scene, or the running lesson scene; null otherwise.
    static stage::Scene* getGameView();
    static stage::Scene* getLessonView();
    static ChessBoard* getBoard();
    static std::vector<Chess*> getChess();
    static TeamCode getTeamTurn();

    // Lesson texts. The lines of `pgn`; a final line break adds no empty line.
    static std::vector<std::string> parsePGN(const std::string& pgn);
    // The value of a tag (the standard start position for a missing "FEN"), or
    // for the tag "Move" the move list of the last line.
    static std::string getData(const std::string& pgn, const std::string& tag);
    // The moves of one move line, each followed by "|"; a comment follows its
    // move after a blank, in double quotes. The list ends at a game result and
    // after a mating move.
    static std::string getMoveData(const std::string& line);
};
