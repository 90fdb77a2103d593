// Exact solutions of king and one piece against a lone king, found by
// retrograde analysis with a move generator of its own, so that they can judge
// the engine's tablebase reader. A solution is built once on the test thread
// and only read afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tbtest {

// A position of the material, white the stronger side: the white king, the
// white piece and the black king on squares 0 (a1) to 63 (h8).
struct Placement {
    int whiteToMove;  // 1 white, 0 black
    int wk, piece, bk;
};

// What the reader's probes should answer for a position, from the side to
// move's view: outcome -2 loss, 0 draw, 2 win; distance in plies to the next
// capture, pawn move or mate on the best path (negative when losing, -1 for a
// checkmated side, 0 for a draw).
struct Verdict {
    int wdl = 0;
    int dtz = 0;
    bool mated = false;
};

class EndgameSolver {
  public:
    // `piece` is one of Q, R, B, N, P. A pawn's promotions need the four
    // solutions of the pieces it may become.
    explicit EndgameSolver(char piece, const EndgameSolver* promoted[4] = nullptr);

    char piece() const { return pieceLetter; }
    bool legal(const Placement& p) const;
    Verdict verdict(const Placement& p) const;
    int longest_distance() const { return longest; }

  private:
    static int node(const Placement& p) {
        return ((p.whiteToMove * 64 + p.wk) * 64 + p.piece) * 64 + p.bk;
    }

    struct Successor {
        int node;      // the position after the move, or -1 outside this ending
        int external;  // outcome for the mover when the move leaves the ending
        bool zeroing;
    };
    void successors(const Placement& p, std::vector<Successor>& out) const;
    bool black_in_check(const Placement& p) const;
    void solve_outcomes();
    void solve_distances();

    char pieceLetter;
    const EndgameSolver* promotions[4] = {};
    std::vector<int8_t> outcome;    // per node: -2, 0, 2; 0 for illegal nodes too
    std::vector<int16_t> distance;  // per node, plies (mate counts as 0 here)
    std::vector<uint8_t> isLegal, isMated;
    int longest = 0;
};

}  // namespace tbtest
