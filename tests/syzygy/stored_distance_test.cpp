// How a stored distance becomes plies: in moves or plies by the table's flags,
// and a hundred plies further for wins and losses that the fifty-move rule
// turns into draws. Tables of one value each, of two rooks against a king,
// where no capture or pawn move can decide.
#include <gtest/gtest.h>

#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "thread.h"

using namespace tbtest;

namespace {

struct StoredCase {
    int storedOutcome;  // 0 loss to 4 win
    int storedDistance;
    int flags;  // side stored (1 black), value map (2), win plies (4), loss plies (8)
    const char* fen;
    int expectedOutcome;
    int expectedDistance;
};

const char* const WhiteToMove = "8/8/8/3k4/8/8/R7/R3K3 w - - 0 1";
const char* const BlackToMove = "8/8/8/3k4/8/8/R7/R3K3 b - - 0 1";

const StoredCase StoredCases[] = {
    {4, 5, 4, WhiteToMove, 2, 6},          // a win counted in plies
    {4, 5, 0, WhiteToMove, 2, 11},         // a win counted in moves
    {3, 5, 4, WhiteToMove, 1, 111},        // a cursed win is always in moves
    {0, 5, 1 | 8, BlackToMove, -2, -6},    // a loss counted in plies
    {0, 5, 1, BlackToMove, -2, -11},       // a loss counted in moves
    {1, 5, 1 | 8, BlackToMove, -1, -111},  // a blessed loss
};

TEST(StoredDistance, BecomesPliesByTheTablesFlags) {
    const std::vector<int> order = {WK, BK, WR, WR};
    for (const StoredCase& c : StoredCases) {
        const std::string dir = SolvedTables::get().scratch_dir("stored");
        write_flat_table(dir + "/KRRvK.rtbw", order, false, c.storedOutcome, 0);
        write_flat_table(dir + "/KRRvK.rtbz", order, true, c.storedDistance, c.flags);
        ::testing::internal::CaptureStdout();
        Tablebases::init(dir);
        ::testing::internal::GetCapturedStdout();

        StateInfo st;
        Position pos;
        pos.set(c.fen, false, &st, Threads.main());
        Tablebases::ProbeState state;
        EXPECT_EQ(Tablebases::probe_wdl(pos, &state), c.expectedOutcome) << c.flags;
        EXPECT_EQ(Tablebases::probe_dtz(pos, &state), c.expectedDistance) << c.flags;
        EXPECT_EQ(state, Tablebases::OK);
    }
    Tablebases::init("<empty>");
}

}  // namespace
