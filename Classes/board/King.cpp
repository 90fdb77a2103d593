/*
 * Creates kings and fills their target list, first with the single steps from MoveRules, then with
 * castling, which is listed as the king's landing square. Castling combines three sources: the
 * board map for empty and attacked squares, the piece list for the rooks, and the moved flags.
 */
#include "board/King.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

namespace {

constexpr int kKingFile = 4;

struct CastlingSide {
    int rookFile;
    int landingFile;
    int crossingFile;
    // Files between king and rook, which must be empty.
    int pathFrom;
    int pathTo;
};

// The king goes from e to c across d; b, c and d must be empty.
constexpr CastlingSide kQueenSide{0, 2, 3, 1, 3};
constexpr CastlingSide kKingSide{7, 6, 5, 5, 6};

}  // namespace

King* King::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new King();
    if (!piece->initPiece(team, pos, "K")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void King::updateMove() {
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    const BoardMap& map = b->boardMap;
    // Steps onto attacked squares are listed too, since stepTargets() tests only the board's edge
    // and the king's own pieces.
    MoveRules::stepTargets(map, at, getTeam(), MoveRules::kQueenRays, moves);

    const int home = homeRankOf(getTeam());
    const TeamCode enemy = opponentOf(getTeam());
    // A king in check may not castle, but the steps added above remain in the list.
    if (moved || at != GridPos{kKingFile, home} || MoveRules::isAttacked(map, at, enemy)) return;
    const PieceCode rookName = pieceCode('R', getTeam());
    // Indexed by landing file, so that one side is not listed twice.
    bool offered[8] = {};
    for (const auto& rook : b->pieces) {
        const GridPos corner = GridPos::of(rook->getPos());
        if (rook->getName() != rookName || rook->moved || corner.y != home) continue;
        const CastlingSide* side = corner.x == kQueenSide.rookFile  ? &kQueenSide
                                   : corner.x == kKingSide.rookFile ? &kKingSide
                                                                    : nullptr;
        // The rook must also stand in its corner on the map, not just in the piece list.
        if (!side || offered[side->landingFile] || map[corner.x][home] != rookName) continue;
        bool clear = true;
        // On the queen side the b-file square must be empty but may be attacked, because only the
        // crossing and landing squares are tested below.
        for (int x = side->pathFrom; x <= side->pathTo; ++x) clear = clear && map[x][home].empty();
        if (!clear || MoveRules::isAttacked(map, {side->crossingFile, home}, enemy) ||
            MoveRules::isAttacked(map, {side->landingFile, home}, enemy)) {
            continue;
        }
        offered[side->landingFile] = true;
        moves.push_back(GridPos{side->landingFile, home}.text());
    }
}
