#include <gtest/gtest.h>

#include "engine_test_host.h"
#include "levelchoice.h"

namespace {

// A ranked list of n distinct quiet moves from a1 to other squares.
std::vector<Move> ranked(int n) {
    std::vector<Move> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) list.push_back(make_move(SQ_A1, Square(SQ_B1 + i)));
    return list;
}

LevelChoiceInput input(int level, const char* botTeam = "B", int white = 0, int black = 0) {
    LevelChoiceInput in;
    in.level = level;
    in.botTeam = botTeam;
    in.whitePrison = white;
    in.blackPrison = black;
    return in;
}

class LevelChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.script.clear();
        host.ranges.clear();
    }
    int choose(const LevelChoiceInput& in, int n) {
        return choose_by_level(in, ranked(n), host).index;
    }
    TestHost host;
};

// Each level draws from the band of its row, or anywhere on a short list.
TEST_F(LevelChoiceTest, EachLevelDrawsFromItsRow) {
    struct Case {
        int level;
        int moves;
        std::pair<int, int> range;  // (-1, -1): no draw, the best move
    } cases[] = {
        {2, 30, {10, 15}},  {2, 12, {0, 11}},   {3, 30, {2, 5}},    {4, 30, {2, 3}},
        {4, 3, {0, 2}},     {5, 30, {1, 2}},    {6, 30, {0, 1}},    {7, 2, {0, 1}},
        {7, 1, {0, 0}},     {8, 30, {-1, -1}},  {18, 30, {-1, -1}}, {0, 30, {-1, -1}},
        {25, 30, {-1, -1}}, {-3, 30, {-1, -1}},
    };
    for (const Case& c : cases) {
        host.ranges.clear();
        host.script = {c.range.second};
        const int index = choose(input(c.level), c.moves);
        if (c.range.first < 0) {
            EXPECT_TRUE(host.ranges.empty()) << "level " << c.level;
            EXPECT_EQ(index, 0) << "level " << c.level;
        } else {
            ASSERT_EQ(host.ranges.size(), 1u) << "level " << c.level;
            EXPECT_EQ(host.ranges[0], c.range) << "level " << c.level << ", " << c.moves;
            EXPECT_EQ(index, c.range.second);
        }
    }
}

// The computer plays its best when the user's side has taken at least the
// row's ratio times as many pieces, and at least that many.
TEST_F(LevelChoiceTest, CatchingUpPlaysTheBestMove) {
    EXPECT_EQ(choose(input(5, "B", 4, 2), 30), 0);
    EXPECT_TRUE(host.ranges.empty());
    host.script = {2};
    EXPECT_EQ(choose(input(5, "B", 3, 2), 30), 2);  // 3 is below 2 x 2
    host.script = {3};
    EXPECT_EQ(choose(input(4, "B", 0, 0), 30), 3);  // 0 captures is no lead
    EXPECT_EQ(choose(input(3, "W", 1, 2), 30), 0);  // Black leads for the user
    host.script = {5};
    EXPECT_EQ(choose(input(3, "X", 0, 9), 30), 5);  // an unknown side never catches up
}

TEST_F(LevelChoiceTest, LevelOneAvoidsTakingQueens) {
    const std::vector<Move> list = ranked(3);  // destinations b1, c1, d1
    LevelChoiceInput in = input(1);
    in.queenSquares[SQ_C1] = true;

    // No catch-up, three moves: drawn in [0, 2]; the queen capture is
    // replaced by the first move that takes none.
    host.script = {1};
    EXPECT_EQ(choose_by_level(in, list, host).index, 0);
    EXPECT_EQ(host.ranges.back(), std::make_pair(0, 2));

    // Catching up: the first move that takes no queen.
    in.queenSquares[SQ_B1] = true;
    in.whitePrison = 3;
    EXPECT_EQ(choose_by_level(in, list, host).index, 2);

    // Every move takes a queen: any of them.
    in.queenSquares[SQ_D1] = true;
    host.script = {1};
    EXPECT_EQ(choose_by_level(in, list, host).index, 1);

    // One legal move is played even when it takes a queen.
    in.whitePrison = 0;
    EXPECT_EQ(choose_by_level(in, ranked(1), host).index, 0);
}

TEST_F(LevelChoiceTest, LevelOnePrefersTheTailOfLongLists) {
    host.script = {12};
    EXPECT_EQ(choose(input(1), 20), 12);
    EXPECT_EQ(host.ranges.back(), std::make_pair(10, 19));
    choose(input(1), 7);
    EXPECT_EQ(host.ranges.back(), std::make_pair(5, 6));
}

// Castling names the king's target square, which is what the queen test
// looks at.
TEST_F(LevelChoiceTest, QueenTestReadsTheCoordinateDestination) {
    LevelChoiceInput in = input(1);
    in.queenSquares[SQ_G1] = true;
    const std::vector<Move> list = {make<CASTLING>(SQ_E1, SQ_H1), make_move(SQ_A2, SQ_A3)};
    host.script = {0};
    EXPECT_EQ(choose_by_level(in, list, host).index, 1);
}

}  // namespace
