// Finding tables under the path list and registering them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "syzygy/tbtables.h"
#include "thread.h"

using namespace tbtest;

namespace {

// The registry is global, so it is emptied after each test; otherwise one test's tables could
// answer another's probes.
class Registry : public ::testing::Test {
  protected:
    void TearDown() override { Tablebases::init("<empty>"); }

    // Runs init and returns what it printed.
    std::string init(const std::string& paths) {
        ::testing::internal::CaptureStdout();
        Tablebases::init(paths);
        return ::testing::internal::GetCapturedStdout();
    }

    // Gives a directory with a single table file, so a test decides exactly what init can find.
    // copy_file fails if the target exists, which scratch_dir rules out by emptying the directory
    // first.
    std::string copy_into(const std::string& name, const std::string& file) {
        std::string dir = SolvedTables::get().scratch_dir(name);
        std::filesystem::copy_file(SolvedTables::get().dir() + "/" + file, dir + "/" + file);
        return dir;
    }

    Tablebases::WDLScore probe(const std::string& fen, Tablebases::ProbeState* state) {
        StateInfo st;
        Position pos;
        pos.set(fen, false, &st, Threads.main());
        return Tablebases::probe_wdl(pos, state);
    }
};

TEST_F(Registry, NoPathRegistersNothingAndPrintsNothing) {
    for (const char* paths : {"", "<empty>"}) {
        EXPECT_EQ(init(paths), "");
        EXPECT_EQ(Tablebases::MaxCardinality, 0);
        Tablebases::ProbeState state;
        probe("8/8/4k3/8/8/2K5/8/7Q w - - 0 1", &state);
        EXPECT_EQ(state, Tablebases::FAIL);
    }
}

TEST_F(Registry, OneTableServesBothColoursOfItsMaterial) {
    const std::string dir = copy_into("queen-only", "KQvK.rtbw");
    EXPECT_EQ(init(dir), "info string Found 1 tablebases\n");
    // The kings count too: king and queen against king makes three.
    EXPECT_EQ(Tablebases::MaxCardinality, 3);

    Tablebases::ProbeState state;
    EXPECT_EQ(probe("8/8/4k3/8/8/2K5/8/7Q w - - 0 1", &state), Tablebases::WDLWin);
    EXPECT_EQ(state, Tablebases::OK);
    // Now black holds the queen and is on move; the score is the mover's, so it is a win again.
    EXPECT_EQ(probe("8/8/4K3/8/8/2k5/8/7q b - - 0 1", &state), Tablebases::WDLWin);
    EXPECT_EQ(state, Tablebases::OK);
    probe("8/8/4k3/8/8/2K5/8/7R w - - 0 1", &state);
    EXPECT_EQ(state, Tablebases::FAIL) << "no rook table in the path";
}

TEST_F(Registry, ThePathListIsSearchedInOrder) {
    const std::string empty = SolvedTables::get().scratch_dir("nothing");
    const std::string second = copy_into("second", "KRvK.rtbw");
    // The first directory holds no table, so the rook table is found only if the search goes on
    // past the colon.
    EXPECT_EQ(init(empty + ":" + second), "info string Found 1 tablebases\n");
    Tablebases::ProbeState state;
    EXPECT_EQ(probe("8/8/4k3/8/8/2K5/8/7R w - - 0 1", &state), Tablebases::WDLWin);
    EXPECT_EQ(state, Tablebases::OK);
}

TEST_F(Registry, AMissingDistanceTableFailsOnlyTheDistanceProbe) {
    const std::string dir = copy_into("no-distance", "KRvK.rtbw");
    init(dir);
    StateInfo st;
    Position pos;
    pos.set("8/8/4k3/8/8/2K5/8/7R w - - 0 1", false, &st, Threads.main());
    Tablebases::ProbeState state;
    EXPECT_EQ(Tablebases::probe_wdl(pos, &state), Tablebases::WDLWin);
    // Zero alone would read as a draw, so the FAIL state is what tells a caller that the distance
    // is unknown.
    EXPECT_EQ(Tablebases::probe_dtz(pos, &state), 0);
    EXPECT_EQ(state, Tablebases::FAIL);
}

TEST_F(Registry, SymmetricMaterialCountsOnce) {
    const std::string dir = SolvedTables::get().scratch_dir("symmetric");
    // The solved endings all have a bare king on one side, so a symmetric one is made here. KPvKP
    // with the colours exchanged is the same material, and counting it once per colour would
    // report two tables.
    write_flat_wdl_table(dir + "/KPvKP.rtbw", {WP, BP, WK, BK}, false, true);
    EXPECT_EQ(init(dir), "info string Found 1 tablebases\n");
    EXPECT_EQ(Tablebases::MaxCardinality, 4);
    Tablebases::ProbeState state;
    EXPECT_EQ(probe("8/4p3/4k3/8/8/4K3/4P3/8 b - - 0 1", &state), Tablebases::WDLDraw);
    EXPECT_EQ(state, Tablebases::OK);
}

TEST_F(Registry, TheIndexTablesCountKingPairsAndPawnSquares) {
    init(SolvedTables::get().dir());
    int largest = 0;
    for (const auto& row : Tablebases::KingPairCode)
        for (int code : row) largest = std::max(largest, code);
    // Codes start at zero, so a largest code of 461 means 462 king pairs. In the same way the pawn
    // codes 0 to 47 cover the 48 squares of ranks two to seven.
    EXPECT_EQ(largest, 461);
    EXPECT_EQ(Tablebases::PawnSquareCode[SQ_A2], 47);
    EXPECT_EQ(Tablebases::PawnSquareCode[SQ_H2], 46);
    EXPECT_EQ(Tablebases::PawnSquareCode[SQ_E7], 0);
}

TEST_F(Registry, InitTwiceGivesTheSameRegistry) {
    const std::string dir = SolvedTables::get().dir();
    EXPECT_EQ(init(dir), "info string Found 5 tablebases\n");
    // A second init replaces the first; adding to it would report ten. The distance tables in the
    // same directory are not counted.
    EXPECT_EQ(init(dir), "info string Found 5 tablebases\n");
    Tablebases::ProbeState state;
    EXPECT_EQ(probe("8/8/4k3/8/8/2K5/8/7R w - - 0 1", &state), Tablebases::WDLWin);
    EXPECT_EQ(state, Tablebases::OK);
}

}  // namespace
