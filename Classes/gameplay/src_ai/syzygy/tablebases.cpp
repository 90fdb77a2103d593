/*
 * Combines table lookups with a small search over captures and pawn moves to answer outcome and
 * distance probes, then uses those probes to cut down the root move list. The root filters play
 * each root move, probe the position after it and take the move back before looking at the result.
 * Every probe passes through probe_with_captures, which calls itself on captures and reads a table
 * only when those moves do not settle the matter. A ProbeState is passed down the whole chain and
 * must be checked first, because a failure returns 0, which also means a draw.
 */
#include "tablebases.h"

#include <algorithm>

#include "../movegen.h"
#include "../position.h"
#include "tbtables.h"

int Tablebases::MaxCardinality = 0;
int Tablebases::Cardinality = 0;
bool Tablebases::RootInTB = false;
bool Tablebases::UseRule50 = true;
Depth Tablebases::ProbeDepth = DEPTH_ZERO;
Value Tablebases::Score = VALUE_ZERO;

namespace Tablebases {

namespace {

// Root scores by outcome: a win just below the mate range.
constexpr Value WDLToValue[] = {Value(-VALUE_MATE + MAX_PLY + 1), Value(VALUE_DRAW - 2), VALUE_DRAW,
                                Value(VALUE_DRAW + 2), Value(VALUE_MATE - MAX_PLY - 1)};

template <typename T>
int sign_of(T v) {
    return (T(0) < v) - (v < T(0));
}

enum class Variant { Captures, Zeroing };

// A capture or a pawn move resets the fifty-move counter.
bool zeroes(const Position& pos, Move m) {
    return pos.capture(m) || type_of(pos.moved_piece(m)) == PAWN;
}

bool is_mated(const Position& pos) {
    return pos.checkers() && !MoveList<LEGAL>(pos).size();
}

int dtz_of_zeroing_move(WDLScore wdl) {
    return wdl == WDLWin           ? 1
           : wdl == WDLCursedWin   ? 101
           : wdl == WDLBlessedLoss ? -101
           : wdl == WDLLoss        ? -1
                                   : 0;
}

template <typename Entry>
int probe_table_entry(Position& pos, ProbeState* state, WDLScore wdl = WDLDraw) {
    // Bare kings are a draw without any table; *state is left as the caller set it.
    if (pos.pieces() == pos.pieces(KING)) return 0;

    Entry* e = nullptr;
    if constexpr (Entry::kind == TBKind::WDL)
        e = find_wdl(pos.material_key());
    else
        e = find_dtz(pos.material_key());

    if (!e || !map_table_file(*e, pos)) {
        *state = FAIL;
        return 0;
    }
    return do_probe_table(pos, *e, wdl, state);
}

// The outcome with the explicit captures (and, in the zeroing variant, pawn
// moves) tried first: the stored value may be wrong where only such moves
// exist or where an en passant capture is possible, so they decide whenever
// they are at least as good.
WDLScore probe_with_captures(Position& pos, ProbeState* state, Variant variant) {
    WDLScore best = WDLLoss;
    StateInfo st;
    const MoveList<LEGAL> moves(pos);
    size_t considered = 0;

    for (const Move move : moves) {
        if (!pos.capture(move) &&
            (variant == Variant::Captures || type_of(pos.moved_piece(move)) != PAWN))
            continue;

        ++considered;
        pos.do_move(move, st);
        // The reply is scored from the opponent's side, hence the minus. Below the first move only
        // captures are followed, so each level has one piece fewer and the recursion ends.
        const auto value = WDLScore(-probe_with_captures(pos, state, Variant::Captures));
        pos.undo_move(move);

        if (*state == FAIL) return WDLDraw;

        if (value > best) {
            best = value;
            if (value >= WDLWin) {
                *state = ZEROING_BEST_MOVE;
                return value;
            }
        }
    }

    // Without the test for a nonzero count, a position with no legal moves (0 == 0) would skip the
    // table and come out as a loss.
    const bool noMoreMoves = considered && considered == moves.size();
    WDLScore value;
    if (noMoreMoves)
        value = best;
    else {
        value = WDLScore(probe_table_entry<WDLEntry>(pos, state));
        if (*state == FAIL) return WDLDraw;
    }

    // A tie goes to the explicit move. At a draw or a loss with other moves left the state stays
    // OK, so probe_dtz does not treat a capture or pawn move as the answer.
    if (best >= value) {
        *state = best > WDLDraw || noMoreMoves ? ZEROING_BEST_MOVE : OK;
        return best;
    }
    *state = OK;
    return value;
}

// True when the position repeated an earlier one since the last capture or
// pawn move.
bool repeated_since_zeroing(const StateInfo* st) {
    // Each pass compares one position with those 4, 6, 8... plies before it, then steps back a
    // ply, so repetitions between two earlier positions are found as well.
    while (true) {
        const int e = std::min(st->rule50, st->pliesFromNull);
        if (e < 4) return false;
        const StateInfo* stp = st->previous->previous;
        for (int back = 4; back <= e; back += 2) {
            stp = stp->previous->previous;
            if (stp->key == st->key) return true;
        }
        st = st->previous;
    }
}

}  // namespace

WDLScore probe_wdl(Position& pos, ProbeState* result) {
    *result = OK;
    return probe_with_captures(pos, result, Variant::Captures);
}

int probe_dtz(Position& pos, ProbeState* result) {
    *result = OK;
    const WDLScore wdl = probe_with_captures(pos, result, Variant::Zeroing);

    if (*result == FAIL || wdl == WDLDraw) return 0;
    if (*result == ZEROING_BEST_MOVE) return dtz_of_zeroing_move(wdl);

    const int dtz = probe_table_entry<DTZEntry>(pos, result, wdl);
    if (*result == FAIL) return 0;

    // Outcomes spoilt by the fifty-move rule are moved past 100: a table distance of 5 becomes 105
    // for a cursed win and -105 for a blessed loss.
    if (*result != CHANGE_STM)
        return (dtz + 100 * (wdl == WDLBlessedLoss || wdl == WDLCursedWin)) * sign_of(wdl);

    // The table holds the other side to move: one ply more than the best
    // reply. A move that mates is one ply from the end, like a zeroing one.
    int minDTZ = 0xFFFF;
    StateInfo st;
    for (const Move move : MoveList<LEGAL>(pos)) {
        const bool zeroing = zeroes(pos, move);
        pos.do_move(move, st);

        int d;
        bool mates = false;
        if (zeroing)
            d = -dtz_of_zeroing_move(probe_with_captures(pos, result, Variant::Captures));
        else if (is_mated(pos)) {
            d = 1;
            mates = true;
        } else
            d = -probe_dtz(pos, result);

        pos.undo_move(move);
        if (*result == FAIL) return 0;

        // The reply's distance starts one ply later, so it grows away from zero: 4 becomes 5, -4
        // becomes -5, and a draw stays 0.
        if (!zeroing && !mates) d += sign_of(d);
        // The signed minimum serves both sides: from 5 and 9 a winner takes 5, from -3 and -9 a
        // loser takes -9, the longest defence. Moves that change the outcome are skipped.
        if (d < minDTZ && sign_of(d) == sign_of(wdl)) minDTZ = d;
    }
    return minDTZ == 0xFFFF ? -1 : minDTZ;
}

// Scores each root move by its distance, then keeps those that fit the root's outcome. Nothing is
// erased until every probe has succeeded, though some scores may already be overwritten on a false
// return.
bool root_probe(Position& pos, Search::RootMoves& rootMoves, Value& score) {
    ENGINE_CHECK_MSG(!rootMoves.empty(), "!rootMoves.empty()");

    ProbeState result;
    const int dtz = probe_dtz(pos, &result);
    if (result == FAIL) return false;

    StateInfo st;
    for (Search::RootMove& rm : rootMoves) {
        const Move move = rm.pv[0];
        pos.do_move(move, st);

        int v = 0;
        if (pos.checkers() && dtz > 0 && !MoveList<LEGAL>(pos).size())
            v = 1;
        else if (pos.rule50_count() != 0) {
            // A nonzero counter means the move did not zero, so its distance is needed, plus one
            // ply for the move itself. After a zeroing move the outcome alone gives the distance.
            v = -probe_dtz(pos, &result);
            v = v > 0 ? v + 1 : v < 0 ? v - 1 : v;
        } else
            v = dtz_of_zeroing_move(WDLScore(-probe_wdl(pos, &result)));

        pos.undo_move(move);
        if (result == FAIL) return false;
        rm.score = Value(v);
    }

    const int cnt50 = pos.rule50_count();
    // The plies already counted matter: a distance of 60 is a win with the counter at 30 (90), but
    // a cursed win at 50 (110).
    const WDLScore wdl = dtz > 0   ? (dtz + cnt50 <= 100 ? WDLWin : WDLCursedWin)
                         : dtz < 0 ? (cnt50 - dtz <= 100 ? WDLLoss : WDLBlessedLoss)
                                   : WDLDraw;

    score = WDLToValue[wdl + 2];
    // Gives less than half a pawn, shrinking as the zeroing move gets later: distance 80 with the
    // counter at 40 scores 80/200 of PawnValueEg.
    if (wdl == WDLCursedWin && dtz <= 100)
        score = Value((200 - dtz - cnt50) * int(PawnValueEg) / 200);
    else if (wdl == WDLBlessedLoss && dtz >= -100)
        score = Value(-((200 + dtz - cnt50) * int(PawnValueEg) / 200));

    auto keepOnly = [&](auto keep) {
        rootMoves.erase(std::stable_partition(rootMoves.begin(), rootMoves.end(), keep),
                        rootMoves.end());
    };

    if (dtz > 0) {
        int best = 0xFFFF;
        for (const Search::RootMove& rm : rootMoves)
            if (rm.score > 0 && rm.score < best) best = rm.score;

        // With no repetition to fear, any move that still zeroes in time will
        // do; the search then picks among them.
        int max = best;
        // With the counter at 20 and a best distance of 7, moves up to 79 are kept.
        if (!repeated_since_zeroing(pos.state()) && best + cnt50 <= 99) max = 99 - cnt50;

        keepOnly([&](const Search::RootMove& rm) { return rm.score > 0 && rm.score <= max; });
    } else if (dtz < 0) {
        int best = 0;
        for (const Search::RootMove& rm : rootMoves)
            if (rm.score < best) best = rm.score;

        // When the fifty-move rule saves the game anyway, every move keeps it.
        if (cnt50 - 2 * best < 100) return true;

        keepOnly([&](const Search::RootMove& rm) { return rm.score == best; });
    } else
        keepOnly([](const Search::RootMove& rm) { return rm.score == VALUE_DRAW; });

    return true;
}

// Coarser than root_probe: it ignores distances and the fifty-move counter, and keeps every move
// that ties for the best outcome.
bool root_probe_wdl(Position& pos, Search::RootMoves& rootMoves, Value& score) {
    ProbeState result;
    const WDLScore wdl = probe_wdl(pos, &result);
    if (result == FAIL) return false;
    score = WDLToValue[wdl + 2];

    int best = WDLLoss;
    StateInfo st;
    for (Search::RootMove& rm : rootMoves) {
        const Move move = rm.pv[0];
        pos.do_move(move, st);
        const int v = -probe_wdl(pos, &result);
        pos.undo_move(move);
        if (result == FAIL) return false;
        rm.score = Value(v);
        best = std::max(best, v);
    }

    rootMoves.erase(
        std::stable_partition(rootMoves.begin(), rootMoves.end(),
                              [&](const Search::RootMove& rm) { return rm.score == best; }),
        rootMoves.end());
    return true;
}

}  // namespace Tablebases
