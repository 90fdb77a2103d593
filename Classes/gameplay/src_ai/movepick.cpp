#include "movepick.h"

#include <algorithm>

namespace {

// Stages of the three move sequences and of the evasions. Each sequence
// starts at its hash-move stage, or one stage later when there is none.
enum Stages {
    MAIN_TT,
    CAPTURE_INIT,
    GOOD_CAPTURE,
    KILLER0,
    KILLER1,
    COUNTERMOVE,
    QUIET_INIT,
    QUIET,
    BAD_CAPTURE,
    EVASION_TT,
    EVASION_INIT,
    EVASION,
    PROBCUT_TT,
    PROBCUT_INIT,
    PROBCUT,
    QSEARCH_TT,
    QCAPTURE_INIT,
    QCAPTURE,
    QCHECK
};

// Sorts the moves scoring at least limit to the front, best first, equal
// scores in list order; the first entry always belongs to the sorted part.
// The rest stays unsorted: quiet moves past the limit are rarely reached.
void partial_sort_moves(ExtMove* begin, ExtMove* end, int limit) {
    for (ExtMove *sortedEnd = begin, *p = begin + 1; p < end; ++p)
        if (p->value >= limit) {
            ExtMove tmp = *p, *q;
            *p = *++sortedEnd;
            for (q = sortedEnd; q != begin && *(q - 1) < tmp; --q) *q = *(q - 1);
            *q = tmp;
        }
}

// Swaps the first best-scoring entry to the front and returns it; captures
// and evasions are selected one at a time instead of being sorted.
Move pick_best_move(ExtMove* begin, ExtMove* end) {
    std::swap(*begin, *std::max_element(begin, end));
    return *begin;
}

}  // namespace

MovePicker::MovePicker(const Position& p, Move ttm, Depth d, const ButterflyHistory* mh,
                       const CapturePieceToHistory* cph, const PieceToHistory** ch, Move cm,
                       Move* killers)
    : pos(p),
      mainHistory(mh),
      captureHistory(cph),
      continuationHistory(ch),
      refutations{{killers[0], 0}, {killers[1], 0}, {cm, 0}},
      recaptureSquare(SQ_NONE),
      threshold(VALUE_ZERO),
      depth(d) {
    ENGINE_CHECK(d > DEPTH_ZERO);

    stage = pos.checkers() ? EVASION_TT : MAIN_TT;
    ttMove = ttm && pos.pseudo_legal(ttm) ? ttm : MOVE_NONE;
    stage += (ttMove == MOVE_NONE);
}

MovePicker::MovePicker(const Position& p, Move ttm, Depth d, const ButterflyHistory* mh,
                       const CapturePieceToHistory* cph, Square s)
    : pos(p),
      mainHistory(mh),
      captureHistory(cph),
      continuationHistory(nullptr),
      refutations{},
      recaptureSquare(s),
      threshold(VALUE_ZERO),
      depth(d) {
    ENGINE_CHECK(d <= DEPTH_ZERO);

    stage = pos.checkers() ? EVASION_TT : QSEARCH_TT;
    ttMove = ttm && pos.pseudo_legal(ttm) &&
                     (depth > DEPTH_QS_RECAPTURES || to_sq(ttm) == recaptureSquare)
                 ? ttm
                 : MOVE_NONE;
    stage += (ttMove == MOVE_NONE);
}

MovePicker::MovePicker(const Position& p, Move ttm, Value th, const CapturePieceToHistory* cph)
    : pos(p),
      mainHistory(nullptr),
      captureHistory(cph),
      continuationHistory(nullptr),
      refutations{},
      recaptureSquare(SQ_NONE),
      threshold(th),
      depth(DEPTH_ZERO) {
    ENGINE_CHECK(!pos.checkers());

    stage = PROBCUT_TT;
    ttMove = ttm && pos.pseudo_legal(ttm) && pos.capture(ttm) && pos.see_ge(ttm, threshold)
                 ? ttm
                 : MOVE_NONE;
    stage += (ttMove == MOVE_NONE);
}

// Captures by the value of the victim plus their history; quiet moves by
// their histories; evasions with every capture ahead of every quiet move.
template <GenType Type>
void MovePicker::score() {
    static_assert(Type == CAPTURE_MOVES || Type == QUIET_MOVES || Type == EVASION_MOVES,
                  "only these kinds are scored");

    for (auto& m : *this) {
        const Square to = to_sq(m);
        const Piece pc = pos.moved_piece(m);

        if (Type == CAPTURE_MOVES)
            m.value = PieceValue[MG][pos.piece_on(to)] +
                      (*captureHistory)[pc][to][type_of(pos.piece_on(to))];

        else if (Type == QUIET_MOVES)
            m.value = (*mainHistory)[pos.side_to_move()][from_to(m)] +
                      (*continuationHistory[0])[pc][to] + (*continuationHistory[1])[pc][to] +
                      (*continuationHistory[3])[pc][to];

        else if (pos.capture(m))
            m.value = PieceValue[MG][pos.piece_on(to)] - type_of(pc);
        else
            m.value = (*mainHistory)[pos.side_to_move()][from_to(m)] - (1 << 28);
    }
}

// A step that returns a move leaves the stage as it is, so the next call
// resumes there; a step that ends moves on to the next stage in the same call.
Move MovePicker::next_move(bool skipQuiets) {
    Move move;

    switch (stage) {
        case MAIN_TT:
        case EVASION_TT:
        case QSEARCH_TT:
        case PROBCUT_TT:
            ++stage;
            return ttMove;

        case CAPTURE_INIT:
        case PROBCUT_INIT:
        case QCAPTURE_INIT:
            endBadCaptures = cur = moves;
            endMoves = generate<CAPTURE_MOVES>(pos, cur);
            score<CAPTURE_MOVES>();
            ++stage;
            return next_move(skipQuiets);

        case GOOD_CAPTURE:
            while (cur < endMoves) {
                move = pick_best_move(cur++, endMoves);
                if (move == ttMove) continue;
                // The better a capture looks, the more it may lose in the
                // exchange and still come early; the others wait for the end.
                if (pos.see_ge(move, Value(-55 * (cur - 1)->value / 1024))) return move;

                *endBadCaptures++ = move;
            }

            // A counter move equal to a killer would be tried twice.
            if (refutations[2].move == refutations[0].move ||
                refutations[2].move == refutations[1].move)
                refutations[2].move = MOVE_NONE;

            ++stage;
            [[fallthrough]];

        case KILLER0:
        case KILLER1:
        case COUNTERMOVE:
            while (stage <= COUNTERMOVE) {
                move = refutations[stage++ - KILLER0].move;
                if (move != MOVE_NONE && move != ttMove && pos.pseudo_legal(move) &&
                    !pos.capture(move))
                    return move;
            }
            [[fallthrough]];

        case QUIET_INIT:
            cur = endBadCaptures;
            endMoves = generate<QUIET_MOVES>(pos, cur);
            score<QUIET_MOVES>();
            partial_sort_moves(cur, endMoves, -4000 * depth);
            ++stage;
            [[fallthrough]];

        case QUIET:
            while (cur < endMoves && !skipQuiets) {
                move = *cur++;
                if (move != ttMove && move != refutations[0].move && move != refutations[1].move &&
                    move != refutations[2].move)
                    return move;
            }
            ++stage;
            cur = moves;  // the bad captures were set aside at the start
            [[fallthrough]];

        case BAD_CAPTURE:
            if (cur < endBadCaptures) return *cur++;
            return MOVE_NONE;

        case EVASION_INIT:
            cur = moves;
            endMoves = generate<EVASION_MOVES>(pos, cur);
            score<EVASION_MOVES>();
            ++stage;
            [[fallthrough]];

        case EVASION:
            while (cur < endMoves) {
                move = pick_best_move(cur++, endMoves);
                if (move != ttMove) return move;
            }
            return MOVE_NONE;

        case PROBCUT:
            while (cur < endMoves) {
                move = pick_best_move(cur++, endMoves);
                if (move != ttMove && pos.see_ge(move, threshold)) return move;
            }
            return MOVE_NONE;

        case QCAPTURE:
            while (cur < endMoves) {
                move = pick_best_move(cur++, endMoves);
                if (move != ttMove &&
                    (depth > DEPTH_QS_RECAPTURES || to_sq(move) == recaptureSquare))
                    return move;
            }

            // Quiet checks are tried only at the first quiescence level.
            if (depth != DEPTH_QS_CHECKS) return MOVE_NONE;

            ++stage;
            cur = moves;
            endMoves = generate<QUIET_CHECK_MOVES>(pos, cur);
            [[fallthrough]];

        case QCHECK:
            while (cur < endMoves) {
                move = *cur++;
                if (move != ttMove) return move;
            }
            return MOVE_NONE;

        default:
            ENGINE_CHECK(false);
    }
    return MOVE_NONE;
}
