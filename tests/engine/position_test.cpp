#include <gtest/gtest.h>

#include "engine_test_host.h"
#include "movegen.h"
#include "position.h"
#include "thread.h"
#include "uci.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(PositionFen, ReadsBackWhatItWasGiven) {
    for (const char* fen :
         {StartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 7 19",
          "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"}) {
        TestPosition p(fen);
        EXPECT_EQ(p.pos.fen(), fen);
    }
}

TEST(PositionFen, GamePlyFollowsTheMoveNumberAndSide) {
    struct Case {
        const char* fen;
        int ply;
        int rule50;
    } cases[] = {
        {StartFen, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 1, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3 10", 18, 3},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 1, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 99999999999",
         2 * ((1 << 20) - 1) + 1, 0},
    };
    for (const Case& c : cases) {
        TestPosition p(c.fen);
        EXPECT_EQ(p.pos.game_ply(), c.ply) << c.fen;
        EXPECT_EQ(p.pos.rule50_count(), c.rule50) << c.fen;
    }
}

// A halfmove clock too long for an int is held where the moves can still count on from it.
TEST(PositionFen, AHugeHalfmoveClockKeepsCounting) {
    TestPosition p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 99999999999 1");
    EXPECT_EQ(p.pos.rule50_count(), 1 << 20);
    p.play("g1f3");
    EXPECT_EQ(p.pos.rule50_count(), (1 << 20) + 1);
}

// A recorded en passant square needs a pawn that can take there; otherwise
// equal positions would hash differently.
TEST(PositionFen, UselessEnPassantSquareIsDropped) {
    TestPosition typed("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(typed.pos.ep_square(), SQ_NONE);
    EXPECT_NE(typed.pos.fen().find(" - "), std::string::npos);

    TestPosition played(StartFen);
    played.play("e2e4");
    EXPECT_EQ(played.pos.key(), typed.pos.key());

    TestPosition withPawn("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    withPawn.play("e2e4");
    EXPECT_EQ(withPawn.pos.ep_square(), SQ_E3);
}

TEST(PositionFen, EnPassantSquareOnTheWrongRankOrOccupiedIsIgnored) {
    TestPosition wrongRank("4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1");
    EXPECT_EQ(wrongRank.pos.ep_square(), SQ_NONE);
    TestPosition occupied("4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(occupied.pos.ep_square(), SQ_NONE);
    TestPosition fine("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(fine.pos.ep_square(), SQ_D6);
}

TEST(PositionFen, CastlingLettersNeedKingAndRookInPlace) {
    struct Case {
        const char* fen;
        const char* castling;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "KQkq"},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", "Kq"},    // missing rooks
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", "kq"},  // king off its rank
        {"4k3/8/8/8/8/8/8/R3K3 w K - 0 1", "-"},         // rook on the wrong side
        // Without Chess960 only a king on e1/e8 with its rook in the corner castles.
        {"rk6/8/8/8/8/8/8/4K3 b q - 0 1", "-"},            // king off the e-file
        {"4k3/8/8/8/8/8/8/rR2K3 w Q - 0 1", "-"},          // the first own rook is on b1
        {"4k3/8/8/8/8/8/8/4K1R1 w K - 0 1", "-"},          // rook on g1
        {"4k3/8/8/8/8/8/8/1R2K3 w B - 0 1", "-"},          // a file letter off the corner
        {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "-"},         // king on d1
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", "KQkq"},  // file letters of the corners
    };
    for (const Case& c : cases) {
        TestPosition p(c.fen);
        std::istringstream fields(p.pos.fen());
        std::string placement, side, castling;
        fields >> placement >> side >> castling;
        EXPECT_EQ(castling, c.castling) << c.fen;
    }
}

// Chess960 reads the same letters for kings and rooks wherever they stand on the back rank.
TEST(PositionFen, Chess960CastlingLettersKeepTheirRooks) {
    struct Case {
        const char* fen;
        const char* castling;
    } cases[] = {
        {"rk6/8/8/8/8/8/8/4K3 b q - 0 1", "a"},
        {"4k3/8/8/8/8/8/8/rR2K3 w Q - 0 1", "B"},
        {"4k3/8/8/8/8/8/8/4K1R1 w K - 0 1", "G"},
        {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "HA"},
    };
    for (const Case& c : cases) {
        TestPosition p(c.fen, true);
        std::istringstream fields(p.pos.fen());
        std::string placement, side, castling;
        fields >> placement >> side >> castling;
        EXPECT_EQ(castling, c.castling) << c.fen;
    }
}

TEST(PositionFen, MalformedOrImpossibleTextIsRefusedAndLeavesThePositionAlone) {
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",             // seven ranks
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // nine squares
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // nine pawns
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",  // nine ranks
        "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // unknown letter
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",      // no black king
        "rnbqkknr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",      // two black kings
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w Qkq - 0 1",     // pawn on rank 1
        "QQQQkQQQ/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",                   // queens beyond promotions
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                             // side not to move in check
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",    // no side
    };
    TestPosition p(StartFen);
    const Key before = p.pos.key();
    for (const char* fen : bad) {
        EXPECT_FALSE(Position::fen_error(fen).empty()) << fen;
        StateInfo st;
        EXPECT_THROW(p.pos.set(fen, false, &st, Threads.main()), BadFen) << fen;
        EXPECT_EQ(p.pos.key(), before);
        EXPECT_EQ(p.pos.fen(), StartFen);
    }
}

// The refusal test and the reading must see the same squares and the same fields: a NUL is
// no piece to either, blanks before the text are skipped, and a run of blanks is one separator.
TEST(PositionFen, TheReadingAgreesWithTheRefusalTest) {
    using namespace std::string_literals;
    StateInfo st;
    Position pos;
    const std::string nul =
        "r3k2r/p1ppqpb1/bn2pn\0\0/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"s;
    EXPECT_FALSE(Position::fen_error(nul).empty());
    EXPECT_THROW(pos.set(nul, false, &st, Threads.main()), BadFen);

    pos.set("  4k3/8/8/8/8/8/3p4/r3K2R  w   K   -  3  9", false, &st, Threads.main());
    EXPECT_EQ(pos.fen(), "4k3/8/8/8/8/8/3p4/r3K2R w K - 3 9");
}

TEST(PositionKeys, MaterialAndPawnKeysIgnoreWhereThingsStand) {
    TestPosition a("4k3/8/8/3n4/8/8/PP6/4K3 w - - 0 1");
    TestPosition b("4k3/8/1n6/8/8/8/5PP1/4K3 w - - 0 1");
    EXPECT_EQ(a.pos.material_key(), b.pos.material_key());
    EXPECT_NE(a.pos.key(), b.pos.key());
    TestPosition noPawns("4k3/8/8/3n4/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(noPawns.pos.pawn_key(), Zobrist::noPawns);
}

TEST(PositionKeys, EndgameCodeBuildsTheStrongSideOnTheSecondRank) {
    StateInfo st;
    Position p;
    EXPECT_EQ(p.set("KBNK", WHITE, &st).fen(), "8/k7/8/8/8/8/KBN5/8 w - - 0 10");
    EXPECT_EQ(p.set("KRK", BLACK, &st).fen(), "8/K7/8/8/8/8/kr6/8 w - - 0 10");
}

TEST(PositionMoves, CastlingMovesKingAndRookAndDropsBothRights) {
    TestPosition p("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Key before = p.pos.key();
    p.play("e1g1");
    EXPECT_EQ(p.pos.piece_on(SQ_G1), W_KING);
    EXPECT_EQ(p.pos.piece_on(SQ_F1), W_ROOK);
    EXPECT_EQ(p.pos.piece_on(SQ_H1), NO_PIECE);
    EXPECT_EQ(p.pos.fen(), "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1");
    EXPECT_EQ(p.pos.key() ^ before, Zobrist::side ^ Zobrist::castling[WHITE_OO | WHITE_OOO] ^
                                        Zobrist::psq[W_KING][SQ_E1] ^ Zobrist::psq[W_KING][SQ_G1] ^
                                        Zobrist::psq[W_ROOK][SQ_H1] ^ Zobrist::psq[W_ROOK][SQ_F1]);

    TestPosition rook("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    rook.play("h1h5");
    EXPECT_EQ(rook.pos.can_castle(ANY_CASTLING), WHITE_OOO | BLACK_OO | BLACK_OOO);
    rook.play("a8a1");
    EXPECT_EQ(rook.pos.can_castle(ANY_CASTLING), BLACK_OO);
}

TEST(PositionMoves, EnPassantThatExposesTheKingIsIllegal) {
    TestPosition p("8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1");
    std::string text = "e5d6";
    EXPECT_EQ(UCI::to_move(p.pos, text), MOVE_NONE);
    TestPosition q("8/8/8/K2pP3/8/8/8/4k2r w - d6 0 1");
    text = "e5d6";
    EXPECT_NE(UCI::to_move(q.pos, text), MOVE_NONE);
}

TEST(PositionQueries, StaticExchange) {
    TestPosition pawnTakesKnight("4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(pawnTakesKnight.pos.see_ge(make_move(SQ_E4, SQ_D5), VALUE_ZERO));
    TestPosition queenTakesPawn("4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1");
    EXPECT_FALSE(queenTakesPawn.pos.see_ge(make_move(SQ_D1, SQ_D5), VALUE_ZERO));
    EXPECT_TRUE(queenTakesPawn.pos.see_ge(make_move(SQ_D1, SQ_D5), -QueenValueMg + PawnValueMg));
}

TEST(PositionQueries, PseudoLegalRejectsImpossibleMoveValues) {
    TestPosition p(StartFen);
    EXPECT_TRUE(p.pos.pseudo_legal(make_move(SQ_G1, SQ_F3)));
    EXPECT_FALSE(p.pos.pseudo_legal(make_move(SQ_E4, SQ_E5)));                 // empty origin
    EXPECT_FALSE(p.pos.pseudo_legal(make_move(SQ_E7, SQ_E5)));                 // enemy piece
    EXPECT_FALSE(p.pos.pseudo_legal(make_move(SQ_A1, SQ_A2)));                 // onto own piece
    EXPECT_FALSE(p.pos.pseudo_legal(Move(make_move(SQ_G1, SQ_F3) | 0x1000)));  // promotion bits
    EXPECT_FALSE(p.pos.pseudo_legal(make_move(SQ_E2, SQ_E5)));                 // no such push
}

TEST(PositionDraws, RepetitionInsideTheTreeCountsOnceBeforeTheRootTwice) {
    TestPosition p("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    for (const char* m : {"h1h2", "e8d8", "h2h1", "d8e8"}) p.play(m);
    EXPECT_TRUE(p.pos.is_draw(5));   // the repetition lies after the root
    EXPECT_FALSE(p.pos.is_draw(0));  // once before the root is not enough
    for (const char* m : {"h1h2", "e8d8", "h2h1", "d8e8"}) p.play(m);
    EXPECT_TRUE(p.pos.is_draw(0));
}

TEST(PositionDraws, FiftyMovesDrawUnlessMated) {
    TestPosition quiet("4k3/8/8/8/8/8/8/R3K3 w - - 100 80");
    EXPECT_TRUE(quiet.pos.is_draw(0));
    TestPosition mated("R3k3/8/4K3/8/8/8/8/8 b - - 100 80");
    EXPECT_FALSE(mated.pos.is_draw(0));
}

TEST(PositionFlip, MirrorSwapsColoursAndSquares) {
    TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10");
    p.pos.flip();
    EXPECT_EQ(p.pos.fen(), "r3k2r/pppbbppp/2n2q1P/1P2p3/3pn3/BN2PNP1/P1PPQPB1/R3K2R b KQkq - 0 10");
}

}  // namespace
