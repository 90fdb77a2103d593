#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine_test_host.h"
#include "movegen.h"
#include "movepick.h"
#include "uci.h"

namespace {

// Fresh, zeroed history tables for one picker.
struct Histories {
    Histories() {
        butterfly->fill(0);
        captures->fill(0);
        pieceTo->fill(0);
    }
    std::unique_ptr<ButterflyHistory> butterfly = std::make_unique<ButterflyHistory>();
    std::unique_ptr<CapturePieceToHistory> captures = std::make_unique<CapturePieceToHistory>();
    std::unique_ptr<PieceToHistory> pieceTo = std::make_unique<PieceToHistory>();
    const PieceToHistory* continuation[4] = {pieceTo.get(), pieceTo.get(), nullptr, pieceTo.get()};
};

std::vector<std::string> drain(MovePicker& mp, bool skipQuiets = false) {
    std::vector<std::string> moves;
    for (Move m; (m = mp.next_move(skipQuiets)) != MOVE_NONE;) moves.push_back(UCI::move(m, false));
    return moves;
}

// White can take the pawn on d5, which the pawn on e6 defends: with the pawn
// (an even trade), with the knight or with the queen (both lose material).
constexpr const char* Fen = "4k3/8/4p3/3p4/4P3/2N5/8/3QK3 w - - 0 1";

TEST(MovePicker, MainSearchOrderHandsOutEveryMoveOnce) {
    TestPosition p(Fen);
    Histories h;
    Move killers[2] = {make_move(SQ_E1, SQ_F2), make_move(SQ_E4, SQ_D5)};  // the second captures
    const Move ttMove = make_move(SQ_D1, SQ_H5);
    MovePicker mp(p.pos, ttMove, Depth(3), h.butterfly.get(), h.captures.get(), h.continuation,
                  MOVE_NONE, killers);
    const std::vector<std::string> order = drain(mp);

    // Exactly the pseudo-legal moves, each once.
    ExtMove all[MAX_MOVES];
    const ExtMove* end = generate<NON_EVASION_MOVES>(p.pos, all);
    std::set<std::string> expected;
    for (const ExtMove* m = all; m < end; ++m) expected.insert(UCI::move(*m, false));
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), expected);
    EXPECT_EQ(order.size(), expected.size());

    // Hash move, the even capture, the quiet killer (the capturing one is not
    // a refutation), the quiet moves in generation order (all histories are
    // equal), and the losing captures at the very end, in the order found.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order[0], "d1h5");
    EXPECT_EQ(order[1], "e4d5");
    EXPECT_EQ(order[2], "e1f2");
    EXPECT_EQ(order[3], "e4e5");
    EXPECT_EQ(order[order.size() - 2], "c3d5");
    EXPECT_EQ(order.back(), "d1d5");

    // Skipping quiet moves jumps from the refutations to the bad capture.
    MovePicker skipping(p.pos, ttMove, Depth(3), h.butterfly.get(), h.captures.get(),
                        h.continuation, MOVE_NONE, killers);
    for (const char* m : {"d1h5", "e4d5", "e1f2"})
        EXPECT_EQ(UCI::move(skipping.next_move(), false), m);
    EXPECT_EQ(UCI::move(skipping.next_move(true), false), "c3d5");
    EXPECT_EQ(UCI::move(skipping.next_move(true), false), "d1d5");
    EXPECT_EQ(skipping.next_move(true), MOVE_NONE);
    EXPECT_EQ(skipping.next_move(), MOVE_NONE);
}

TEST(MovePicker, ImpossibleHashMoveIsIgnored) {
    TestPosition p(Fen);
    Histories h;
    Move killers[2] = {MOVE_NONE, MOVE_NONE};
    const Move bogus = make_move(SQ_A1, SQ_A8);  // no piece on a1
    MovePicker mp(p.pos, bogus, Depth(2), h.butterfly.get(), h.captures.get(), h.continuation,
                  MOVE_NONE, killers);
    const std::vector<std::string> order = drain(mp);
    EXPECT_EQ(std::count(order.begin(), order.end(), "a1a8"), 0);
    EXPECT_EQ(order.front(), "e4d5");
}

TEST(MovePicker, QuiescenceDepthDecidesChecksAndRecaptures) {
    // The knight can check from f6 or d6 without capturing.
    TestPosition p("4k3/8/8/3p4/4N3/8/8/4K3 w - - 0 1");
    Histories h;
    MovePicker atZero(p.pos, MOVE_NONE, DEPTH_ZERO, h.butterfly.get(), h.captures.get(), SQ_NONE);
    const std::vector<std::string> withChecks = drain(atZero);
    EXPECT_EQ(withChecks, (std::vector<std::string>{"e4d6", "e4f6"}));

    MovePicker below(p.pos, MOVE_NONE, Depth(-1), h.butterfly.get(), h.captures.get(), SQ_NONE);
    EXPECT_TRUE(drain(below).empty());

    TestPosition q("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    MovePicker deep(q.pos, MOVE_NONE, Depth(-5), h.butterfly.get(), h.captures.get(), SQ_C4);
    EXPECT_TRUE(drain(deep).empty());
    MovePicker recapture(q.pos, MOVE_NONE, Depth(-5), h.butterfly.get(), h.captures.get(), SQ_D5);
    EXPECT_EQ(drain(recapture), (std::vector<std::string>{"e4d5"}));
}

}  // namespace
