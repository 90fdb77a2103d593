#pragma once

// The texts in which the board, the notation and the host speak of a position:
// teams, piece codes, squares, the 8 x 8 map of codes and the last move. Plain
// values, used on the main thread.

#include <array>
#include <string>
#include <string_view>

// "W" (white, moves first) or "B" (black).
using TeamCode = std::string;
// A type letter (K, Q, R, B, N, P) followed by a TeamCode, e.g. "PW"; it also
// names the piece's picture.
using PieceCode = std::string;
// A file letter and a rank digit, "a1" to "h8"; the empty text is off the board.
using SquarePos = std::string;

// boardMap[x][y] holds the code on file x (0 = a) and rank y (0 = rank 1); the
// empty text is an empty square. A fixed 8 x 8 shape, so that no index taken
// from a valid square can leave it.
using BoardMap = std::array<std::array<PieceCode, 8>, 8>;

// The last move as (from, to); both empty before the first move.
struct RecentMove {
    SquarePos from;
    SquarePos to;
    bool operator==(const RecentMove&) const = default;
};

// A square as file and rank indexes; (-1, -1) is off the board.
struct GridPos {
    int x = -1;
    int y = -1;

    bool onBoard() const { return x >= 0 && x < 8 && y >= 0 && y < 8; }
    bool operator==(const GridPos&) const = default;

    // The indexes of a square text, or off the board for any text that is not
    // exactly a file letter a-h followed by a rank digit 1-8.
    static GridPos of(const SquarePos& pos) {
        if (pos.size() != 2 || pos[0] < 'a' || pos[0] > 'h' || pos[1] < '1' || pos[1] > '8') {
            return {};
        }
        return {pos[0] - 'a', pos[1] - '1'};
    }
    // The "%c%d" text of the indexes; the empty text off the board.
    SquarePos text() const {
        if (!onBoard()) return {};
        return {static_cast<char>('a' + x), static_cast<char>('1' + y)};
    }
};

inline const TeamCode kWhite = "W";
inline const TeamCode kBlack = "B";

// The code of a piece type letter and a team, e.g. ('K', "W") gives "KW".
inline PieceCode pieceCode(char type, const TeamCode& team) {
    PieceCode code(1, type);
    code.append(team);
    return code;
}
// "B" for "W" and "W" for anything else, as the pieces reckon the other side.
inline TeamCode opponentOf(const TeamCode& team) {
    return team == kWhite ? kBlack : kWhite;
}
// The type letter of a code, empty for an empty code.
inline std::string typeOfCode(const PieceCode& code) {
    return code.empty() ? "" : code.substr(0, 1);
}
// The team of a code (from its second character on), empty for an empty code.
inline TeamCode teamOfCode(const PieceCode& code) {
    return code.size() < 2 ? "" : code.substr(1);
}
// The rank index on which a team's king and rooks start.
inline int homeRankOf(const TeamCode& team) {
    return team == kWhite ? 0 : 7;
}
// +1 rank for white, -1 for any other team.
inline int forwardOf(const TeamCode& team) {
    return team == kWhite ? 1 : -1;
}

// Castling is a king's two-file step from its home square along the home rank.
inline bool isCastlingStep(std::string_view type, const TeamCode& team, GridPos from, GridPos to) {
    constexpr int kKingFile = 4;
    const int home = homeRankOf(team);
    return type == "K" && from == GridPos{kKingFile, home} && to.y == home &&
           (to.x == 2 || to.x == 6);
}

// The rook's part of castling: from the corner on the king's side of the move
// to the square that the king passes over.
struct RookStep {
    GridPos from;
    GridPos to;
};
inline RookStep castlingRookStep(GridPos kingTo) {
    const bool queenSide = kingTo.x == 2;
    return {{queenSide ? 0 : 7, kingTo.y}, {queenSide ? 3 : 5, kingTo.y}};
}

// A type letter K, Q, R, B, N or P followed by "W" or "B".
inline bool isPieceCode(std::string_view code) {
    return code.size() == 2 && std::string_view("KQRBNP").find(code[0]) != std::string_view::npos &&
           (code[1] == 'W' || code[1] == 'B');
}
