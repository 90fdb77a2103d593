// The legal-move filter on the tap targets, and trial moves that nest and are
// taken back exactly.

#include "BoardTest.h"
#include "services/Log.h"

namespace {

using Squares = std::vector<std::string>;

// The squares are kept in list order, unsorted. A trial that restored every piece but changed
// their order would differ, and findChess depends on that order.
struct Snapshot {
    BoardMap map;
    std::vector<std::string> squares;
    RecentMove recent;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const ChessBoard& board) {
    Snapshot snapshot{board.boardMap, {}, board.recentMove};
    for (const auto& piece : board.pieces) snapshot.squares.push_back(piece->getPos());
    return snapshot;
}

// The bishop on e2 shields its king from the rook on e7, and every diagonal step leaves the file.
// The targets are drawn all the same, but none of them takes taps.
TEST_F(BoardTest, APinnedPieceShowsItsTargetsButRefusesTheIllegalOnes) {
    load("4k3/4r3/8/8/8/8/4B3/4K3 w");
    EXPECT_TRUE(enabledTargets("e2").empty());
    EXPECT_FALSE(tapTargets().empty());
    for (const auto& [square, enabled] : tapTargets()) EXPECT_FALSE(enabled) << square;
}

// Moves that stay between king and attacker keep the shield, and e7 takes the attacker itself.
TEST_F(BoardTest, ThePinnedRookMayStillSlideAlongThePin) {
    load("4k3/4r3/8/8/8/8/4R3/4K3 w");
    EXPECT_EQ(enabledTargets("e2"), (Squares{"e3", "e4", "e5", "e6", "e7"}));
}

// The pawn on c2 attacks b1 and d1, so d1 is the one neighbouring square missing from the list,
// although it is empty.
TEST_F(BoardTest, TheKingMayNotStepOntoASquareAPawnAttacks) {
    load("4k3/8/8/8/8/8/2p5/4K3 w");
    EXPECT_EQ(enabledTargets("e1"), (Squares{"d2", "e2", "f1", "f2"}));
}

// Taking en passant would remove the pawns on e5 and d5 from the fifth rank together and open it
// from the rook on h5 to the king on a5. A test that looks at one pinned piece at a time misses
// this, so the move has to be tried whole.
TEST_F(BoardTest, AnEnPassantCaptureThatOpensTheRankIsRefused) {
    load("8/3p4/8/K3P2r/8/8/8/7k b");
    play("d7", "d5");
    provider.team = std::string("W");
    EXPECT_EQ(enabledTargets("e5"), Squares{"e6"});
}

TEST_F(BoardTest, AReplyInTheSameFrameSeesTheDoubleStep) {
    load("4k3/3p4/8/4P3/8/8/8/4K3 b");
    board->moveChess(at("d7"), "d5", true, true);
    // The slide is still running; the rules already know the last move.
    EXPECT_FALSE(board->isMoveChessDone());
    // d6 is offered only if the last move is already d7-d5, so the board must record it when the
    // slide starts, not when it ends.
    EXPECT_EQ(enabledTargets("e5"), (Squares{"d6", "e6"}));
}

TEST_F(BoardTest, TrialsNestAndEachIsTakenBackExactly) {
    load("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq");
    // Set by hand because the position is loaded, not played, and en passant needs the double step
    // as the last move.
    board->recentMove = {"d7", "d5"};
    const Snapshot before = snapshotOf(*board);
    {
        const ChessBoard::TrialMove castle(*board, "e1", "g1");
        // A castling trial moves the rook too, from h1 to f1; the reply below does the same from
        // a8 to d8.
        EXPECT_EQ(board->boardMap[5][0], "RW");
        EXPECT_EQ(board->boardMap[7][0], "");
        const Snapshot castled = snapshotOf(*board);
        {
            const ChessBoard::TrialMove reply(*board, "e8", "c8");
            EXPECT_EQ(board->boardMap[3][7], "RB");
            {
                // En passant inside the two trials: d5 is taken off the board.
                board->recentMove = {"d7", "d5"};
                const ChessBoard::TrialMove passant(*board, "e5", "d6");
                EXPECT_EQ(board->boardMap[3][4], "");
                EXPECT_EQ(at("d5"), nullptr);
            }
        }
        EXPECT_EQ(snapshotOf(*board), castled);
        // The test overwrote the last move inside the reply, yet leaving that scope brings back
        // e1-g1. Each trial must restore the value from before it began, and the scopes undo the
        // innermost trial first.
        EXPECT_EQ(board->recentMove, (RecentMove{"e1", "g1"}));
    }
    EXPECT_EQ(snapshotOf(*board), before);
    EXPECT_EQ(board->openTrials(), 0u);
}

TEST_F(BoardTest, AReplyTriedInsideATrialMayTakeEnPassant) {
    // b2-b4 gives check, and taking the pawn en passant is black's only answer:
    // the finish rules, trying replies inside the trial, must not call it mate.
    load("2B5/8/2K5/k7/2p5/P7/1P6/3B4 w");
    // The trial itself makes b2-b4 the last move, which is what lets the pawn on c4 answer with
    // b3.
    const ChessBoard::TrialMove doubleStep(*board, "b2", "b4");
    EXPECT_TRUE(board->checkChecking("W"));
    EXPECT_TRUE(board->hasLegalMove("B"));
    EXPECT_EQ(board->legalMoves(*at("c4")), Squares{"b3"});
    EXPECT_TRUE(board->legalMoves(*at("a5")).empty());
}

TEST_F(BoardTest, ATrialFromAnEmptySquareChangesNothingAndStillPairs) {
    load("4k3/8/8/8/8/8/8/4K3");
    const Snapshot before = snapshotOf(*board);
    {
        const ChessBoard::TrialMove outer(*board, "e1", "e2");
        // Nothing stands on a1, but the call still counts as a trial. If it did not, the restore
        // below would take back the outer e1-e2 instead, and the king would be gone from e2.
        board->testBoard("a1", "a2");
        board->restoreBoard("a1", "a2");
        EXPECT_EQ(board->boardMap[4][1], "KW");
    }
    // A target off the board follows the same rule: no change, and a restore that matches its
    // trial.
    board->testBoard("e1", "z9");
    board->restoreBoard("e1", "z9");
    EXPECT_EQ(snapshotOf(*board), before);
}

// With no rook on h1 the king is moved alone. The missing rook is reported once on the way in and
// once on the way back, and the undo must not put a rook where none was.
TEST_F(BoardTest, ACastlingTrialWithoutItsRookReportsItBothWaysAndStillUndoes) {
    load("4k3/8/8/8/8/8/8/4K3");
    const Snapshot before = snapshotOf(*board);
    stage::LogCapture log;
    {
        const ChessBoard::TrialMove castle(*board, "e1", "g1");
        EXPECT_EQ(board->boardMap[6][0], "KW");
        EXPECT_EQ(board->boardMap[4][0], "");
    }
    EXPECT_EQ(log.count("TEST BOARD Castle error with no ROOK"), 1);
    EXPECT_EQ(log.count("RESTORE BOARD Castle error with no ROOK"), 1);
    EXPECT_EQ(snapshotOf(*board), before);
}

TEST_F(BoardTest, CheckAndMateAreSeenOnTheMap) {
    load("6k1/5ppp/8/8/8/8/8/R5K1 w");
    EXPECT_FALSE(board->checkChecking("W"));
    {
        // The rook on a8 checks along the eighth rank while black's own pawns block f7, g7 and h7.
        // The team passed to checkChecking is the one giving check; the one passed to hasLegalMove
        // is the side that has to answer.
        const ChessBoard::TrialMove mate(*board, "a1", "a8");
        EXPECT_TRUE(board->checkChecking("W"));
        EXPECT_FALSE(board->hasLegalMove("B"));
    }
    EXPECT_TRUE(board->hasLegalMove("B"));
}

TEST_F(BoardTest, PrisonerIncludesThePawnTakenEnPassant) {
    load("4k3/8/8/3pP3/8/8/8/4K3 w");
    // d6 is empty, so the pawn is found beside the start square on d5. A straight push, an empty
    // target and an empty start square such as e4 all give null, even when the target is occupied
    // as in the last call.
    EXPECT_EQ(board->getPrisoner("e5", "d6"), at("d5"));
    EXPECT_EQ(board->getPrisoner("e5", "e6"), nullptr);
    EXPECT_EQ(board->getPrisoner("e5", ""), nullptr);
    EXPECT_EQ(board->getPrisoner("e4", "d5"), nullptr);
}

}  // namespace
