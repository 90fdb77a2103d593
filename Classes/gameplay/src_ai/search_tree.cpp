// The tree search: alpha-beta with its pruning, reductions and extensions,
// the quiescence search below it, and the history updates they make.

#include "search_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "engine_host.h"
#include "levelchoice.h"
#include "misc.h"
#include "movegen.h"
#include "movepick.h"
#include "position.h"
#include "prng.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "timeman.h"
#include "tt.h"
#include "uci.h"

#include "evaluate.h"

namespace SearchTree {

int ReductionTable[2][2][64][64];
int MoveCountLimits[2][16];

}  // namespace SearchTree

namespace TB = Tablebases;

using namespace Search;
using namespace SearchTree;

namespace {

// The static evaluation may exceed beta by this much at a shallow node before
// the node is cut without a search.
Value static_eval_margin(Depth d, bool improving) {
    return Value((175 - 50 * improving) * d / ONE_PLY);
}

// Whether the move checks, the cheap way when no piece of ours shields the
// enemy king and the move is an ordinary one.
bool fast_gives_check(const Position& pos, Move m) {
    const Color us = pos.side_to_move();
    return (type_of(m) == NORMAL && !(pos.blockers_for_king(~us) & pos.pieces(us)))
               ? bool(pos.check_squares(type_of(pos.moved_piece(m))) & to_sq(m))
               : pos.gives_check(m);
}

template <NodeType NT, bool InCheck>
Value qsearch(Position& pos, Stack* ss, Value alpha, Value beta, Depth depth = DEPTH_ZERO);

Value value_to_tt(Value v, int ply);
Value tt_value_to_search(Value v, int ply);
void copy_pv(Move* pv, Move move, Move* childPv);
void update_continuation_stats(Stack* ss, Piece pc, Square to, int bonus);
void update_quiet_history(const Position& pos, Stack* ss, Move move, Move* quiets, int quietCount,
                          int bonus);
void update_capture_history(const Position& pos, Move move, Move* captures, int captureCount,
                            int bonus);

}  // namespace

namespace SearchTree {

// The alpha-beta search, in principal-variation and null-window form.
template <NodeType NT>
Value search(Position& pos, Stack* ss, Value alpha, Value beta, Depth depth, bool cutNode,
             bool noEarlyPruning) {
    constexpr bool PvNode = NT == NODE_PV;
    const bool rootNode = PvNode && ss->ply == 0;

    ENGINE_CHECK(-VALUE_INFINITE <= alpha && alpha < beta && beta <= VALUE_INFINITE);
    ENGINE_CHECK(PvNode || (alpha == beta - 1));
    ENGINE_CHECK(DEPTH_ZERO < depth && depth < DEPTH_MAX);
    ENGINE_CHECK(!(PvNode && cutNode));
    ENGINE_CHECK(depth / ONE_PLY * ONE_PLY == depth);

    Move pv[MAX_PLY + 1], capturesSearched[32], quietsSearched[64];
    StateInfo st;
    TTEntry* tte;
    Key posKey;
    Move ttMove, move, excludedMove, bestMove;
    Depth extension, newDepth;
    Value bestValue, value, ttValue, eval, maxValue;
    bool ttHit, inCheck, givesCheck, singularExtensionNode, improving;
    bool captureOrPromotion, doFullDepthSearch, moveCountPruning, skipQuiets, ttCapture, pvExact;
    Piece movedPiece;
    int moveCount, captureCount, quietCount;

    // Start the node; the main thread watches the clock.
    Thread* thisThread = pos.this_thread();
    inCheck = pos.checkers();
    const Color us = pos.side_to_move();
    moveCount = captureCount = quietCount = ss->moveCount = 0;
    bestValue = -VALUE_INFINITE;
    maxValue = VALUE_INFINITE;

    if (thisThread == Threads.main()) static_cast<MainThread*>(thisThread)->check_time();

    // The selective depth reported in the info line.
    if (PvNode && thisThread->selectiveDepth < ss->ply + 1)
        thisThread->selectiveDepth = ss->ply + 1;

    if (!rootNode) {
        // Early exit: a stop, a draw or the ply limit end the node at once.
        if (Threads.stop.load(std::memory_order_relaxed) || pos.is_draw(ss->ply) ||
            ss->ply >= MAX_PLY)
            return (ss->ply >= MAX_PLY && !inCheck) ? Eval::evaluate(pos) : VALUE_DRAW;

        // Mate distance pruning: no line from here can beat a mate already
        // found closer to the root.
        alpha = std::max(mated_in(ss->ply), alpha);
        beta = std::min(mate_in(ss->ply + 1), beta);
        if (alpha >= beta) return alpha;
    }

    // Prepare the entries of the children.
    ENGINE_CHECK(0 <= ss->ply && ss->ply < MAX_PLY);

    (ss + 1)->ply = ss->ply + 1;
    ss->currentMove = (ss + 1)->excludedMove = bestMove = MOVE_NONE;
    ss->pieceToHistory = &thisThread->continuationHistory[NO_PIECE][0];
    (ss + 2)->killerMoves[0] = (ss + 2)->killerMoves[1] = MOVE_NONE;
    (ss + 2)->historyScore = 0;
    const Square prevSq = to_sq((ss - 1)->currentMove);

    // Table probe. A singular-extension search of this node uses its
    // own key, so that it neither reads nor spoils the node's entry.
    excludedMove = ss->excludedMove;
    posKey = pos.key() ^ Key(int64_t(int32_t(uint32_t(excludedMove) << 16)));
    tte = TT.probe(posKey, ttHit);
    ttValue = ttHit ? tt_value_to_search(tte->value(), ss->ply) : VALUE_NONE;
    ttMove = rootNode ? thisThread->rootMoves[thisThread->multiPvIndex].pv[0]
             : ttHit  ? tte->move()
                      : MOVE_NONE;

    // Table cut-off: a deep enough entry whose bound settles the window ends a
    // null-window node, and teaches the histories what it learnt.
    if (!PvNode && ttHit && tte->depth() >= depth && ttValue != VALUE_NONE &&
        (ttValue >= beta ? (tte->bound() & BOUND_LOWER) : (tte->bound() & BOUND_UPPER))) {
        if (ttMove) {
            if (ttValue >= beta) {
                if (!pos.capture_or_promotion(ttMove))
                    update_quiet_history(pos, ss, ttMove, nullptr, 0, history_bonus(depth));

                // The move that led here was refuted at once.
                if ((ss - 1)->moveCount == 1 && !pos.captured_piece())
                    update_continuation_stats(ss - 1, pos.piece_on(prevSq), prevSq,
                                              -history_bonus(depth + ONE_PLY));
            } else if (!pos.capture_or_promotion(ttMove)) {
                const int penalty = -history_bonus(depth);
                thisThread->butterflyHistory[us][from_to(ttMove)] << penalty;
                update_continuation_stats(ss, pos.moved_piece(ttMove), to_sq(ttMove), penalty);
            }
        }
        return ttValue;
    }

    // Tablebases answer exactly where they cover the position.
    if (!rootNode && TB::Cardinality) {
        const int piecesCount = popcount(pos.pieces());

        if (piecesCount <= TB::Cardinality &&
            (piecesCount < TB::Cardinality || depth >= TB::ProbeDepth) && pos.rule50_count() == 0 &&
            !pos.can_castle(ANY_CASTLING)) {
            TB::ProbeState err;
            const TB::WDLScore wdl = Tablebases::probe_wdl(pos, &err);

            if (err != TB::ProbeState::FAIL) {
                thisThread->tablebaseHits.fetch_add(1, std::memory_order_relaxed);

                const int drawScore = TB::UseRule50 ? 1 : 0;

                value = wdl < -drawScore  ? -VALUE_MATE + MAX_PLY + ss->ply + 1
                        : wdl > drawScore ? VALUE_MATE - MAX_PLY - ss->ply - 1
                                          : VALUE_DRAW + 2 * wdl * drawScore;

                const Bound b = wdl < -drawScore  ? BOUND_UPPER
                                : wdl > drawScore ? BOUND_LOWER
                                                  : BOUND_EXACT;

                if (b == BOUND_EXACT || (b == BOUND_LOWER ? value >= beta : value <= alpha)) {
                    tte->save(posKey, value_to_tt(value, ss->ply), b,
                              std::min(DEPTH_MAX - ONE_PLY, depth + 6 * ONE_PLY), MOVE_NONE,
                              VALUE_NONE, TT.generation());

                    return value;
                }

                if (PvNode) {
                    if (b == BOUND_LOWER)
                        bestValue = value, alpha = std::max(alpha, bestValue);
                    else
                        maxValue = value;
                }
            }
        }
    }

    // Static evaluation, corrected by a table value whose bound
    // points the right way.
    if (inCheck) {
        ss->staticEvaluation = eval = VALUE_NONE;
        improving = true;
    } else {
        if (ttHit) {
            if ((ss->staticEvaluation = eval = tte->eval()) == VALUE_NONE)
                eval = ss->staticEvaluation = Eval::evaluate(pos);

            if (ttValue != VALUE_NONE &&
                (tte->bound() & (ttValue > eval ? BOUND_LOWER : BOUND_UPPER)))
                eval = ttValue;
        } else {
            // After a null move the evaluation is the parent's, seen from
            // the other side, with the tempo moving over.
            ss->staticEvaluation = eval = (ss - 1)->currentMove != MOVE_NULL
                                              ? Eval::evaluate(pos)
                                              : -(ss - 1)->staticEvaluation + 2 * Eval::TempoBonus;

            tte->save(posKey, VALUE_NONE, BOUND_NONE, DEPTH_NONE, MOVE_NONE, ss->staticEvaluation,
                      TT.generation());
        }

        improving = ss->staticEvaluation >= (ss - 2)->staticEvaluation ||
                    (ss - 2)->staticEvaluation == VALUE_NONE;
    }

    // Early pruning and preparation before any move is tried; they need a
    // quiet position with pieces (zugzwang makes them unsound with pawns only).
    if (!inCheck && !noEarlyPruning && pos.non_pawn_material(us)) {
        // Razoring: far below alpha, only captures can help.
        if (!PvNode && depth <= 2 * ONE_PLY) {
            if (depth == ONE_PLY && eval + 590 <= alpha)
                return qsearch<NODE_NON_PV, false>(pos, ss, alpha, alpha + 1);

            if (eval + 604 <= alpha) {
                const Value ralpha = alpha - 604;
                const Value v = qsearch<NODE_NON_PV, false>(pos, ss, ralpha, ralpha + 1);
                if (v <= ralpha) return v;
            }
        }

        // Futility: so far above beta that one move cannot undo it.
        if (!rootNode && depth < 7 * ONE_PLY &&
            eval - static_eval_margin(depth, improving) >= beta && eval < VALUE_KNOWN_WIN)
            return eval;

        // Null move: if passing still fails high, a real move will
        // too. Deep or decisive cut-offs are verified with a reduced search in
        // which null moves of this side are refused.
        if (!PvNode && eval >= beta && ss->staticEvaluation >= beta - 36 * depth / ONE_PLY + 225 &&
            (ss->ply >= thisThread->nullMoveMinPly ||
             ss->ply % 2 != thisThread->nullMovePlyParity)) {
            ENGINE_CHECK(eval - beta >= 0);

            const Depth R = Depth(
                ((823 + 67 * depth / ONE_PLY) / 256 + std::min(int(eval - beta) / PawnValueMg, 3)) *
                ONE_PLY);

            ss->currentMove = MOVE_NULL;
            ss->pieceToHistory = &thisThread->continuationHistory[NO_PIECE][0];

            pos.do_null_move(st);
            Value nullValue = depth - R < ONE_PLY
                                  ? -qsearch<NODE_NON_PV, false>(pos, ss + 1, -beta, -beta + 1)
                                  : -search<NODE_NON_PV>(pos, ss + 1, -beta, -beta + 1, depth - R,
                                                         !cutNode, true);
            pos.undo_null_move();

            if (nullValue >= beta) {
                // An unproven mate is not returned.
                if (nullValue >= VALUE_MATE_IN_MAX_PLY) nullValue = beta;

                if (abs(beta) < VALUE_KNOWN_WIN &&
                    (depth < 12 * ONE_PLY || thisThread->nullMoveMinPly))
                    return nullValue;

                thisThread->nullMoveMinPly = ss->ply + 3 * (depth - R) / (4 * ONE_PLY);
                thisThread->nullMovePlyParity = ss->ply % 2;

                const Value v =
                    depth - R < ONE_PLY
                        ? qsearch<NODE_NON_PV, false>(pos, ss, beta - 1, beta)
                        : search<NODE_NON_PV>(pos, ss, beta - 1, beta, depth - R, false, true);

                thisThread->nullMoveMinPly = thisThread->nullMovePlyParity = 0;

                if (v >= beta) return nullValue;
            }
        }

        // ProbCut: a good capture that beats beta by a margin in a
        // shallow search very likely beats beta in the full one.
        if (!PvNode && depth >= 5 * ONE_PLY && abs(beta) < VALUE_MATE_IN_MAX_PLY) {
            ENGINE_CHECK(is_ok((ss - 1)->currentMove));

            const Value rbeta = std::min(beta + 200, VALUE_INFINITE);
            MovePicker mp(pos, ttMove, rbeta - ss->staticEvaluation, &thisThread->captureHistory);
            int probCutCount = 0;

            while ((move = mp.next_move()) != MOVE_NONE && probCutCount < depth / ONE_PLY - 3)
                if (pos.legal(move)) {
                    probCutCount++;

                    ss->currentMove = move;
                    ss->pieceToHistory =
                        &thisThread->continuationHistory[pos.moved_piece(move)][to_sq(move)];

                    ENGINE_CHECK(depth >= 5 * ONE_PLY);

                    pos.do_move(move, st);

                    // A one-ply search screens the capture first.
                    if (depth != 5 * ONE_PLY)
                        value = -search<NODE_NON_PV>(pos, ss + 1, -rbeta, -rbeta + 1, ONE_PLY,
                                                     !cutNode, true);

                    if (depth == 5 * ONE_PLY || value >= rbeta)
                        value = -search<NODE_NON_PV>(pos, ss + 1, -rbeta, -rbeta + 1,
                                                     depth - 4 * ONE_PLY, !cutNode, false);

                    pos.undo_move(move);

                    if (value >= rbeta) return value;
                }
        }

        // Internal iterative deepening finds a move to try first.
        if (depth >= 6 * ONE_PLY && !ttMove && (PvNode || ss->staticEvaluation + 256 >= beta)) {
            const auto d = Depth((3 * depth / (4 * ONE_PLY) - 2) * ONE_PLY);
            search<NT>(pos, ss, alpha, beta, d, cutNode, true);

            tte = TT.probe(posKey, ttHit);
            ttValue = ttHit ? tt_value_to_search(tte->value(), ss->ply) : VALUE_NONE;
            ttMove = ttHit ? tte->move() : MOVE_NONE;
        }
    }

    // Moves loop set-up.
    const PieceToHistory* contHist[] = {(ss - 1)->pieceToHistory, (ss - 2)->pieceToHistory, nullptr,
                                        (ss - 4)->pieceToHistory};
    const Move countermove = thisThread->counterMoveTable[pos.piece_on(prevSq)][prevSq];

    MovePicker mp(pos, ttMove, depth, &thisThread->butterflyHistory, &thisThread->captureHistory,
                  contHist, countermove, ss->killerMoves);
    value = bestValue;

    // A table move whose lower bound was searched nearly as deep may be the
    // only good move; the extensions below test that.
    singularExtensionNode = !rootNode && depth >= 8 * ONE_PLY && ttMove != MOVE_NONE &&
                            ttValue != VALUE_NONE && !excludedMove &&
                            (tte->bound() & BOUND_LOWER) && tte->depth() >= depth - 3 * ONE_PLY;
    skipQuiets = false;
    ttCapture = false;
    pvExact = PvNode && ttHit && tte->bound() == BOUND_EXACT;

    // Moves loop: try the moves until one cuts off or none is left.
    while ((move = mp.next_move(skipQuiets)) != MOVE_NONE) {
        ENGINE_CHECK(is_ok(move));

        if (move == excludedMove) continue;

        // At the root only the moves of this line and later ones are tried.
        if (rootNode && !std::count(thisThread->rootMoves.begin() + long(thisThread->multiPvIndex),
                                    thisThread->rootMoves.end(), move))
            continue;

        ss->moveCount = ++moveCount;

        if (rootNode && thisThread == Threads.main() && Time.elapsed() > 3000)
            sync_cout << "info depth " << depth / ONE_PLY << " currmove "
                      << UCI::move(move, pos.is_chess960()) << " currmovenumber "
                      << moveCount + int(thisThread->multiPvIndex) << sync_endl;

        if (PvNode) (ss + 1)->pv = nullptr;

        extension = DEPTH_ZERO;
        captureOrPromotion = pos.capture_or_promotion(move);
        movedPiece = pos.moved_piece(move);
        givesCheck = fast_gives_check(pos, move);

        moveCountPruning =
            depth < 16 * ONE_PLY && moveCount >= MoveCountLimits[improving][depth / ONE_PLY];

        // Extensions. The table move is singular when every other move fails
        // low against a bound below its value; a safe check is extended too.
        if (singularExtensionNode && move == ttMove && pos.legal(move)) {
            const Value rBeta = std::max(ttValue - 2 * depth / ONE_PLY, -VALUE_MATE);
            ss->excludedMove = move;
            value = search<NODE_NON_PV>(pos, ss, rBeta - 1, rBeta, depth / 2, cutNode, true);
            ss->excludedMove = MOVE_NONE;

            if (value < rBeta) extension = ONE_PLY;
        } else if (givesCheck && !moveCountPruning && pos.see_ge(move, VALUE_ZERO))
            extension = ONE_PLY;

        newDepth = depth - ONE_PLY + extension;

        // Shallow pruning of moves unlikely to matter, once a line not losing
        // to mate is known.
        if (!rootNode && pos.non_pawn_material(us) && bestValue > VALUE_MATED_IN_MAX_PLY) {
            if (!captureOrPromotion && !givesCheck &&
                (!pos.advanced_pawn_push(move) || pos.non_pawn_material() >= Value(5000))) {
                // Late quiet moves at low depth.
                if (moveCountPruning) {
                    skipQuiets = true;
                    continue;
                }

                const Depth lmrDepth =
                    std::max(newDepth - reduction<PvNode>(improving, depth, moveCount), DEPTH_ZERO);

                // Moves the continuation histories dislike.
                if (lmrDepth < 3 * ONE_PLY && (*contHist[0])[movedPiece][to_sq(move)] < 0 &&
                    (*contHist[1])[movedPiece][to_sq(move)] < 0)
                    continue;

                // Futility of the child: even a margin would not reach alpha.
                if (lmrDepth < 7 * ONE_PLY && !inCheck &&
                    ss->staticEvaluation + 256 + 200 * lmrDepth / ONE_PLY <= alpha)
                    continue;

                // Moves that lose material in the exchange.
                if (lmrDepth < 8 * ONE_PLY &&
                    !pos.see_ge(move, Value(-35 * lmrDepth / ONE_PLY * lmrDepth / ONE_PLY)))
                    continue;
            } else if (depth < 7 * ONE_PLY && !extension &&
                       !pos.see_ge(move, Value(-PawnValueEg * (depth / ONE_PLY))))
                continue;
        }

        prefetch(TT.first_entry(pos.key_after(move)));

        // Legality is tested this late so that pruned moves cost no test.
        if (!rootNode && !pos.legal(move)) {
            ss->moveCount = --moveCount;
            continue;
        }

        if (move == ttMove && captureOrPromotion) ttCapture = true;

        ss->currentMove = move;
        ss->pieceToHistory = &thisThread->continuationHistory[movedPiece][to_sq(move)];

        pos.do_move(move, st, givesCheck);

        // Late moves are searched with a reduced depth first; only a result
        // above alpha earns the full depth.
        if (depth >= 3 * ONE_PLY && moveCount > 1 && (!captureOrPromotion || moveCountPruning)) {
            Depth r = reduction<PvNode>(improving, depth, moveCount);

            if (captureOrPromotion)
                r -= r ? ONE_PLY : DEPTH_ZERO;
            else {
                // The opponent's move was late in its list: likely a weak one.
                if ((ss - 1)->moveCount > 15) r -= ONE_PLY;

                if (pvExact) r -= ONE_PLY;

                // A capture as table move makes quiet alternatives less likely.
                if (ttCapture) r += ONE_PLY;

                if (cutNode) r += 2 * ONE_PLY;

                // A move that takes a piece out of a capture deserves a look.
                else if (type_of(move) == NORMAL &&
                         !pos.see_ge(make_move(to_sq(move), from_sq(move))))
                    r -= 2 * ONE_PLY;

                ss->historyScore =
                    thisThread->butterflyHistory[~pos.side_to_move()][from_to(move)] +
                    (*contHist[0])[movedPiece][to_sq(move)] +
                    (*contHist[1])[movedPiece][to_sq(move)] +
                    (*contHist[3])[movedPiece][to_sq(move)] - 4000;

                if (ss->historyScore >= 0 && (ss - 1)->historyScore < 0)
                    r -= ONE_PLY;
                else if ((ss - 1)->historyScore >= 0 && ss->historyScore < 0)
                    r += ONE_PLY;

                r = std::max(DEPTH_ZERO, Depth((r / ONE_PLY - ss->historyScore / 20000) * ONE_PLY));
            }

            const Depth d = std::max(newDepth - r, ONE_PLY);

            value = -search<NODE_NON_PV>(pos, ss + 1, -(alpha + 1), -alpha, d, true, false);

            doFullDepthSearch = (value > alpha && d != newDepth);
        } else
            doFullDepthSearch = !PvNode || moveCount > 1;

        if (doFullDepthSearch)
            value =
                newDepth < ONE_PLY
                    ? (givesCheck ? -qsearch<NODE_NON_PV, true>(pos, ss + 1, -(alpha + 1), -alpha)
                                  : -qsearch<NODE_NON_PV, false>(pos, ss + 1, -(alpha + 1), -alpha))
                    : -search<NODE_NON_PV>(pos, ss + 1, -(alpha + 1), -alpha, newDepth, !cutNode,
                                           false);

        // In a PV node the first move, and any later one inside the window,
        // is searched again with the full window to get an exact value.
        if (PvNode && (moveCount == 1 || (value > alpha && (rootNode || value < beta)))) {
            (ss + 1)->pv = pv;
            (ss + 1)->pv[0] = MOVE_NONE;

            value = newDepth < ONE_PLY
                        ? (givesCheck ? -qsearch<NODE_PV, true>(pos, ss + 1, -beta, -alpha)
                                      : -qsearch<NODE_PV, false>(pos, ss + 1, -beta, -alpha))
                        : -search<NODE_PV>(pos, ss + 1, -beta, -alpha, newDepth, false, false);
        }

        pos.undo_move(move);

        ENGINE_CHECK(value > -VALUE_INFINITE && value < VALUE_INFINITE);

        // A stopped search's values are meaningless; the caller drops them.
        if (Threads.stop.load(std::memory_order_relaxed)) return VALUE_ZERO;

        if (rootNode) {
            RootMove& rm =
                *std::find(thisThread->rootMoves.begin(), thisThread->rootMoves.end(), move);

            if (moveCount == 1 || value > alpha) {
                rm.score = value;
                rm.selectiveDepth = thisThread->selectiveDepth;
                rm.pv.resize(1);

                ENGINE_CHECK((ss + 1)->pv);

                for (Move* m = (ss + 1)->pv; *m != MOVE_NONE; ++m) rm.pv.push_back(*m);

                // A new best move after the first one hints at instability,
                // which earns the time manager's attention.
                if (moveCount > 1 && thisThread == Threads.main())
                    ++static_cast<MainThread*>(thisThread)->bestMoveChanges;
            } else
                // Moves not established in this iteration sink in the sort.
                rm.score = -VALUE_INFINITE;
        }

        if (value > bestValue) {
            bestValue = value;

            if (value > alpha) {
                bestMove = move;

                if (PvNode && !rootNode) copy_pv(ss->pv, move, (ss + 1)->pv);

                if (PvNode && value < beta)
                    alpha = value;
                else {
                    ENGINE_CHECK(value >= beta);
                    break;
                }
            }
        }

        if (move != bestMove) {
            if (captureOrPromotion && captureCount < 32)
                capturesSearched[captureCount++] = move;

            else if (!captureOrPromotion && quietCount < 64)
                quietsSearched[quietCount++] = move;
        }
    }

    // Results: mate or stalemate without a move, history updates,
    // and the table entry.
    ENGINE_CHECK(moveCount || !inCheck || excludedMove || !MoveList<LEGAL>(pos).size());

    if (!moveCount)
        bestValue = excludedMove ? alpha : inCheck ? mated_in(ss->ply) : VALUE_DRAW;
    else if (bestMove) {
        if (!pos.capture_or_promotion(bestMove))
            update_quiet_history(pos, ss, bestMove, quietsSearched, quietCount,
                                 history_bonus(depth));
        else
            update_capture_history(pos, bestMove, capturesSearched, captureCount,
                                   history_bonus(depth));

        // The opponent's first move here was refuted: it was a poor choice.
        if ((ss - 1)->moveCount == 1 && !pos.captured_piece())
            update_continuation_stats(ss - 1, pos.piece_on(prevSq), prevSq,
                                      -history_bonus(depth + ONE_PLY));
    }
    // A fail low: the opponent's quiet move that led here was a good one.
    else if (depth >= 3 * ONE_PLY && !pos.captured_piece() && is_ok((ss - 1)->currentMove))
        update_continuation_stats(ss - 1, pos.piece_on(prevSq), prevSq, history_bonus(depth));

    if (PvNode) bestValue = std::min(bestValue, maxValue);

    if (!excludedMove)
        tte->save(posKey, value_to_tt(bestValue, ss->ply),
                  bestValue >= beta    ? BOUND_LOWER
                  : PvNode && bestMove ? BOUND_EXACT
                                       : BOUND_UPPER,
                  depth, bestMove, ss->staticEvaluation, TT.generation());

    ENGINE_CHECK(bestValue > -VALUE_INFINITE && bestValue < VALUE_INFINITE);

    return bestValue;
}

template Value search<NODE_PV>(Position& pos, Stack* ss, Value alpha, Value beta, Depth depth,
                               bool cutNode, bool noEarlyPruning);

}  // namespace SearchTree

namespace {

// The quiescence search: captures (only recaptures when deep) and, at its
// first level, quiet checks, until the position is quiet enough to stand on
// its static evaluation. In check every evasion is considered.
template <NodeType NT, bool InCheck>
Value qsearch(Position& pos, Stack* ss, Value alpha, Value beta, Depth depth) {
    constexpr bool PvNode = NT == NODE_PV;

    ENGINE_CHECK(alpha >= -VALUE_INFINITE && alpha < beta && beta <= VALUE_INFINITE);
    ENGINE_CHECK(PvNode || (alpha == beta - 1));
    ENGINE_CHECK(depth <= DEPTH_ZERO);
    ENGINE_CHECK(depth / ONE_PLY * ONE_PLY == depth);
    ENGINE_CHECK(InCheck == bool(pos.checkers()));

    Move pv[MAX_PLY + 1];
    StateInfo st;
    TTEntry* tte;
    Key posKey;
    Move ttMove, move, bestMove;
    Depth ttDepth;
    Value bestValue, value, ttValue, futilityValue, futilityBase, oldAlpha = VALUE_ZERO;
    bool ttHit, givesCheck, evasionPrunable;
    int moveCount;

    // Prepare.
    if (PvNode) {
        oldAlpha = alpha;
        (ss + 1)->pv = pv;
        ss->pv[0] = MOVE_NONE;
    }

    (ss + 1)->ply = ss->ply + 1;
    ss->currentMove = bestMove = MOVE_NONE;
    moveCount = 0;

    // Draws and the ply limit.
    if (pos.is_draw(ss->ply) || ss->ply >= MAX_PLY)
        return (ss->ply >= MAX_PLY && !InCheck) ? Eval::evaluate(pos) : VALUE_DRAW;

    ENGINE_CHECK(0 <= ss->ply && ss->ply < MAX_PLY);

    // Table probe: entries with checks searched count as deeper than those
    // without.
    ttDepth = InCheck || depth >= DEPTH_QS_CHECKS ? DEPTH_QS_CHECKS : DEPTH_QS_NO_CHECKS;

    posKey = pos.key();
    tte = TT.probe(posKey, ttHit);
    ttMove = ttHit ? tte->move() : MOVE_NONE;
    ttValue = ttHit ? tt_value_to_search(tte->value(), ss->ply) : VALUE_NONE;

    // Table cut-off in null-window nodes.
    if (!PvNode && ttHit && tte->depth() >= ttDepth && ttValue != VALUE_NONE &&
        (ttValue >= beta ? (tte->bound() & BOUND_LOWER) : (tte->bound() & BOUND_UPPER)))
        return ttValue;

    // Stand pat: the static evaluation is the score of doing nothing ("stand
    // pat"); in check that is not allowed.
    if (InCheck) {
        ss->staticEvaluation = VALUE_NONE;
        bestValue = futilityBase = -VALUE_INFINITE;
    } else {
        if (ttHit) {
            if ((ss->staticEvaluation = bestValue = tte->eval()) == VALUE_NONE)
                ss->staticEvaluation = bestValue = Eval::evaluate(pos);

            if (ttValue != VALUE_NONE &&
                (tte->bound() & (ttValue > bestValue ? BOUND_LOWER : BOUND_UPPER)))
                bestValue = ttValue;
        } else
            ss->staticEvaluation = bestValue =
                (ss - 1)->currentMove != MOVE_NULL
                    ? Eval::evaluate(pos)
                    : -(ss - 1)->staticEvaluation + 2 * Eval::TempoBonus;

        if (bestValue >= beta) {
            if (!ttHit)
                tte->save(posKey, value_to_tt(bestValue, ss->ply), BOUND_LOWER, DEPTH_NONE,
                          MOVE_NONE, ss->staticEvaluation, TT.generation());

            return bestValue;
        }

        if (PvNode && bestValue > alpha) alpha = bestValue;

        futilityBase = bestValue + 128;
    }

    // Moves: captures, recaptures or evasions, and quiet checks at the first
    // level.
    Thread* thisThread = pos.this_thread();
    MovePicker mp(pos, ttMove, depth, &thisThread->butterflyHistory, &thisThread->captureHistory,
                  to_sq((ss - 1)->currentMove));

    while ((move = mp.next_move()) != MOVE_NONE) {
        ENGINE_CHECK(is_ok(move));

        givesCheck = fast_gives_check(pos, move);

        moveCount++;

        // Futility: even winning the victim outright would not reach alpha.
        if (!InCheck && !givesCheck && futilityBase > -VALUE_KNOWN_WIN &&
            !pos.advanced_pawn_push(move)) {
            ENGINE_CHECK(type_of(move) != ENPASSANT);  // en passant cannot cross the fifth rank

            futilityValue = futilityBase + PieceValue[EG][pos.piece_on(to_sq(move))];

            if (futilityValue <= alpha) {
                bestValue = std::max(bestValue, futilityValue);
                continue;
            }

            if (futilityBase <= alpha && !pos.see_ge(move, VALUE_ZERO + 1)) {
                bestValue = std::max(bestValue, futilityBase);
                continue;
            }
        }

        // Quiet evasions past the first two may be skipped once the side is
        // known not to be mated.
        evasionPrunable = InCheck && (depth != DEPTH_ZERO || moveCount > 2) &&
                          bestValue > VALUE_MATED_IN_MAX_PLY && !pos.capture(move);

        // Moves that lose material in the exchange.
        if ((!InCheck || evasionPrunable) && !pos.see_ge(move)) continue;

        prefetch(TT.first_entry(pos.key_after(move)));

        if (!pos.legal(move)) {
            moveCount--;
            continue;
        }

        ss->currentMove = move;

        pos.do_move(move, st, givesCheck);
        value = givesCheck ? -qsearch<NT, true>(pos, ss + 1, -beta, -alpha, depth - ONE_PLY)
                           : -qsearch<NT, false>(pos, ss + 1, -beta, -alpha, depth - ONE_PLY);
        pos.undo_move(move);

        ENGINE_CHECK(value > -VALUE_INFINITE && value < VALUE_INFINITE);

        if (value > bestValue) {
            bestValue = value;

            if (value > alpha) {
                if (PvNode) copy_pv(ss->pv, move, (ss + 1)->pv);

                if (PvNode && value < beta) {
                    alpha = value;
                    bestMove = move;
                } else {
                    tte->save(posKey, value_to_tt(value, ss->ply), BOUND_LOWER, ttDepth, move,
                              ss->staticEvaluation, TT.generation());

                    return value;
                }
            }
        }
    }

    // Mate: in check with no evasion searched: pruning needs a searched
    // move first, so there was none, and this is mate.
    if (InCheck && bestValue == -VALUE_INFINITE) return mated_in(ss->ply);

    // Store and return.
    tte->save(posKey, value_to_tt(bestValue, ss->ply),
              PvNode && bestValue > oldAlpha ? BOUND_EXACT : BOUND_UPPER, ttDepth, bestMove,
              ss->staticEvaluation, TT.generation());

    ENGINE_CHECK(bestValue > -VALUE_INFINITE && bestValue < VALUE_INFINITE);

    return bestValue;
}

// Mate scores are stored relative to the stored position, not the root, so
// that they stay right when the position is reached at another ply.
Value value_to_tt(Value v, int ply) {
    ENGINE_CHECK(v != VALUE_NONE);

    return v >= VALUE_MATE_IN_MAX_PLY ? v + ply : v <= VALUE_MATED_IN_MAX_PLY ? v - ply : v;
}

Value tt_value_to_search(Value v, int ply) {
    return v == VALUE_NONE               ? VALUE_NONE
           : v >= VALUE_MATE_IN_MAX_PLY  ? v - ply
           : v <= VALUE_MATED_IN_MAX_PLY ? v + ply
                                         : v;
}

void copy_pv(Move* pv, Move move, Move* childPv) {
    for (*pv++ = move; childPv && *childPv != MOVE_NONE;) *pv++ = *childPv++;
    *pv = MOVE_NONE;
}

// The continuation histories of the moves one, two and four plies back.
void update_continuation_stats(Stack* ss, Piece pc, Square to, int bonus) {
    for (int i : {1, 2, 4})
        if (is_ok((ss - i)->currentMove)) (*(ss - i)->pieceToHistory)[pc][to] << bonus;
}

void update_capture_history(const Position& pos, Move move, Move* captures, int captureCount,
                            int bonus) {
    CapturePieceToHistory& captureHistory = pos.this_thread()->captureHistory;
    Piece moved_piece = pos.moved_piece(move);
    PieceType captured = type_of(pos.piece_on(to_sq(move)));
    captureHistory[moved_piece][to_sq(move)][captured] << bonus;

    // The captures tried before the best one were not good enough.
    for (int i = 0; i < captureCount; ++i) {
        moved_piece = pos.moved_piece(captures[i]);
        captured = type_of(pos.piece_on(to_sq(captures[i])));
        captureHistory[moved_piece][to_sq(captures[i])][captured] << -bonus;
    }
}

void update_quiet_history(const Position& pos, Stack* ss, Move move, Move* quiets, int quietCount,
                          int bonus) {
    if (ss->killerMoves[0] != move) {
        ss->killerMoves[1] = ss->killerMoves[0];
        ss->killerMoves[0] = move;
    }

    const Color us = pos.side_to_move();
    Thread* thisThread = pos.this_thread();
    thisThread->butterflyHistory[us][from_to(move)] << bonus;
    update_continuation_stats(ss, pos.moved_piece(move), to_sq(move), bonus);

    if (is_ok((ss - 1)->currentMove)) {
        const Square prevSq = to_sq((ss - 1)->currentMove);
        thisThread->counterMoveTable[pos.piece_on(prevSq)][prevSq] = move;
    }

    // The quiet moves tried before the best one were not good enough.
    for (int i = 0; i < quietCount; ++i) {
        thisThread->butterflyHistory[us][from_to(quiets[i])] << -bonus;
        update_continuation_stats(ss, pos.moved_piece(quiets[i]), to_sq(quiets[i]), -bonus);
    }
}

}  // namespace
