/*
 * Checks the tablebase probes against the solver's verdicts, the engine's own king-and-pawn
 * bitbase and a short list of hand-worked answers. The fixture points the global registry at the
 * solved table files once for the suite and empties it afterwards. Placements go through fen_of
 * into a Position, and what is probed there is compared with the solver's outcome and distance,
 * both seen from the side to move. The endings are solved on first use, which must happen before
 * threads are started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <iomanip>
#include <sstream>
#include <thread>

#include "bitbase.h"
#include "engine_test_host.h"
#include "movegen.h"
#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "uci.h"

using namespace tbtest;

namespace {

class SolvedEndings : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SolvedTables::get();
        ::testing::internal::CaptureStdout();
        Tablebases::init(SolvedTables::get().dir());
        ::testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { Tablebases::init("<empty>"); }

    // Each call adds a StateInfo for the position to use; a deque leaves earlier elements in place
    // as it grows. The Position returned is the fixture's only one, so the next call overwrites
    // it.
    Position& setUp(const std::string& fen) {
        states.emplace_back();
        return pos.set(fen, false, &states.back(), Threads.main());
    }

    std::deque<StateInfo> states;
    Position pos;
};

class EveryPosition : public SolvedEndings, public ::testing::WithParamInterface<char> {};

// One verdict serves both colours: flipping exchanges the colours and the side to move together,
// so the mover's outcome and distance stay the same.
TEST_P(EveryPosition, ProbesToTheSolversOutcomeAndDistanceInBothColours) {
    const EndgameSolver& solver = SolvedTables::get().solver(GetParam());
    int checked = 0, wrong = 0;
    for (const Placement& p : legal_placements(solver)) {
        const Verdict v = solver.verdict(p);
        for (bool flipped : {false, true}) {
            const std::string fen = fen_of(solver.piece(), p, flipped);
            StateInfo st;
            Position position;
            position.set(fen, false, &st, Threads.main());
            Tablebases::ProbeState wdlState, dtzState;
            const int wdl = Tablebases::probe_wdl(position, &wdlState);
            const int dtz = Tablebases::probe_dtz(position, &dtzState);
            ++checked;
            // Any state but FAIL passes, since an answer settled by a capture or by the replies
            // may carry another state and still be right.
            if (wdlState != Tablebases::FAIL && dtzState != Tablebases::FAIL && wdl == v.wdl &&
                dtz == v.dtz)
                continue;
            if (++wrong <= 5)
                ADD_FAILURE() << fen << ": expected " << v.wdl << " / " << v.dtz << ", probed "
                              << wdl << " (" << wdlState << ") / " << dtz << " (" << dtzState
                              << ")";
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checked;
    // Keeps a short placement list from passing unnoticed. Both colours are counted, so more than
    // 200000 legal placements are needed.
    EXPECT_GT(checked, 400000);
}

INSTANTIATE_TEST_SUITE_P(SolvedEndings, EveryPosition, ::testing::Values('Q', 'R', 'P', 'B', 'N'),
                         [](const auto& param) { return std::string("K") + param.param + "vK"; });

TEST_F(SolvedEndings, SeveralThreadsProbingFreshTablesAtOnceAgree) {
    ::testing::internal::CaptureStdout();
    // The dir() call also finishes the solving on this thread, so the solver() calls in the
    // threads find the endings ready and only read them.
    Tablebases::init(SolvedTables::get().dir());  // nothing mapped yet
    ::testing::internal::GetCapturedStdout();

    std::atomic<int> wrong{0};
    auto probeAll = [&](int offset) {
        for (char piece : {'R', 'P'}) {
            const EndgameSolver& solver = SolvedTables::get().solver(piece);
            const auto all = legal_placements(solver);
            // Thread 1 takes placements 1, 998, 1995 and so on, so the threads read the same files
            // at different positions. The step is odd, so i % 2 alternates and each thread probes
            // both colours.
            for (auto i = size_t(offset); i < all.size(); i += 997) {
                StateInfo st;
                Position position;
                position.set(fen_of(piece, all[i], i % 2), false, &st, Threads.main());
                Tablebases::ProbeState wdlState, dtzState;
                const int wdl = Tablebases::probe_wdl(position, &wdlState);
                const int dtz = Tablebases::probe_dtz(position, &dtzState);
                const Verdict v = solver.verdict(all[i]);
                if (wdl != v.wdl || dtz != v.dtz || wdlState == Tablebases::FAIL ||
                    dtzState == Tablebases::FAIL)
                    ++wrong;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) threads.emplace_back(probeAll, t);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(SolvedEndings, KingAndPawnAgreesWithTheEnginesBitbase) {
    const EndgameSolver& solver = SolvedTables::get().solver('P');
    int wins = 0, wrong = 0;
    for (const Placement& p : legal_placements(solver)) {
        Position& position = setUp(fen_of('P', p, false));
        Tablebases::ProbeState state;
        const int wdl = Tablebases::probe_wdl(position, &state);
        ASSERT_NE(state, Tablebases::FAIL);
        // The score belongs to the side to move, so with black to move a white win shows as a
        // loss.
        const bool whiteWins =
            p.whiteToMove ? wdl == Tablebases::WDLWin : wdl == Tablebases::WDLLoss;

        // XOR with 7 mirrors the files and keeps the rank: a pawn on e2 is square 12, file 4, and
        // becomes 11, d2. The kings get the same mask, so the relation of the pieces is unchanged.
        const int m = (p.piece & 7) > 3 ? 7 : 0;  // the bitbase wants the pawn on files a to d
        const bool bitbaseWins = Bitbases::probe(Square(p.wk ^ m), Square(p.piece ^ m),
                                                 Square(p.bk ^ m), p.whiteToMove ? WHITE : BLACK);
        wins += whiteWins;
        wrong += whiteWins != bitbaseWins;
        // Stops the deque from growing by one entry per placement. The position must not be used
        // again until setUp gives it a new state.
        states.clear();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(wins, 100000);
}

TEST_F(SolvedEndings, TheWrittenTablesUseEveryPartOfTheFormat) {
    const auto& stats = SolvedTables::get().stats();
    // One table side is enough for each check, and different sides may meet different checks. If
    // none did, the probe tests could pass without touching that part of the format.
    auto any = [&](auto pred) { return std::any_of(stats.begin(), stats.end(), pred); };
    EXPECT_TRUE(any([](const SideStats& s) { return s.pairSymbols > 10; }));
    EXPECT_TRUE(any([](const SideStats& s) { return s.longestCode >= s.shortestCode + 3; }));
    EXPECT_TRUE(any([](const SideStats& s) { return s.blocks > 20; }));
    EXPECT_TRUE(any([](const SideStats& s) { return s.sparseEntries > 20; }));
}

// Outcome and distance are the mover's. Where a state is FAIL the value beside it is zero, and an
// expected OK for the distance is compared more loosely than one for the outcome.
struct ProbeCase {
    const char* fen;
    Tablebases::WDLScore wdl;
    Tablebases::ProbeState wdlState;
    int dtz;
    Tablebases::ProbeState dtzState;
};

// Positions whose answers follow from the rules without a table, or from a
// capture into a solved ending, or that need a table that is absent.
const ProbeCase ProbeCases[] = {
    // Two kings: a draw, no table needed.
    {"8/8/4k3/8/8/2K5/8/8 w - - 0 1", Tablebases::WDLDraw, Tablebases::OK, 0, Tablebases::OK},
    // Rook takes knight into a won king and rook ending.
    {"8/8/4k3/8/8/2K5/8/n6R w - - 0 1", Tablebases::WDLWin, Tablebases::ZEROING_BEST_MOVE, 1,
     Tablebases::ZEROING_BEST_MOVE},
    // No capture settles it and no table of rook against knight exists.
    {"n7/8/4k3/8/8/2K5/8/7R w - - 0 1", Tablebases::WDLDraw, Tablebases::FAIL, 0, Tablebases::FAIL},
    // Mate in one with the rook, one ply away; the distance table stores the
    // other side, so the distance comes from the replies.
    {"k7/8/1K6/8/8/8/8/7R w - - 0 1", Tablebases::WDLWin, Tablebases::OK, 1, Tablebases::OK},
    // Mated by the queen; the distance table stores the other side.
    {"1k6/1Q6/1K6/8/8/8/8/8 b - - 0 1", Tablebases::WDLLoss, Tablebases::OK, -1,
     Tablebases::CHANGE_STM},
    // The black king takes the unprotected queen: a draw like the table's.
    {"8/8/8/8/8/2K5/6kQ/8 b - - 0 1", Tablebases::WDLDraw, Tablebases::OK, 0, Tablebases::OK},
};

TEST_F(SolvedEndings, ProbeStatesOfPositionsAroundTheTables) {
    for (const ProbeCase& c : ProbeCases) {
        Position& position = setUp(c.fen);
        const std::string before = position.fen();
        Tablebases::ProbeState wdlState, dtzState;
        EXPECT_EQ(Tablebases::probe_wdl(position, &wdlState), c.wdl) << c.fen;
        EXPECT_EQ(wdlState, c.wdlState) << c.fen;
        EXPECT_EQ(Tablebases::probe_dtz(position, &dtzState), c.dtz) << c.fen;
        // After a walk over the replies the state is that of the last reply
        // probed; then only success matters.
        if (c.dtzState == Tablebases::OK)
            EXPECT_NE(dtzState, Tablebases::FAIL) << c.fen;
        else
            EXPECT_EQ(dtzState, c.dtzState) << c.fen;
        EXPECT_EQ(position.fen(), before) << "the probes leave the position as it was";
    }
}

TEST_F(SolvedEndings, TheBoardPrintShowsBothProbes) {
    Position& position = setUp("8/8/4k3/8/8/2K5/8/7Q w - - 0 1");
    // The same position as the FEN above: white to move, king on c3 (18), queen on h1 (7), black
    // king on e6 (44).
    const Verdict v = SolvedTables::get().solver('Q').verdict({1, 18, 7, 44});
    std::ostringstream out, dtz;
    out << position;
    dtz << "\nTablebases DTZ: " << std::setw(4) << v.dtz << " (Success)";
    EXPECT_NE(out.str().find("\nTablebases WDL:  Win (Success)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(dtz.str()), std::string::npos) << out.str();
}

}  // namespace
