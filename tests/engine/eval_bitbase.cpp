#include "bitbase.h"
#include "bitboard.h"
#include "eval_fixture.h"

namespace {

using KpkBitbase = EvalTest;

struct KnownResult {
    Square wk, wp, bk;
    Color toMove;
    bool win;
};

TEST_F(KpkBitbase, GivesTheKnownResults) {
    const KnownResult cases[] = {
        {SQ_D5, SQ_D4, SQ_D7, BLACK, true},   // opposition lost by the defender
        {SQ_D5, SQ_D4, SQ_D7, WHITE, false},  // ... and kept when White must move
        {SQ_D6, SQ_D5, SQ_D8, WHITE, true},  {SQ_D6, SQ_D5, SQ_D8, BLACK, true},
        {SQ_B6, SQ_A5, SQ_A8, WHITE, false},  // rook pawn, king in the corner
        {SQ_C7, SQ_A6, SQ_H1, WHITE, true},   // the pawn simply runs
        {SQ_A1, SQ_D2, SQ_D3, BLACK, false},  // the pawn falls
        {SQ_B6, SQ_A7, SQ_A8, BLACK, false},  // stalemate
        {SQ_C6, SQ_B7, SQ_H8, WHITE, true},   // promotes at once
        {SQ_E4, SQ_D2, SQ_D4, WHITE, false},  // touching kings: no such position
        {SQ_D4, SQ_D4, SQ_H8, WHITE, false},  // king on the pawn's square
        {SQ_A1, SQ_C6, SQ_D7, WHITE, false},  // Black in check with White to move
    };
    for (const KnownResult& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.wk) << " " << int(c.wp) << " " << int(c.bk));
        EXPECT_EQ(Bitbases::probe(c.wk, c.wp, c.bk, c.toMove), c.win);
    }
}

// Every stored verdict agrees with its successors: White wins when some move
// wins, Black loses when every move loses. Promotions are left out.
TEST_F(KpkBitbase, EveryVerdictFollowsFromTheMoves) {
    auto legalKing = [](Square from, Square to, Square otherKing) {
        return distance(to, otherKing) > 1 && distance(from, to) == 1;
    };
    int checked = 0;
    for (Square wk = SQ_A1; wk <= SQ_H8; ++wk)
        for (Square bk = SQ_A1; bk <= SQ_H8; ++bk)
            for (Rank r = RANK_2; r <= RANK_7; ++r)
                for (File f = FILE_A; f <= FILE_D; ++f) {
                    const Square p = make_square(f, r);
                    if (distance(wk, bk) <= 1 || wk == p || bk == p) continue;

                    // Black to move: stalemate and an undefended pawn draw.
                    {
                        bool anyMove = false, allWin = true;
                        for (Square to = SQ_A1; to <= SQ_H8; ++to) {
                            if (!legalKing(bk, to, wk) || (PawnAttacks[WHITE][p] & to)) continue;
                            anyMove = true;
                            if (to == p || !Bitbases::probe(wk, p, to, WHITE)) allWin = false;
                        }
                        EXPECT_EQ(Bitbases::probe(wk, p, bk, BLACK), anyMove && allWin);
                    }

                    // White to move, the pawn not yet on the seventh rank.
                    if (r < RANK_7 && !(PawnAttacks[WHITE][p] & bk)) {
                        bool anyWin = false;
                        for (Square to = SQ_A1; to <= SQ_H8; ++to)
                            if (legalKing(wk, to, bk) && to != p)
                                anyWin |= Bitbases::probe(to, p, bk, BLACK);
                        const Square push = p + NORTH;
                        if (push != wk && push != bk) {
                            anyWin |= Bitbases::probe(wk, push, bk, BLACK);
                            const Square twice = push + NORTH;
                            if (r == RANK_2 && twice != wk && twice != bk)
                                anyWin |= Bitbases::probe(wk, twice, bk, BLACK);
                        }
                        EXPECT_EQ(Bitbases::probe(wk, p, bk, WHITE), anyWin);
                    }
                    ++checked;
                }
    EXPECT_GT(checked, 50000);
}

}  // namespace
