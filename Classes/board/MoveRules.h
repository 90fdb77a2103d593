#pragma once

// How each kind of piece moves and attacks, worked out on a BoardMap alone.
// The piece widgets build their target lists from these, and the board's check
// test asks whether a square is attacked without building any target list.
// Stateless; main thread.

#include <span>
#include <vector>

#include "board/BoardTypes.h"

struct Step {
    int dx;
    int dy;
};

class MoveRules {
  public:
    // Directions in the order the target lists are built.
    static constexpr Step kKnightSteps[] = {{2, 1},  {2, -1},  {-2, 1}, {-2, -1},
                                            {-1, 2}, {-1, -2}, {1, 2},  {1, -2}};
    static constexpr Step kBishopRays[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr Step kRookRays[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static constexpr Step kQueenRays[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                          {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

    // Pushes, captures and the en passant capture that the last move allows.
    static void pawnTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                            const RecentMove& recent, std::vector<SquarePos>& out);
    // One step in each direction onto an empty or enemy square (knight, king).
    static void stepTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                            std::span<const Step> steps, std::vector<SquarePos>& out);
    // Along each ray up to and including the first enemy piece.
    static void rayTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                           std::span<const Step> rays, std::vector<SquarePos>& out);

    // Whether a piece of `byTeam` attacks the square: a pawn diagonally forward,
    // a knight, a slider with a clear ray, or the king next to it. Pushes are no
    // attacks.
    static bool isAttacked(const BoardMap& map, GridPos square, const TeamCode& byTeam);

    static const PieceCode& codeAt(const BoardMap& map, GridPos at) { return map[at.x][at.y]; }
};
