/*
 * Makes an autoreleased rook, which its caller must retain, and refills its move list with the
 * rook rays, or leaves it empty without a board or off it.
 */
#include "board/Rook.h"

#include "board/ChessBoard.h"
#include "board/MoveRules.h"

Rook* Rook::create(const TeamCode& team, const SquarePos& pos) {
    auto* piece = new Rook();
    if (!piece->initPiece(team, pos, "R")) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

void Rook::updateMove() {
    moves.clear();
    const ChessBoard* b = board();
    const GridPos at = square();
    if (!b || !at.onBoard()) return;
    MoveRules::rayTargets(b->boardMap, at, getTeam(), MoveRules::kRookRays, moves);
}
