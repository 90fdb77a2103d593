// The board written as FEN for the engine.

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "host/Local.h"

namespace {

// The map is checked first, so a rook of the other side standing on the corner does not count. The
// moved flag lives on the piece and not in the map, so a rook that left and came back still fails.
bool unmovedPieceOn(const ChessBoard& board, GridPos at, char type, const TeamCode& team) {
    if (board.boardMap[at.x][at.y] != pieceCode(type, team)) return false;
    const Chess* piece = board.findChess(at.text());
    return piece && !piece->moved;
}

// A side may still castle to a corner while its king and that corner's rook
// stand unmoved on their home squares.
std::string castlingOf(const ChessBoard& board, const TeamCode& team) {
    const int home = homeRankOf(team);
    std::string letters;
    // A king that has moved ends both rights at once, so the corners are not looked at.
    if (!unmovedPieceOn(board, {4, home}, 'K', team)) return letters;
    if (unmovedPieceOn(board, {7, home}, 'R', team)) letters += 'K';
    if (unmovedPieceOn(board, {0, home}, 'R', team)) letters += 'Q';
    // FEN tells the sides apart by case: White's "KQ" is "kq" for Black.
    if (team != kWhite) {
        std::transform(letters.begin(), letters.end(), letters.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return letters;
}

// The square behind a pawn that has just made its double step, when a pawn
// of the side to move stands beside it and could take it there.
std::string enPassantOf(const ChessBoard& board, const TeamCode& toMove) {
    const TeamCode mover = opponentOf(toMove);
    const GridPos from = GridPos::of(board.recentMove.from);
    const GridPos to = GridPos::of(board.recentMove.to);
    if (!from.onBoard() || !to.onBoard() || from.x != to.x) return "-";
    // Ranks count from 0, so a double step runs from 1 to 3 for White and from 6 to 4 for Black.
    const int pawnRank = mover == kWhite ? 1 : 6;
    const int doubleRank = mover == kWhite ? 3 : 4;
    if (from.y != pawnRank || to.y != doubleRank) return "-";
    // A rook or queen can make the same two-rank move up a file, so the piece that arrived must be
    // a pawn.
    if (board.boardMap[to.x][to.y] != pieceCode('P', mover)) return "-";
    for (const int dx : {-1, 1}) {
        const GridPos beside{to.x + dx, to.y};
        // A pawn on the edge file has one neighbour only; onBoard() has to come before the map is
        // indexed.
        if (beside.onBoard() && board.boardMap[beside.x][beside.y] == pieceCode('P', toMove)) {
            // The square passed over is the midpoint: (1 + 3) / 2 = 2 for White, (6 + 4) / 2 = 5
            // for Black.
            return GridPos{to.x, (from.y + to.y) / 2}.text();
        }
    }
    return "-";
}

}  // namespace

std::string Local::getFEN() {
    const ChessBoard* chessBoard = board();
    // Without a board the result is an empty string, not a FEN.
    if (!chessBoard) return {};
    std::string placement;
    for (int y = 7; y >= 0; --y) {
        int empty = 0;
        for (int x = 0; x < 8; ++x) {
            const PieceCode& code = chessBoard->boardMap[x][y];
            if (code.empty()) {
                ++empty;
                continue;
            }
            // A run of empty squares is written as one number before the piece that ends it. A
            // rank with just a white king on x = 4 becomes "4K3", the 3 coming from the check
            // after the loop.
            if (empty > 0) placement += std::to_string(empty);
            empty = 0;
            const char letter = code[0];
            placement += teamOfCode(code) == kWhite
                             ? letter
                             : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
        if (empty > 0) placement += std::to_string(empty);
        if (y > 0) placement += '/';
    }
    const std::string side(1, static_cast<char>(std::tolower(static_cast<unsigned char>(
                                  teamToMove_.empty() ? 'w' : teamToMove_[0]))));
    std::string castling = castlingOf(*chessBoard, kWhite) + castlingOf(*chessBoard, kBlack);
    if (castling.empty()) castling = "-";
    int halfMoves = 0;
    int fullMoves = 0;
    for (const PLAYER_INFO& seat : seats_) {
        // handleMove raises only the mover's count and clears both on a capture or pawn move, so
        // the sum is in half moves: 3 and 2 give 5.
        halfMoves += seat.quietMoves;
        fullMoves = std::max(fullMoves, seat.movesMade);
    }
    return placement + " " + side + " " + castling + " " + enPassantOf(*chessBoard, teamToMove_) +
           " " + std::to_string(halfMoves) + " " + std::to_string(fullMoves);
}
