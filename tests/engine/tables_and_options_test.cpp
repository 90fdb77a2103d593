#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "benchmark.h"
#include "engine_test_host.h"
#include "misc.h"
#include "movepick.h"
#include "search.h"
#include "thread.h"
#include "timeman.h"
#include "tt.h"
#include "uci.h"

namespace {

// A folder of the test's own under the test temporary folder, removed with
// its files at the end: a fixed file name there could belong to another user
// or to another build running its tests at the same time.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = testing::TempDir() + "engine-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Keys that share one cluster: the low 32 bits pick the cluster, the top 16
// bits are the tag.
Key keyWithTag(uint16_t tag) {
    return (Key(tag) << 48) | 0x1234;
}

class TranspositionTableTest : public ::testing::Test {
  protected:
    // An empty slot carries generation 0, so the tests run in another one.
    void SetUp() override {
        TT.clear();
        if (TT.generation() == 0) TT.new_search();
    }
    void TearDown() override { TT.clear(); }
};

TEST_F(TranspositionTableTest, StoresAndFindsByTag) {
    bool found;
    TTEntry* e = TT.probe(keyWithTag(7), found);
    EXPECT_FALSE(found);
    EXPECT_EQ(TT.hashfull(), 0);
    e->save(keyWithTag(7), Value(55), BOUND_LOWER, Depth(9), make_move(SQ_E2, SQ_E4), Value(12),
            TT.generation());
    e = TT.probe(keyWithTag(7), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(e->value(), 55);
    EXPECT_EQ(e->eval(), 12);
    EXPECT_EQ(e->depth(), 9);
    EXPECT_EQ(e->bound(), BOUND_LOWER);
    EXPECT_EQ(e->move(), make_move(SQ_E2, SQ_E4));

    // A result without a move keeps the stored one; a much shallower
    // inexact result changes nothing else.
    e->save(keyWithTag(7), Value(-3), BOUND_UPPER, Depth(4), MOVE_NONE, Value(1), TT.generation());
    EXPECT_EQ(e->move(), make_move(SQ_E2, SQ_E4));
    EXPECT_EQ(e->value(), 55);
    e->save(keyWithTag(7), Value(-3), BOUND_EXACT, Depth(4), MOVE_NONE, Value(1), TT.generation());
    EXPECT_EQ(e->value(), -3);

    // A key whose tag is zero reads as an empty slot.
    TT.probe(0x1234, found);
    EXPECT_FALSE(found);
}

TEST_F(TranspositionTableTest, ReplacesTheShallowestAndOldest) {
    bool found;
    auto fill = [&](uint16_t tag, int depth, uint8_t generation) {
        TTEntry* e = TT.probe(keyWithTag(tag), found);
        e->save(keyWithTag(tag), VALUE_ZERO, BOUND_LOWER, Depth(depth), MOVE_NONE, VALUE_ZERO,
                generation);
        return e;
    };
    const uint8_t now = TT.generation();
    TTEntry* first = fill(1, 10, now);
    TTEntry* second = fill(2, 12, uint8_t(now - 4));  // one search old: worth 12 - 8
    fill(3, 5, now);
    EXPECT_EQ(TT.probe(keyWithTag(9), found), second);
    EXPECT_FALSE(found);

    TT.clear();
    first = fill(1, 7, now);
    fill(2, 7, now);
    fill(3, 9, now);
    EXPECT_EQ(TT.probe(keyWithTag(9), found), first);

    // A hit of an older search is refreshed to the current one.
    TT.clear();
    fill(4, 3, uint8_t(now - 8));
    TT.new_search();
    TTEntry* e = TT.probe(keyWithTag(4), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(e->depth(), 3);
    EXPECT_EQ(TT.hashfull(), 1);  // the cluster is among the sampled ones
    for (int i = 0; i < 63; ++i) TT.new_search();
    EXPECT_EQ(TT.generation(), now);
}

TEST(Options, TableHoldsItsDefaultsAndValidatesAssignments) {
    EXPECT_EQ(int(Options["skill level"]), int(Options["Skill Level"]));
    EXPECT_EQ(int(Options["Ponder"]), 0);
    EXPECT_EQ(int(Options["Syzygy50MoveRule"]), 1);
    EXPECT_EQ(std::string(Options["SyzygyPath"]), "<empty>");
    EXPECT_EQ(int(Options["Hash"]), 16);

    UCI::Option spin(5, 0, 10);
    spin = "11";
    EXPECT_EQ(int(spin), 5);
    spin = "abc";  // its leading integer, 0, is in range
    EXPECT_EQ(int(spin), 0);
    UCI::Option check(false);
    check = "yes";
    EXPECT_EQ(int(check), 0);
    check = "true";
    EXPECT_EQ(int(check), 1);
}

// Only options that no test replaces are looked for in the listing.
TEST(Options, ListingFollowsInsertionAndReplacementLeavesIt) {
    std::ostringstream listing;
    listing << Options;
    const std::string text = listing.str();
    EXPECT_EQ(text.find("\noption name Debug Log File type string default "), 0u);
    EXPECT_LT(text.find("name Threads"), text.find("name Clear Hash"));
    EXPECT_LT(text.find("name Clear Hash"), text.find("name Move Overhead"));
    EXPECT_NE(text.find("option name Clear Hash type button\n"), std::string::npos);
    EXPECT_NE(text.find("option name Threads type spin default 1 min 1 max 512"),
              std::string::npos);

    Options["Hash"] << UCI::Option(16, 1, 2048);
    std::ostringstream after;
    after << Options;
    EXPECT_EQ(after.str().find("name Hash "), std::string::npos);
    // The replacement carries no handler: the table keeps its size.
    Options["Hash"] = std::string("64");
    EXPECT_EQ(int(Options["Hash"]), 64);
    EXPECT_EQ(TT.cluster_count(), 16u * 1024 * 1024 / 32);
}

TEST(TimeManagement, BudgetsFromTheClock) {
    struct Case {
        int time, inc, movestogo, ply;
        int optimum, maximum;
    } cases[] = {
        {0, 0, 0, 0, 20, 20},
        {60000, 0, 0, 0, 1159, 7432},
        {60000, 0, 10, 0, 5111, 23658},
        {10000, 1000, 0, 30, 1238, 6231},
    };
    for (const Case& c : cases) {
        Search::LimitsType limits;
        limits.time[WHITE] = c.time;
        limits.inc[WHITE] = c.inc;
        limits.movestogo = c.movestogo;
        TimeManagement tm;
        tm.init(limits, WHITE, c.ply);
        EXPECT_EQ(tm.optimum(), c.optimum) << c.time << " " << c.movestogo;
        EXPECT_EQ(tm.maximum(), c.maximum) << c.time << " " << c.movestogo;
    }
    Options["Ponder"] << UCI::Option(true);
    Search::LimitsType limits;
    TimeManagement tm;
    tm.init(limits, BLACK, 0);
    EXPECT_EQ(tm.optimum(), 25);
    EXPECT_EQ(tm.maximum(), 20);
    Options["Ponder"] << UCI::Option(false);
}

TEST(HistoryStatistics, UpdatesSaturateAtTheBound) {
    StatsEntry<int16_t, 32, 324> e;
    e = 0;
    e << 324;
    EXPECT_EQ(int(e), 10368);
    e << 324;
    EXPECT_EQ(int(e), 10368);
    e << -324;
    EXPECT_EQ(int(e), -10368);
}

TEST(Diagnostics, DebugCountersPrintTheirRates) {
    testing::internal::CaptureStderr();
    dbg_print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    dbg_hit_on(true);
    dbg_hit_on(false);
    dbg_hit_on(true);
    dbg_mean_of(1);
    dbg_mean_of(2);
    testing::internal::CaptureStderr();
    dbg_print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Total 3 Hits 2 hit rate (%) 66\nTotal 2 Mean 1.5\n");
    EXPECT_EQ(engine_info().substr(0, 7), "Velkor ");
}

// The log wraps the streams as they are at its first use, so this one test
// owns its whole life: a file that cannot be opened takes nothing over, an
// open one copies both directions with their prefixes.
TEST(Diagnostics, LoggerCopiesBothDirectionsOnlyWhenItsFileOpened) {
    std::istringstream input("go\n");
    std::streambuf* savedIn = std::cin.rdbuf(input.rdbuf());
    std::ostringstream output;
    std::streambuf* savedOut = std::cout.rdbuf(output.rdbuf());

    start_logger("/nonexistent-directory/engine.log");
    EXPECT_EQ(std::cout.rdbuf(), output.rdbuf());
    start_logger("");
    EXPECT_EQ(std::cout.rdbuf(), output.rdbuf());

    const ScratchFolder folder;
    const std::string path = folder.file("engine_io.log");
    start_logger(path);
    EXPECT_NE(std::cout.rdbuf(), output.rdbuf());
    std::cout << "hello" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    start_logger("");
    EXPECT_EQ(std::cout.rdbuf(), output.rdbuf());
    std::cout.rdbuf(savedOut);
    std::cin.rdbuf(savedIn);

    EXPECT_EQ(line, "go");
    EXPECT_EQ(output.str(), "hello\n");
    std::ifstream log(path);
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_EQ(content.str(), "<< hello\n>> go\n");
}

TEST(Benchmark, CommandListFromItsArguments) {
    TestPosition p("8/8/8/8/8/6k1/6p1/6K1 w - - 0 1");
    std::istringstream none("");
    const std::vector<std::string> all = setup_bench(p.pos, none);
    ASSERT_EQ(all.size(), 90u);
    EXPECT_EQ(all[0], "ucinewgame");
    EXPECT_EQ(all[1], "setoption name Threads value 1");
    EXPECT_EQ(all[2], "setoption name Hash value 16");
    EXPECT_EQ(all[3], "setoption name UCI_Chess960 value false");
    EXPECT_EQ(all[5], "go depth 13");
    EXPECT_EQ(all[89], "setoption name UCI_Chess960 value false");
    EXPECT_EQ(all[88], "go depth 13");

    std::istringstream current("64 4 1000 current movetime");
    const std::vector<std::string> one = setup_bench(p.pos, current);
    EXPECT_EQ(one,
              (std::vector<std::string>{
                  "ucinewgame", "setoption name Threads value 4", "setoption name Hash value 64",
                  "position fen 8/8/8/8/8/6k1/6p1/6K1 w - - 0 1", "go movetime 1000"}));

    const ScratchFolder folder;
    const std::string path = folder.file("bench_positions.txt");
    std::ofstream(path) << "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n\nsetoption name MultiPV value 2\n";
    std::istringstream file("16 1 5 " + path);
    const std::vector<std::string> fromFile = setup_bench(p.pos, file);
    ASSERT_EQ(fromFile.size(), 6u);
    EXPECT_EQ(fromFile[3], "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(fromFile[5], "setoption name MultiPV value 2");
}

}  // namespace
