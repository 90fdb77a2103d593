// How each piece finds its targets, in the order they are found.

#include <algorithm>

#include "BoardTest.h"
#include "board/MoveRules.h"

namespace {

// Targets are compared as a whole vector, so a square missing, repeated or out of order fails the
// case. For the e2 pawn with enemies on d3 and f3, the pushes e3 and e4 precede both captures.
struct TargetCase {
    const char* name;
    const char* fen;
    const char* square;
    std::vector<std::string> targets;  // in the order found
};

// The targets are worked out afresh on each call, since tests change the board in between, and
// returned by value, so they outlast the next load.
std::vector<std::string> targetsOf(Chess* piece) {
    piece->updateMove();
    return piece->getMove();
}

class PieceTargets : public BoardTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PieceTargets, AreFoundInRuleOrder) {
    load(GetParam().fen);
    ASSERT_NE(at(GetParam().square), nullptr);
    EXPECT_EQ(targetsOf(at(GetParam().square)), GetParam().targets);
}

// A ray takes in the enemy that stops it but not an own piece: the rook on a1 reaches the knight
// on e1, yet ends at a3 below its pawn on a4.
INSTANTIATE_TEST_SUITE_P(
    Rules, PieceTargets,
    ::testing::Values(
        TargetCase{"PawnBlockedTwoAhead", "4k3/8/8/8/4p3/8/4P3/4K3", "e2", {"e3"}},
        TargetCase{"PawnBlockedAhead", "4k3/8/8/8/8/4p3/4P3/4K3", "e2", {}},
        TargetCase{
            "PawnCapturesBothSides", "4k3/8/8/8/8/3p1p2/4P3/4K3", "e2", {"e3", "e4", "d3", "f3"}},
        TargetCase{"PawnOnLastRankHasNothing", "4P3/8/8/8/8/8/8/4K2k", "e8", {}},
        TargetCase{"BlackPawnMovesDown", "4k3/4p3/8/8/8/8/8/4K3 b", "e7", {"e6", "e5"}},
        TargetCase{"KnightInTheCorner", "4k3/8/8/8/8/8/8/N3K3", "a1", {"c2", "b3"}},
        TargetCase{"RookStopsAtOwnAndEnemy",
                   "4k3/8/8/8/P7/8/8/R3n2K",
                   "a1",
                   {"b1", "c1", "d1", "e1", "a2", "a3"}},
        TargetCase{"QueenRayEndsOnTheEnemy", "4k3/8/8/8/8/2p5/P7/QN2K3", "a1", {"b2", "c3"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardTest, EnPassantFollowsTheEnemyDoubleStepOnly) {
    load("4k3/3p4/8/4P3/8/8/8/4K3 b");
    play("d7", "d5");
    EXPECT_EQ(targetsOf(at("e5")), (std::vector<std::string>{"e6", "d6"}));

    // Here the black pawn reaches the same d5 in a single step, so d6 must not be offered although
    // the two pawns stand as before.
    load("4k3/8/3p4/4P3/8/8/8/4K3 b");
    play("d6", "d5");
    EXPECT_EQ(targetsOf(at("e5")), std::vector<std::string>{"e6"});
}

TEST_F(BoardTest, AnEnPassantTargetNeedsThePawnStillOnItsSquare) {
    load("4k3/3p4/8/4P3/8/8/8/4K3 b");
    play("d7", "d5");
    // The double step is still the latest move played, but its pawn is gone, so d6 must drop out
    // of the targets.
    board->prisonChess("d5", false);
    EXPECT_EQ(targetsOf(at("e5")), std::vector<std::string>{"e6"});
}

struct CastlingCase {
    const char* name;
    const char* fen;
    std::vector<std::string> castling;  // squares the king may castle to
};

class KingCastling : public BoardTest, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(KingCastling, NeedsUnmovedPiecesAClearPathAndNoAttack) {
    load(GetParam().fen);
    std::vector<std::string> found;
    for (const std::string& to : targetsOf(at("e1"))) {
        // An ordinary king step from e1 reaches neither c1 nor g1, so either one in the list can
        // only come from castling.
        if (to == "c1" || to == "g1") found.push_back(to);
    }
    EXPECT_EQ(found, GetParam().castling);
}

// Only the squares the king stands on, crosses or lands on must be free of attack. The knight on
// a3 hits b1, which just the rook crosses, so c1 stays; the knight on c3 hits d1, so c1 goes.
INSTANTIATE_TEST_SUITE_P(
    Rules, KingCastling,
    ::testing::Values(
        CastlingCase{"BothSides", "4k3/8/8/8/8/8/8/R3K2R w KQ", {"c1", "g1"}},
        CastlingCase{"NoRights", "4k3/8/8/8/8/8/8/R3K2R w -", {}},
        CastlingCase{"PawnAttacksTheCrossingSquare", "4k3/8/8/8/8/8/6p1/R3K2R w KQ", {"c1"}},
        CastlingCase{"AttackOnB1Alone", "4k3/8/8/8/8/n7/8/R3K2R w KQ", {"c1", "g1"}},
        CastlingCase{"PawnAttackOnB1Alone", "4k3/8/8/8/8/8/p7/R3K2R w KQ", {"c1", "g1"}},
        CastlingCase{"KnightAttacksTheCrossingSquare", "4k3/8/8/8/8/2n5/8/R3K2R w KQ", {"g1"}},
        CastlingCase{"LandingSquareAttacked", "4k1r1/8/8/8/8/8/8/R3K2R w KQ", {"c1"}},
        CastlingCase{"InCheck", "4r2k/8/8/8/8/8/8/R3K2R w KQ", {}},
        CastlingCase{"PiecesInTheWay", "4k3/8/8/8/8/8/8/RN2K1NR w KQ", {}},
        CastlingCase{"OneRookMoved", "4k3/8/8/8/8/8/8/R3K2R w Q", {"c1"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardTest, OnlyTheRookInItsCornerGivesTheRight) {
    // An unmoved rook that stands elsewhere on the a-file, as after a
    // promotion, gives no right; neither does a king away from its square.
    load("R3k3/8/8/8/8/8/8/4K2R w K");
    // Marking the rook as unmoved rules out that flag as the reason why c1 is missing.
    at("a8")->moved = false;
    const auto kingTargets = targetsOf(at("e1"));
    EXPECT_EQ(kingTargets.back(), "g1");
    EXPECT_EQ(std::count(kingTargets.begin(), kingTargets.end(), "c1"), 0);

    load("4k3/8/8/8/8/8/8/3K3R w -");
    at("d1")->moved = false;
    at("h1")->moved = false;
    const auto targets = targetsOf(at("d1"));
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "g1"), 0);
}

TEST_F(BoardTest, UpdatePosKeepsIndexesOffTheBoard) {
    load("4k3/8/8/8/8/8/8/4K3");
    Chess* king = at("e1");
    // An index outside the board is kept as given, but the square name becomes empty.
    king->updatePos(9, 2);
    EXPECT_EQ(king->getPos(), "");
    EXPECT_EQ(king->getPosX(), 9);
    // An empty name sets both indexes to -1, and a piece in that state finds no targets.
    king->updatePos("");
    EXPECT_EQ(king->getPosX(), -1);
    EXPECT_EQ(king->getPosY(), -1);
    EXPECT_TRUE(targetsOf(king).empty());
    king->updatePos("a1");
    // The colour is that of the square, not of the team: the white king reads B on dark a1 and W
    // on light h1.
    EXPECT_EQ(king->getColor(), "B");
    king->updatePos("h1");
    EXPECT_EQ(king->getColor(), "W");
}

struct AttackCase {
    const char* name;
    const char* fen;
    const char* square;
    const char* byTeam;
    bool attacked;
};

class SquareAttack : public BoardTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(SquareAttack, CountsRealAttacksOnly) {
    load(GetParam().fen);
    EXPECT_EQ(board->isSquareAttacked(GetParam().square, GetParam().byTeam), GetParam().attacked);
}

// The square may be empty, as e3 is. A pawn attacks diagonally forward, so the black one on e2
// does not attack e1 straight ahead.
INSTANTIATE_TEST_SUITE_P(
    Rules, SquareAttack,
    ::testing::Values(AttackCase{"PawnDiagonal", "4k3/8/8/8/8/8/3p4/4K3", "e1", "B", true},
                      AttackCase{"PawnPushIsNoAttack", "4k3/8/8/8/8/8/4p3/8", "e1", "B", false},
                      AttackCase{"WhitePawnAttacksUp", "4k3/8/8/8/8/8/3P4/4K3", "e3", "W", true},
                      AttackCase{"WhitePawnNotDown", "4k3/8/8/8/8/8/3P4/4K3", "c1", "W", false},
                      AttackCase{"Knight", "4k3/8/8/8/8/5n2/8/4K3", "e1", "B", true},
                      AttackCase{"RookThroughEmpty", "r3k3/8/8/8/8/8/8/4K3", "a1", "B", true},
                      AttackCase{"RookBlocked", "r3k3/8/8/8/P7/8/8/4K3", "a1", "B", false},
                      AttackCase{"BishopDiagonal", "4k3/8/8/b7/8/8/8/4K3", "e1", "B", true},
                      AttackCase{"QueenAsRook", "4k3/8/8/8/8/8/8/q3K3", "d1", "B", true},
                      AttackCase{"KingNextTo", "8/8/8/8/8/8/4k3/4K3", "d1", "B", true},
                      AttackCase{"KingTwoAway", "8/8/8/8/8/4k3/8/4K3", "d1", "B", false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
