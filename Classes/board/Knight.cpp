/*
 * Creates knights and rebuilds their target list through MoveRules, which drops leaps that leave
 * the board or hit an own piece. Without a board or a valid square the list stays empty.
 */
#include "board/Knight.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

Knight* Knight::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new Knight();
    if (!piece->initPiece(team, pos, "N")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void Knight::updateMove() {
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    MoveRules::stepTargets(b->boardMap, at, getTeam(), MoveRules::kKnightSteps, moves);
}
