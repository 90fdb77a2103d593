/*
 * Labels every placement won, drawn or lost and then measures distances, both by working backwards
 * from settled positions. The constructor marks legality first because both passes skip illegal
 * nodes, and runs outcomes before distances because the second pass reads the first one's results.
 * Each pass lists moves through successors() and inverts them into predecessor lists: one flat
 * array plus a start offset per node. A pawn solution also reads the finished solutions of the
 * pieces it promotes to.
 */
#include "endgame_solver.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tbtest {

namespace {

// Side to move times three squares, 524288 nodes. Illegal ones keep their slots, so a node number
// indexes every array directly.
constexpr int NodeCount = 2 * 64 * 64 * 64;

int file_of(int s) {
    return s & 7;
}
int rank_of(int s) {
    return s >> 3;
}

// Also true when both squares are equal, so the king move tests need no separate comparison with
// the other king's square.
bool adjacent(int a, int b) {
    return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b))) <= 1;
}

// The square one step (df, dr) away, or -1 off the board.
int step(int s, int df, int dr) {
    // File and rank are tested apart so that a step cannot wrap round the board: from h1 (7), df =
    // 1 gives file 8 and returns -1, not square 8 (a2).
    const int f = file_of(s) + df, r = rank_of(s) + dr;
    return f < 0 || f > 7 || r < 0 || r > 7 ? -1 : r * 8 + f;
}

constexpr int KingSteps[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                 {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int KnightSteps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                   {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int RookRays[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr int BishopRays[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// Squares a white piece on `from` reaches or attacks; sliders stop at the
// blocker squares. A pawn here means its two capture squares.
struct Targets {
    // A queen in the centre of an empty board reaches 27 squares, the most of any piece here, so
    // 28 slots hold every result.
    int square[28];
    int count = 0;
    void add(int s) { square[count++] = s; }
    const int* begin() const { return square; }
    const int* end() const { return square + count; }
};

Targets attacks(char piece, int from, int blockerA, int blockerB) {
    Targets out;
    auto rays = [&](const int(*dirs)[2]) {
        for (int d = 0; d < 4; ++d)
            for (int s = step(from, dirs[d][0], dirs[d][1]); s >= 0;
                 s = step(s, dirs[d][0], dirs[d][1])) {
                // The blocker's own square is added before the ray stops, which lets check
                // detection find a king there; successors() drops such squares when it makes
                // moves.
                out.add(s);
                if (s == blockerA || s == blockerB) break;
            }
    };
    switch (piece) {
        case 'Q':
            rays(RookRays);
            rays(BishopRays);
            break;
        case 'R':
            rays(RookRays);
            break;
        case 'B':
            rays(BishopRays);
            break;
        case 'N':
            for (const auto& d : KnightSteps)
                if (const int s = step(from, d[0], d[1]); s >= 0) out.add(s);
            break;
        case 'P':
            for (int df : {-1, 1})
                if (const int s = step(from, df, 1); s >= 0) out.add(s);
            break;
        default:
            throw std::logic_error("unknown piece");
    }
    return out;
}

bool attacked_by_piece(char piece, int from, int target, int blocker) {
    // Only the white king blocks here, since -1 matches no square.
    const Targets a = attacks(piece, from, blocker, -1);
    return std::find(a.begin(), a.end(), target) != a.end();
}

}  // namespace

// The pointers are copied, not the solutions, and these must already be complete: solve_outcomes()
// asks them for verdicts during this construction.
EndgameSolver::EndgameSolver(char piece, const EndgameSolver* promoted[4]) : pieceLetter(piece) {
    if (piece == 'P') {
        if (!promoted) throw std::logic_error("a pawn needs its promotions");
        std::copy(promoted, promoted + 4, promotions);
    }
    isLegal.assign(NodeCount, 0);
    isMated.assign(NodeCount, 0);
    for (int n = 0; n < NodeCount; ++n) {
        // Undoes node(): bit 18 is the side to move, then six bits each for white king, piece and
        // black king. White to move with c3 (18), h1 (7) and e6 (44) is node 336364.
        const Placement p{n >> 18, (n >> 12) & 63, (n >> 6) & 63, n & 63};
        isLegal[size_t(n)] = legal(p);
    }
    solve_outcomes();
    solve_distances();
}

bool EndgameSolver::black_in_check(const Placement& p) const {
    return attacked_by_piece(pieceLetter, p.piece, p.bk, p.wk);
}

bool EndgameSolver::legal(const Placement& p) const {
    if (p.wk == p.piece || p.wk == p.bk || p.piece == p.bk || adjacent(p.wk, p.bk)) return false;
    if (pieceLetter == 'P' && (rank_of(p.piece) == 0 || rank_of(p.piece) == 7)) return false;
    // Black cannot be in check when it is white's turn. The white king needs no such test, as only
    // the black king could attack it and adjacent kings are already refused.
    return !(p.whiteToMove && black_in_check(p));
}

// Expects a legal placement. Moves that stay in the ending carry a node; promotions and the
// capture of the piece carry -1 and an outcome instead.
void EndgameSolver::successors(const Placement& p, std::vector<Successor>& out) const {
    out.clear();
    if (p.whiteToMove) {
        for (const auto& d : KingSteps) {
            const int to = step(p.wk, d[0], d[1]);
            if (to < 0 || to == p.piece || adjacent(to, p.bk)) continue;
            out.push_back({node({0, to, p.piece, p.bk}), 0, false});
        }
        if (pieceLetter != 'P') {
            for (int to : attacks(pieceLetter, p.piece, p.wk, p.bk))
                if (to != p.wk && to != p.bk) out.push_back({node({0, p.wk, to, p.bk}), 0, false});
            return;
        }
        const int one = p.piece + 8;
        // A pawn blocked on its next square has no double step either. Pawn captures are not
        // generated, because black has only a king.
        if (one == p.wk || one == p.bk) return;
        if (rank_of(one) == 7) {
            for (const EndgameSolver* promoted : promotions) {
                // The verdict is from black's view, who moves after the promotion, hence the
                // negation: -2 for black becomes 2 for white. The placement is always legal there,
                // as the kings are apart and the squares distinct.
                const Verdict v = promoted->verdict({0, p.wk, one, p.bk});
                out.push_back({-1, -v.wdl, true});
            }
            return;
        }
        out.push_back({node({0, p.wk, one, p.bk}), 0, true});
        const int two = one + 8;
        if (rank_of(p.piece) == 1 && two != p.wk && two != p.bk)
            out.push_back({node({0, p.wk, two, p.bk}), 0, true});
        return;
    }

    for (const auto& d : KingSteps) {
        const int to = step(p.bk, d[0], d[1]);
        if (to < 0 || adjacent(to, p.wk)) continue;
        if (to == p.piece) {
            out.push_back({-1, 0, true});  // the lone kings draw
            continue;
        }
        // The old king square is not a blocker, so stepping back along a line stays illegal: with
        // a rook on a1, a king going from a4 to a5 is still attacked.
        if (attacked_by_piece(pieceLetter, p.piece, to, p.wk)) continue;
        out.push_back({node({1, p.wk, p.piece, to}), 0, false});
    }
}

// Outcomes by counting: a position is won as soon as one move reaches a lost
// one, lost once every move reaches a won one; what never settles is drawn.
void EndgameSolver::solve_outcomes() {
    std::vector<uint32_t> predStart(NodeCount + 1, 0);
    std::vector<Successor> next;
    for (int n = 0; n < NodeCount; ++n) {
        if (!isLegal[size_t(n)]) continue;
        successors({n >> 18, (n >> 12) & 63, (n >> 6) & 63, n & 63}, next);
        for (const Successor& s : next)
            if (s.node >= 0) ++predStart[size_t(s.node) + 1];
    }
    // Counts were stored one slot late, so the running sum yields start offsets: counts 2, 0, 3
    // become 0, 2, 2, 5, and the predecessors of n lie from predStart[n] up to predStart[n + 1].
    for (int n = 0; n < NodeCount; ++n) predStart[size_t(n) + 1] += predStart[size_t(n)];
    std::vector<int> preds(predStart.back());
    // A separate write cursor per node, so that predStart still holds the starts for the backward
    // walk.
    std::vector<uint32_t> fill(predStart.begin(), predStart.end() - 1);

    std::vector<int> remaining(NodeCount, 0);
    std::vector<uint8_t> resolved(NodeCount, 0), drawOption(NodeCount, 0);
    outcome.assign(NodeCount, 0);
    std::vector<int> queue;

    // Callers must make sure n is unresolved, so that each node enters the queue once and lowers
    // its predecessors' counters once.
    auto settle = [&](int n, int wdl) {
        resolved[size_t(n)] = 1;
        outcome[size_t(n)] = int8_t(wdl);
        queue.push_back(n);
    };

    for (int n = 0; n < NodeCount; ++n) {
        if (!isLegal[size_t(n)]) continue;
        const Placement p{n >> 18, (n >> 12) & 63, (n >> 6) & 63, n & 63};
        successors(p, next);
        bool winsOutright = false;
        for (const Successor& s : next) {
            if (s.node >= 0) {
                preds[fill[size_t(s.node)]++] = n;
                ++remaining[size_t(n)];
            } else if (s.external > 0)
                winsOutright = true;
            else if (s.external == 0)
                drawOption[size_t(n)] = 1;
        }
        if (winsOutright)
            settle(n, 2);
        else if (next.empty()) {
            // Without moves, black in check is mated; any other side without moves is stalemated
            // and draws.
            const bool mated = !p.whiteToMove && black_in_check(p);
            isMated[size_t(n)] = mated;
            settle(n, mated ? -2 : 0);
        } else if (!remaining[size_t(n)])
            settle(n, drawOption[size_t(n)] ? 0 : -2);
    }

    // By index: settling a position appends to the queue while it is walked.
    for (size_t i = 0; i < queue.size(); ++i) {  // NOLINT(modernize-loop-convert)
        const int n = queue[i];
        for (uint32_t k = predStart[size_t(n)]; k < predStart[size_t(n) + 1]; ++k) {
            const int p = preds[k];
            if (resolved[size_t(p)]) continue;
            // Outcomes belong to the side to move, so a loss at n is a win for whoever moved there
            // from p.
            if (outcome[size_t(n)] < 0) {
                settle(p, 2);
                continue;
            }
            if (outcome[size_t(n)] == 0) drawOption[size_t(p)] = 1;
            // The last open move decides. With one move to an opponent's win and one to a draw,
            // remaining goes 2, 1, 0 and drawOption makes the result 0; without the draw it is -2.
            if (--remaining[size_t(p)] == 0) settle(p, drawOption[size_t(p)] ? 0 : -2);
        }
    }
}

// Distances by rising value: a won position takes its quickest winning move,
// a lost one its slowest. A capture, pawn move or mate ends the count at 1.
void EndgameSolver::solve_distances() {
    distance.assign(NodeCount, -1);
    std::vector<std::vector<int>> buckets(2);
    std::vector<int> pending(NodeCount, 0), floor(NodeCount, 0);
    std::vector<int> candidate(NodeCount, 1 << 20);
    std::vector<Successor> next;

    // Predecessors through moves that do not zero, the only ones that carry a
    // distance over; gathered in one pass, then laid out by successor.
    std::vector<std::pair<int, int>> links;  // (successor, predecessor)
    for (int n = 0; n < NodeCount; ++n) {
        if (!isLegal[size_t(n)] || !outcome[size_t(n)]) continue;
        const Placement p{n >> 18, (n >> 12) & 63, (n >> 6) & 63, n & 63};
        successors(p, next);
        for (const Successor& s : next) {
            // Brings both kinds of move to the view of the mover at n: a node's outcome belongs to
            // the opponent and is negated, while external already is the mover's.
            const int after = s.node >= 0 ? -outcome[size_t(s.node)] : s.external;
            if (outcome[size_t(n)] > 0) {
                if (after <= 0) continue;
                if (s.zeroing)
                    candidate[size_t(n)] = 1;
                else
                    links.emplace_back(s.node, n);
            } else if (s.zeroing)
                floor[size_t(n)] = 1;
            else {
                ++pending[size_t(n)];
                // The node is never -1 here, because moves that leave the ending are all zeroing.
                links.emplace_back(s.node, n);
            }
        }
        if (isMated[size_t(n)])
            buckets[0].push_back(n);
        else if (outcome[size_t(n)] > 0 && candidate[size_t(n)] == 1)
            buckets[1].push_back(n);
        else if (outcome[size_t(n)] < 0 && !pending[size_t(n)]) {
            candidate[size_t(n)] = 1;
            buckets[1].push_back(n);
        }
    }
    std::vector<uint32_t> first(NodeCount + 1, 0);
    for (const auto& [succ, pred] : links) ++first[size_t(succ) + 1];
    for (int n = 0; n < NodeCount; ++n) first[size_t(n) + 1] += first[size_t(n)];
    std::vector<int> preds(links.size());
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (const auto& [succ, pred] : links) preds[fill[size_t(succ)]++] = pred;

    // Values pushed below are at least d + 1, so a bucket is complete when its turn comes. Buckets
    // are indexed afresh each time because the resize may move them.
    for (size_t d = 0; d < buckets.size(); ++d)
        for (size_t i = 0; i < buckets[d].size(); ++i) {
            const int n = buckets[d][i];
            if (distance[size_t(n)] >= 0) continue;
            distance[size_t(n)] = int16_t(d);
            longest = std::max(longest, int(d));
            for (uint32_t k = first[size_t(n)]; k < first[size_t(n) + 1]; ++k) {
                const int p = preds[k];
                if (distance[size_t(p)] >= 0) continue;
                int value;
                if (outcome[size_t(p)] > 0) {
                    // Since d only rises, the first value to reach a won position is its smallest,
                    // and later ones fail this comparison.
                    if (outcome[size_t(n)] > 0 || int(d) + 1 >= candidate[size_t(p)]) continue;
                    value = int(d) + 1;
                } else {
                    // A lost position waits for its last successor, which is its slowest:
                    // successors at 3 and 5 leave pending at 0 when d is 5, giving 6.
                    if (--pending[size_t(p)]) continue;
                    value = std::max(floor[size_t(p)], int(d) + 1);
                }
                candidate[size_t(p)] = value;
                if (buckets.size() <= size_t(value)) buckets.resize(size_t(value) + 1);
                buckets[size_t(value)].push_back(p);
            }
        }

    for (int n = 0; n < NodeCount; ++n)
        if (isLegal[size_t(n)] && outcome[size_t(n)] && distance[size_t(n)] < 0)
            throw std::logic_error("a decided position without a distance");
    // Every win here is a win under the fifty-move rule too.
    if (longest > 100) throw std::logic_error("a distance beyond the fifty-move rule");
}

Verdict EndgameSolver::verdict(const Placement& p) const {
    const auto n = size_t(node(p));
    Verdict v;
    v.wdl = outcome[n];  // NOLINT(bugprone-signed-char-misuse): a signed outcome, -2 to 2
    v.mated = isMated[n];
    // Stored distances are not negative, so the loser's sign is added here: a lost 6 becomes -6.
    // Mate is stored as 0 and must turn into -1, since 0 stands for a draw. Illegal placements
    // also answer 0.
    v.dtz = v.wdl > 0 ? distance[n] : v.wdl < 0 ? (v.mated ? -1 : -distance[n]) : 0;
    return v;
}

}  // namespace tbtest
