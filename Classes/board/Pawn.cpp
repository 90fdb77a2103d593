/*
 * Creates pawns and rebuilds their target list from the board map and the board's recent move,
 * which en passant depends on. That move must be up to date before updateMove() runs.
 */
#include "board/Pawn.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

Pawn* Pawn::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new Pawn();
    if (!piece->initPiece(team, pos, "P")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void Pawn::updateMove() {
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    MoveRules::pawnTargets(b->boardMap, at, getTeam(), b->recentMove, moves);
}
