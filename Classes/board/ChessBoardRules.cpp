// The rules side of ChessBoard: check, legality, captures and trial moves.

#include <algorithm>
#include <ranges>
#include <utility>

#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/MoveRules.h"
#include "services/Log.h"

// The squares are taken by value because a caller may pass the moving piece's own position, which
// testBoard changes, while the destructor still needs the original pair.
ChessBoard::TrialMove::TrialMove(ChessBoard& board, SquarePos from, SquarePos to)
    : board_(board), from_(std::move(from)), to_(std::move(to)) {
    board_.testBoard(from_, to_);
}

ChessBoard::TrialMove::~TrialMove() {
    board_.restoreBoard(from_, to_);
}

// Reads only the map, never the piece list, so a trial has to write its codes to boardMap before
// this answer reflects it.
bool ChessBoard::isSquareAttacked(const SquarePos& pos, const TeamCode& byTeam) const {
    return MoveRules::isAttacked(boardMap, GridPos::of(pos), byTeam);
}

// The king's square comes from its piece and the attacks from the map, so both must agree. Without
// an opposing king the answer is false.
bool ChessBoard::checkChecking(const TeamCode& team) const {
    const Chess* king = getOpponentKing(team);
    return king && isSquareAttacked(king->getPos(), team);
}

// The result is computed while the trial is still open; its destructor restores the board
// afterwards. Asking whether the opponent gives check tests the mover's own king.
bool ChessBoard::isLegal(const Chess& piece, const SquarePos& to) {
    const TrialMove trial(*this, piece.getPos(), to);
    return !checkChecking(opponentOf(piece.getTeam()));
}

std::vector<SquarePos> ChessBoard::legalMoves(Chess& piece) {
    piece.updateMove();
    std::vector<SquarePos> legal;
    for (const SquarePos& to : piece.getMove()) {
        if (isLegal(piece, to)) legal.push_back(to);
    }
    return legal;
}

bool ChessBoard::hasLegalMove(const TeamCode& team) {
    // Trials move pieces but never add or remove one, so the list holds still.
    for (const auto& piece : pieces) {
        // An empty position marks a piece captured by a trial that is still open; it has no move
        // to offer.
        if (piece->getTeam() != team || piece->getPos().empty()) continue;
        piece->updateMove();
        const std::vector<SquarePos> targets = piece->getMove();
        for (const SquarePos& to : targets) {
            if (isLegal(*piece, to)) return true;
        }
    }
    return false;
}

// Targets are not filtered by isLegal. A square reached by several pieces is listed once, where it
// was first met.
std::vector<SquarePos> ChessBoard::getMoveTeam(const TeamCode& team) {
    std::vector<SquarePos> all;
    for (const auto& piece : pieces) {
        if (piece->getTeam() != team) continue;
        piece->updateMove();
        for (const SquarePos& to : piece->getMove()) {
            if (std::find(all.begin(), all.end(), to) == all.end()) all.push_back(to);
        }
    }
    return all;
}

Chess* ChessBoard::getPrisoner(const SquarePos& from, const SquarePos& to) const {
    const GridPos origin = GridPos::of(from);
    const GridPos target = GridPos::of(to);
    if (!origin.onBoard() || !target.onBoard()) return nullptr;
    const Chess* mover = findChess(from);
    if (!mover) return nullptr;
    // An occupied target settles the matter, whichever team stands there; only an empty one can
    // mean en passant.
    if (Chess* standing = findChess(to)) return standing;
    if (mover->getType() != "P") return nullptr;
    // A pawn's diagonal step onto an empty square takes the pawn beside it.
    Chess* passed = findChess(GridPos{target.x, origin.y}.text());
    // A pawn going from e5 to d6 looks at d5. A straight push from e2 to e4 looks at e2 and finds
    // the mover itself, which the team test rejects.
    if (passed && passed->getType() == "P" && passed->getTeam() == opponentOf(mover->getTeam())) {
        return passed;
    }
    return nullptr;
}

void ChessBoard::testBoard(const SquarePos& from, const SquarePos& to) {
    Trial& trial = trials_.emplace_back();
    trial.from = from;
    trial.to = to;
    trial.recentBefore = recentMove;
    const GridPos origin = GridPos::of(from);
    const GridPos target = GridPos::of(to);
    Chess* mover = origin.onBoard() && target.onBoard() ? findChess(from) : nullptr;
    // The record stays on the stack even when nothing moved, so the matching restoreBoard still
    // has its own trial to pop.
    if (!mover) return;

    // Saves the old code before overwriting it, which lets restoreBoard undo the map without
    // knowing the kind of move.
    const auto write = [&](GridPos at, const PieceCode& code) {
        if (!at.onBoard()) return;
        trial.overwritten.emplace_back(at, boardMap[at.x][at.y]);
        boardMap[at.x][at.y] = code;
    };
    trial.testMover = mover;
    if (isCastlingStep(mover->getType(), mover->getTeam(), origin, target)) {
        const auto [rookFrom, rookTo] = castlingRookStep(target);
        trial.testCastled = true;
        mover->updatePos(to);
        write(target, mover->getName());
        write(origin, "");
        trial.rook = findChess(rookFrom.text());
        if (!trial.rook) {
            stage::log("TEST BOARD Castle error with no ROOK");
        } else {
            trial.rookFrom = rookFrom.text();
            trial.rook->updatePos(rookTo.text());
            write(rookTo, trial.rook->getName());
            write(rookFrom, "");
        }
    } else {
        // Must run before the mover's position changes, since getPrisoner looks the mover up on
        // its starting square.
        trial.testPrisoner = getPrisoner(from, to);
        if (trial.testPrisoner) {
            trial.testPrisonerPos = trial.testPrisoner->getPos();
            trial.testPrisoner->updatePos("");
            // For en passant this square differs from the target, so writing the target alone
            // would leave the pawn on the map.
            write(GridPos::of(trial.testPrisonerPos), "");
        }
        mover->updatePos(to);
        write(target, mover->getName());
        write(origin, "");
    }
    // The rules see the move as the last one while it is tried: a reply tested
    // inside this trial may take the pawn en passant.
    recentMove = {from, to};
}

void ChessBoard::restoreBoard(const SquarePos& from, const SquarePos& to) {
    if (trials_.empty()) {
        stage::log("RESTORE BOARD without a trial %s %s", from.c_str(), to.c_str());
        return;
    }
    // The newest trial is the one undone, even if the arguments differ; trials must therefore
    // close in reverse order of opening.
    Trial& trial = trials_.back();
    if (trial.from != from || trial.to != to) {
        stage::log("RESTORE BOARD %s %s undoes the trial %s %s", from.c_str(), to.c_str(),
                   trial.from.c_str(), trial.to.c_str());
    }
    if (trial.testMover) trial.testMover->updatePos(trial.from);
    if (trial.testPrisoner) trial.testPrisoner->updatePos(trial.testPrisonerPos);
    if (trial.rook) {
        trial.rook->updatePos(trial.rookFrom);
    } else if (trial.testCastled) {
        stage::log("RESTORE BOARD Castle error with no ROOK");
    }
    // Backwards, because one square can be written twice. A capture on d5 records the prisoner's
    // code, then the empty code; undoing in reverse leaves the prisoner's code there.
    for (auto& it : std::ranges::reverse_view(trial.overwritten)) {
        boardMap[it.first.x][it.first.y] = it.second;
    }
    recentMove = trial.recentBefore;
    // Comes last because trial refers to this element.
    trials_.pop_back();
}
