/*
 * Creates bishops and finds their pseudo-legal targets.
 */
#include "board/Bishop.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

Bishop* Bishop::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new Bishop();
    if (!piece->initPiece(team, pos, "B")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void Bishop::updateMove() {
    // Clearing before the checks leaves a bishop without a board or square with no targets instead
    // of old ones.
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    MoveRules::rayTargets(b->boardMap, at, getTeam(), MoveRules::kBishopRays, moves);
}
