/*
 * Creates queens and rebuilds their target list by following all eight rays through MoveRules
 * until a piece or the edge stops them. Without a board or a valid square the list stays empty.
 */
#include "board/Queen.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

Queen* Queen::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new Queen();
    if (!piece->initPiece(team, pos, "Q")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void Queen::updateMove() {
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    MoveRules::rayTargets(b->boardMap, at, getTeam(), MoveRules::kQueenRays, moves);
}
