#include "search.h"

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
#include "search_tree.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "timeman.h"
#include "tt.h"
#include "uci.h"

#include "evaluate.h"

namespace Search {

LimitsType Limits;

}  // namespace Search

namespace TB = Tablebases;

using namespace Search;
using namespace SearchTree;

namespace {

// The weakened choice of a skill level below 20: among the best lines, a
// random push toward weaker moves that grows as the level falls.
struct SkillHandicap {
    explicit SkillHandicap(int l) : level(l) {}
    bool active() const { return level < 20; }
    bool due(Depth depth) const { return depth / ONE_PLY == 1 + level; }
    Move choose(size_t multiPV);

    int level;
    Move chosenMove = MOVE_NONE;
};

// Leaf counting: the positions one ply above the leaves count their legal
// moves without making them.
template <bool Root>
uint64_t count_leaves(Position& pos, Depth depth) {
    StateInfo st;
    uint64_t cnt, nodes = 0;
    const bool leaf = (depth == 2 * ONE_PLY);

    for (const auto& m : MoveList<LEGAL>(pos)) {
        if (Root && depth <= ONE_PLY)
            cnt = 1, nodes++;
        else {
            pos.do_move(m, st);
            cnt = leaf ? MoveList<LEGAL>(pos).size() : count_leaves<false>(pos, depth - ONE_PLY);
            nodes += cnt;
            pos.undo_move(m);
        }
        if (Root) sync_cout << UCI::move(m, pos.is_chess960()) << ": " << cnt << sync_endl;
    }
    return nodes;
}

}  // namespace

void Search::init() {
    for (int imp = 0; imp <= 1; ++imp)
        for (int d = 1; d < 64; ++d)
            for (int mc = 1; mc < 64; ++mc) {
                const double r = std::log(d) * std::log(mc) / 1.95;
                const int k = int(std::round(float(r)));

                ReductionTable[NODE_NON_PV][imp][d][mc] = k;
                ReductionTable[NODE_PV][imp][d][mc] = std::max(k - 1, 0);

                // Reduce more where the position is not improving.
                if (!imp && k >= 2) ReductionTable[NODE_NON_PV][imp][d][mc] = k + 1;
            }

    for (int d = 0; d < 16; ++d) {
        MoveCountLimits[0][d] = int(2.4 + 0.74 * std::pow(d, 1.78));
        MoveCountLimits[1][d] = int(5.0 + std::pow(d, 2.0));
    }
}

void Search::clear() {
    Engine::host().log("STOP_SEARCH");

    Threads.main()->wait_for_search_finished();

    Time.availableNodes = 0;
    TT.clear();
    Threads.clear();
}

uint64_t Search::perft(Position& pos, Depth depth) {
    return count_leaves<true>(pos, depth);
}

int Search::reduction_plies(bool pvNode, bool improving, int depth, int moveCount) {
    return (pvNode ? reduction<true>(improving, Depth(depth), moveCount)
                   : reduction<false>(improving, Depth(depth), moveCount)) /
           ONE_PLY;
}

int Search::move_count_limit(bool improving, int depth) {
    return MoveCountLimits[improving][depth];
}

int Search::history_bonus_of(int depth) {
    return history_bonus(Depth(depth));
}

// The main search thread's search: rank the root moves on all threads, pick
// the best thread, choose the computer's move by level and hand it over.
void MainThread::search() {
    // Perft: a leaf count is asked for; nothing is handed over.
    if (Limits.perft) {
        nodes = count_leaves<true>(rootPosition, Depth(Limits.perft * ONE_PLY));
        sync_cout << "\nNodes searched: " << nodes << "\n" << sync_endl;
        return;
    }

    // Search: rank the root moves and pick the thread whose ranking counts.
    Thread* bestThread = run_search();

    // Diagnostics about the final line.
    std::printf("\n ====== Move Legal Size : %d",
                int(MoveList<LEGAL>(bestThread->rootPosition).size()));
    for (const Move m : bestThread->rootMoves[0].pv)
        Engine::host().log("\n List move : %s", UCI::move(m, false).c_str());
    const int skillLevel = Options["Skill Level"];

    // Ranked list: the legal root moves in the best thread's order.
    const MoveList<LEGAL> legal(bestThread->rootPosition);
    std::vector<Move> list;
    for (const RootMove& rm : bestThread->rootMoves)
        if (legal.contains(rm.pv[0])) list.push_back(rm.pv[0]);

    if (list.empty()) {
        // No legal move: the game is over and the host keeps what it
        // stored after the previous search.
        std::puts("\n------------------ End Game -------------------");
    } else {
        // Choice: the level decides which ranked move is played.
        const LevelChoice choice = choose_by_level(levelInput, list, Engine::host());
        const Move chosen = list[size_t(choice.index)];

        // Hand-over: hint first, then the computer's move; both are in place
        // before the host's wait ends.
        Engine::host().setSuggestMove(list[0]);
        Engine::host().setBestMoveComputer(chosen);
        Engine::host().log(
            "Search: Index Move %d | Index Suggest %d | Move %s | Best Move %s", choice.index,
            choice.hintIndex, UCI::move(chosen, false).c_str(),
            UCI::move(bestThread->rootMoves[0].pv[0], rootPosition.is_chess960()).c_str());
        Engine::host().log(
            "Search: Level %d | Skill Level %d | Size %d | Rate Catch %d | Bot Team %s | White "
            "Prison %d | Black Prison %d | Min %d | Max %d ",
            levelInput.level, skillLevel, int(list.size()) - 1, choice.rateCatch,
            levelInput.botTeam.c_str(), levelInput.whitePrison, levelInput.blackPrison,
            choice.minIndex, choice.maxIndex);
    }

    // Ponder line: the expected reply, for the protocol output.
    RootMove& best = bestThread->rootMoves[0];
    std::cout << IO_LOCK;
    if (best.pv.size() > 1 || best.extract_ponder_from_tt(rootPosition))
        std::cout << " ponder " << UCI::move(best.pv[1], rootPosition.is_chess960());
    std::cout << sync_endl;
}

// The search proper, shared by the level-based search and the plain
// best-move report. Returns the thread whose ranking is used.
Thread* MainThread::run_search() {
    // Budget: the time for this move; older table entries age by a search.
    Time.init(Limits, rootPosition.side_to_move(), rootPosition.game_ply());
    TT.new_search();

    // Root: without a legal move there is nothing to search: the root list
    // holds the empty move, and the score says mate or stalemate.
    if (rootMoves.empty()) {
        rootMoves.emplace_back(MOVE_NONE);
        sync_cout << "info depth 0 score "
                  << UCI::value(rootPosition.checkers() ? -VALUE_MATE : VALUE_DRAW) << sync_endl;
    } else {
        for (Thread* th : Threads)
            if (th != this) th->start_searching();

        Thread::search();
    }

    // Finish: a ponder or infinite search may not end before it is told to;
    // then every helper must have stopped before its results are read.
    Threads.stopOnPonderHit = true;

    while (!Threads.stop && (Threads.ponder || Limits.infinite)) {
    }

    Threads.stop = true;

    for (Thread* th : Threads)
        if (th != this) th->wait_for_search_finished();

    // Node budget: in nodes-as-time mode it carries over to the next move.
    if (Limits.npmsec)
        Time.availableNodes +=
            Limits.inc[rootPosition.side_to_move()] - int64_t(Threads.nodes_searched());

    // Vote: a deeper or mating helper may know better. Skipped
    // when several lines, a depth limit or the skill level are in use.
    Thread* bestThread = this;
    if (int(Options["MultiPV"]) == 1 && !Limits.depth &&
        !SkillHandicap(Options["Skill Level"]).active() && rootMoves[0].pv[0] != MOVE_NONE) {
        for (Thread* th : Threads) {
            const Value bestScore = bestThread->rootMoves[0].score;
            const Value newScore = th->rootMoves[0].score;
            if (newScore > bestScore && (th->completedDepth >= bestThread->completedDepth ||
                                         newScore >= VALUE_MATE_IN_MAX_PLY))
                bestThread = th;
        }
    }

    // Memory: the score steers the next search's time decisions.
    previousScore = bestThread->rootMoves[0].score;

    if (bestThread != this)
        sync_cout << UCI::pv(bestThread->rootPosition, bestThread->completedDepth, -VALUE_INFINITE,
                             VALUE_INFINITE)
                  << sync_endl;

    return bestThread;
}

std::string MainThread::GenerateBestMove() {
    if (Limits.perft) {
        nodes = count_leaves<true>(rootPosition, Depth(Limits.perft * ONE_PLY));
        sync_cout << "\nNodes searched: " << nodes << "\n" << sync_endl;
    }

    Thread* bestThread = run_search();
    RootMove& best = bestThread->rootMoves[0];

    std::cout << IO_LOCK;
    bestMoveText = UCI::move(best.pv[0], rootPosition.is_chess960());
    std::cout << "bestmove " << bestMoveText;
    if (best.pv.size() > 1 || best.extract_ponder_from_tt(rootPosition))
        std::cout << " ponder " << UCI::move(best.pv[1], rootPosition.is_chess960());
    std::cout << sync_endl;

    return bestMoveText;
}

// Iterative deepening: one full-width search per depth and per line, each in
// an aspiration window around the previous score, until a limit ends it.
void Thread::search() {
    // Set-up: which thread this is and what it remembers between depths.
    Stack stack[MAX_PLY + 7], *ss = stack + 4;  // four entries before the root read as plies
    Value bestValue, alpha, beta, delta;
    Move lastBestMove = MOVE_NONE;
    Depth lastBestMoveDepth = DEPTH_ZERO;
    MainThread* mainThread = (this == Threads.main() ? Threads.main() : nullptr);
    double timeReduction = 1.0;
    const Color us = rootPosition.side_to_move();

    // The entries before the root point at the neutral history.
    std::memset(static_cast<void*>(ss - 4), 0, 7 * sizeof(Stack));
    for (int i = 4; i > 0; i--) (ss - i)->pieceToHistory = &this->continuationHistory[NO_PIECE][0];

    // The first window is the widest.
    bestValue = delta = alpha = -VALUE_INFINITE;
    beta = VALUE_INFINITE;

    // Best-move changes and fail lows are counted afresh.
    if (mainThread) mainThread->bestMoveChanges = 0, mainThread->failedLow = false;

    // Lines: the skill level needs at least four to choose from.
    size_t multiPV = size_t(int(Options["MultiPV"]));
    SkillHandicap skill(Options["Skill Level"]);
    if (skill.active()) multiPV = std::max(multiPV, size_t(4));
    multiPV = std::min(multiPV, rootMoves.size());

    // Contempt, from the root side's point of view.
    int ct = int(Options["Contempt"]) * PawnValueEg / 100;
    Eval::Contempt = (us == WHITE ? make_score(ct, ct / 2) : -make_score(ct, ct / 2));

    // Depth loop: one iteration per ply until a limit or a stop ends it.
    while ((rootDepth += ONE_PLY) < DEPTH_MAX && !Threads.stop &&
           !(Limits.depth && mainThread && rootDepth / ONE_PLY > Limits.depth)) {
        // Helpers skip some depths, each on its own pattern, so that the
        // threads spread over different depths.
        if (index > 0) {
            static constexpr int HelperSkipSize[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                       3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
            static constexpr int HelperSkipPhase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3,
                                                        4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
            const int i = int((index - 1) % 20);
            if (((rootDepth / ONE_PLY + rootPosition.game_ply() + HelperSkipPhase[i]) /
                 HelperSkipSize[i]) %
                2)
                continue;
        }

        // Age the count of best-move changes, so recent changes weigh more.
        if (mainThread) mainThread->bestMoveChanges *= 0.517, mainThread->failedLow = false;

        for (RootMove& rm : rootMoves) rm.previousScore = rm.score;

        // One line after the other; each search skips the moves of the lines
        // already found.
        for (multiPvIndex = 0; multiPvIndex < multiPV && !Threads.stop; ++multiPvIndex) {
            selectiveDepth = 0;

            // From depth 5 the window is narrow around the previous score, and
            // the contempt follows how the game goes.
            if (rootDepth >= 5 * ONE_PLY) {
                const Value previousScore = rootMoves[multiPvIndex].previousScore;
                delta = Value(18);
                alpha = std::max(previousScore - delta, -VALUE_INFINITE);
                beta = std::min(previousScore + delta, VALUE_INFINITE);

                ct = int(Options["Contempt"]) * PawnValueEg / 100;
                ct += int(std::round(48.0f * std::atan(float(bestValue) / 128.0f)));
                Eval::Contempt = (us == WHITE ? make_score(ct, ct / 2) : -make_score(ct, ct / 2));
            }

            // The aspiration loop widens the window on the side that failed
            // until the result lies inside; the bounds stop at infinity, where
            // no search can fail, so the loop ends.
            while (true) {
                bestValue = SearchTree::search<NODE_PV>(rootPosition, ss, alpha, beta, rootDepth,
                                                        false, false);

                // The stable sort keeps the generation order among equals;
                // unsearched moves keep -infinity and sink.
                std::stable_sort(rootMoves.begin() + long(multiPvIndex), rootMoves.end());

                if (Threads.stop) break;

                if (mainThread && multiPV == 1 && (bestValue <= alpha || bestValue >= beta) &&
                    Time.elapsed() > 3000)
                    sync_cout << UCI::pv(rootPosition, rootDepth, alpha, beta) << sync_endl;

                if (bestValue <= alpha) {
                    beta = (alpha + beta) / 2;
                    alpha = std::max(bestValue - delta, -VALUE_INFINITE);

                    if (mainThread) {
                        mainThread->failedLow = true;
                        Threads.stopOnPonderHit = false;
                    }
                } else if (bestValue >= beta)
                    beta = std::min(bestValue + delta, VALUE_INFINITE);
                else
                    break;

                delta += delta / 4 + 5;

                ENGINE_CHECK(alpha >= -VALUE_INFINITE && beta <= VALUE_INFINITE);
            }

            std::stable_sort(rootMoves.begin(), rootMoves.begin() + long(multiPvIndex) + 1);

            if (mainThread &&
                (Threads.stop || multiPvIndex + 1 == multiPV || Time.elapsed() > 3000))
                sync_cout << UCI::pv(rootPosition, rootDepth, alpha, beta) << sync_endl;
        }

        // A depth counts as completed only when it was not cut short.
        if (!Threads.stop) completedDepth = rootDepth;

        if (rootMoves[0].pv[0] != lastBestMove) {
            lastBestMove = rootMoves[0].pv[0];
            lastBestMoveDepth = rootDepth;
        }

        // A mate within the asked number of moves ends the search.
        if (Limits.mate && bestValue >= VALUE_MATE_IN_MAX_PLY &&
            VALUE_MATE - bestValue <= 2 * Limits.mate)
            Threads.stop = true;

        if (!mainThread) continue;

        // The skill level picks its move at the depth it is due.
        if (skill.active() && skill.due(rootDepth)) skill.choose(multiPV);

        // Stop early when the best move is stable and the time spent exceeds
        // the optimum scaled by how the search went: more after a fail low or
        // a falling score, less when the best move has held for long.
        if (Limits.use_time_management() && !Threads.stop && !Threads.stopOnPonderHit) {
            const int F[] = {mainThread->failedLow, bestValue - mainThread->previousScore};

            const int improvingFactor = std::max(246, std::min(832, 306 + 119 * F[0] - 6 * F[1]));

            timeReduction = 1.0;
            for (int i : {3, 4, 5})
                if (lastBestMoveDepth * i < completedDepth) timeReduction *= 1.25;

            // One factor: the best move's instability, scaled by how much the
            // previous search saved and by how long the move has held.
            const double instability = (1.0 + mainThread->bestMoveChanges) *
                                       std::pow(mainThread->previousTimeReduction, 0.528) /
                                       timeReduction;

            if (rootMoves.size() == 1 || double(Time.elapsed()) > double(Time.optimum()) *
                                                                      instability *
                                                                      improvingFactor / 581) {
                if (Threads.ponder)
                    Threads.stopOnPonderHit = true;
                else
                    Threads.stop = true;
            }
        }
    }

    // Skill: the main thread puts the skill level's choice first.
    if (!mainThread) return;

    mainThread->previousTimeReduction = timeReduction;

    if (skill.active()) {
        const Move m = skill.chosenMove ? skill.chosenMove : skill.choose(multiPV);
        std::swap(rootMoves[0], *std::find(rootMoves.begin(), rootMoves.end(), m));
    }
}

namespace {

// Pushes weaker moves forward by a random amount that grows as the level
// falls, never by more than a pawn beyond the spread of the lines.
Move SkillHandicap::choose(size_t multiPV) {
    const RootMoves& rootMoves = Threads.main()->rootMoves;
    static PRNG rng{uint64_t(now())};

    const Value topScore = rootMoves[0].score;
    const int delta = std::min(int(topScore - rootMoves[multiPV - 1].score), int(PawnValueMg));
    const int weakness = 120 - 2 * level;
    int maxScore = -VALUE_INFINITE;

    for (size_t i = 0; i < multiPV; ++i) {
        const unsigned push =
            (unsigned(topScore - rootMoves[i].score) * unsigned(weakness) +
             unsigned(uint32_t(rng.rand<uint64_t>()) % unsigned(weakness)) * unsigned(delta)) /
            128;

        if (rootMoves[i].score + int(push) >= maxScore) {
            maxScore = rootMoves[i].score + int(push);
            chosenMove = rootMoves[i].pv[0];
        }
    }

    return chosenMove;
}

}  // namespace

// Reads the clock at most once per 4096 nodes and stops the search when a
// limit is reached.
void MainThread::check_time() {
    if (--checkCounter > 0) return;

    checkCounter = Limits.nodes ? int(std::min(int64_t(4096), Limits.nodes / 1024)) : 4096;

    static TimePoint lastInfoTime = now();

    const int elapsed = int(Time.elapsed());
    const TimePoint tick = Limits.startTime + elapsed;

    if (tick - lastInfoTime >= 1000) {
        lastInfoTime = tick;
        dbg_print();
    }

    // A ponder search never stops by itself.
    if (Threads.ponder) return;

    if ((Limits.use_time_management() && elapsed > Time.maximum() - 10) ||
        (Limits.movetime && elapsed >= Limits.movetime) ||
        (Limits.nodes && Threads.nodes_searched() >= uint64_t(Limits.nodes)))
        Threads.stop = true;
}

std::string UCI::pv(const Position& pos, Depth depth, Value alpha, Value beta) {
    std::stringstream ss;
    const TimePoint elapsed = Time.elapsed() + 1;
    const RootMoves& rootMoves = pos.this_thread()->rootMoves;
    const size_t pvIdx = pos.this_thread()->multiPvIndex;
    const size_t multiPV = std::min(size_t(int(Options["MultiPV"])), rootMoves.size());
    const uint64_t nodesSearched = Threads.nodes_searched();
    const uint64_t tbHits = Threads.tb_hits() + (TB::RootInTB ? rootMoves.size() : 0);
    bool first = true;

    for (size_t i = 0; i < multiPV; ++i) {
        const bool updated = (i <= pvIdx && rootMoves[i].score != -VALUE_INFINITE);

        if (depth == ONE_PLY && !updated) continue;

        const Depth d = updated ? depth : depth - ONE_PLY;
        Value v = updated ? rootMoves[i].score : rootMoves[i].previousScore;

        const bool tb = TB::RootInTB && abs(v) < VALUE_MATE - MAX_PLY;
        v = tb ? TB::Score : v;

        if (!first) ss << "\n";
        first = false;

        ss << "info"
           << " depth " << d / ONE_PLY << " seldepth " << rootMoves[i].selectiveDepth << " multipv "
           << i + 1 << " score " << UCI::value(v);

        if (!tb && i == pvIdx) ss << (v >= beta ? " lowerbound" : v <= alpha ? " upperbound" : "");

        ss << " nodes " << nodesSearched << " nps " << nodesSearched * 1000 / uint64_t(elapsed);

        if (elapsed > 1000) ss << " hashfull " << TT.hashfull();

        ss << " tbhits " << tbHits << " time " << elapsed << " pv";

        for (const Move m : rootMoves[i].pv) ss << " " << UCI::move(m, pos.is_chess960());
    }

    return ss.str();
}

// The table's move for the reply, when the line ended after the root move.
bool RootMove::extract_ponder_from_tt(Position& pos) {
    StateInfo st;
    bool ttHit;

    ENGINE_CHECK(pv.size() == 1);

    if (!pv[0]) return false;

    pos.do_move(pv[0], st);
    TTEntry* tte = TT.probe(pos.key(), ttHit);

    if (ttHit) {
        const Move m = tte->move();  // another thread may be writing the entry
        if (MoveList<LEGAL>(pos).contains(m)) pv.push_back(m);
    }

    pos.undo_move(pv[0]);
    return pv.size() > 1;
}

void Tablebases::filter_root_moves(Position& pos, Search::RootMoves& rootMoves) {
    RootInTB = false;
    UseRule50 = bool(int(Options["Syzygy50MoveRule"]));
    ProbeDepth = Depth(int(Options["SyzygyProbeDepth"]) * ONE_PLY);
    Cardinality = Options["SyzygyProbeLimit"];

    // A limit above the largest table means no probing inside the search.
    if (Cardinality > MaxCardinality) {
        Cardinality = MaxCardinality;
        ProbeDepth = DEPTH_ZERO;
    }

    if (Cardinality < popcount(pos.pieces()) || pos.can_castle(ANY_CASTLING) ||
        int(Options["MultiPV"]) != 1)
        return;

    // Distance-to-zero ranks the root moves exactly; the search then needs no
    // probes. Failing that, the outcome alone filters them.
    RootInTB = root_probe(pos, rootMoves, TB::Score);

    if (RootInTB)
        Cardinality = 0;
    else {
        RootInTB = root_probe_wdl(pos, rootMoves, TB::Score);

        if (RootInTB && TB::Score <= VALUE_DRAW) Cardinality = 0;
    }

    // Without the fifty-move rule a tablebase win is a plain win.
    if (RootInTB && !UseRule50)
        TB::Score = TB::Score > VALUE_DRAW   ? VALUE_MATE - MAX_PLY - 1
                    : TB::Score < VALUE_DRAW ? -VALUE_MATE + MAX_PLY + 1
                                             : VALUE_DRAW;

    for (RootMove& rm : rootMoves) rm.score = -VALUE_INFINITE;
}
