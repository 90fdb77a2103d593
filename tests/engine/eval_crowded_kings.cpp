// Legal positions with queens and minor pieces crowded round a king. Their
// king danger is far beyond what real games reach, and its square beyond
// what one half of a packed score holds; the evaluation must still stay
// below the mate scores and favour the side whose king is the safer.
#include <cstdint>
#include <cstdlib>

#include "engine_test_host.h"
#include "eval_fixture.h"
#include "king_danger_climb.h"
#include "movegen.h"
#include "search.h"
#include "uci.h"

namespace {

// Found by the hill climb, with the king that the pieces crowd round. In
// each the packed sum of the terms wrapped or the value passed the mate
// scores; the evaluation came out beyond them or with the wrong sign, and a
// search of depth 3 ended the process.
struct CrowdedKing {
    const char* fen;
    Color threatened;
};

const CrowdedKing CrowdedKings[] = {
    {"QRB1k2B/NQ4rQ/4b3/N2q4/1R1n1qQ1/Q1q4q/r3q3/3nb1K1 w - - 0 1", WHITE},
    {"1NR5/p1PPb2p/P3p2B/5rn1/3KbnnN/Q1n4p/4q1nk/1N2Q1Nb w - - 0 1", WHITE},
    {"1N1n2NB/Q1b3nR/bnb3RP/6nR/n2K4/n5qr/k7/N6N w - - 0 1", WHITE},
    {"1N1r3N/Q1P1P1Q1/N4Qqr/b1n3pQ/3r1nQ1/3kq3/1pr1n2q/n2K4 b - - 0 1", WHITE},
    {"1Nk5/b2N1R2/5PbQ/1n1bq1R1/1n4bR/q1rQ1bPB/1b1Nn1R1/bK3n1B w - - 0 1", WHITE},
    {"1B1nB2q/N3Q1rq/N7/1R3R1r/K1Pk1P2/N2N3p/4BNBq/7n w - - 0 1", BLACK},
    {"1Kn1N2q/4q1RN/1P3R2/1N1Nk3/R2Nq1n1/1p1R1B2/1p1pQ1N1/nrb3Bn b - - 0 1", BLACK},
};

// The endgame half of the king-safety row is a sixteenth of the danger and
// the middle-game half its square over 4096. With the greater danger ahead
// by this much in the endgame half, the middle-game halves differ by more
// than any material could make up.
constexpr int DecisiveDangerGap = 1000;

class CrowdedKingEvaluation : public EvalTest {
  protected:
    // The trace holds each half of a row at the nearest 16-bit value: a
    // middle-game half at the lowest one stands for a king danger whose
    // square is past 16 bits.
    bool pastSixteenBits(const std::string& fen) {
        setUp(fen);
        Eval::trace(pos);
        return mg_value(Trace::scores[KING][WHITE]) == INT16_MIN ||
               mg_value(Trace::scores[KING][BLACK]) == INT16_MIN;
    }

    // Within the band and the same for the colour mirror; returns the value
    // from White's point of view.
    Value soundValue(const std::string& fen) {
        SCOPED_TRACE(fen);
        Position mirror;
        setUp(fen);
        setUp(mirror, fen);
        mirror.flip();

        const Value v = Eval::evaluate(pos);
        EXPECT_LT(std::abs(v), VALUE_MATE_IN_MAX_PLY);
        EXPECT_EQ(Eval::evaluate(mirror), v);
        return pos.side_to_move() == WHITE ? v : -v;
    }
};

TEST_F(CrowdedKingEvaluation, FoundPositionsStayInTheBandAgainstTheThreatenedSide) {
    for (const CrowdedKing& c : CrowdedKings) {
        const Value forWhite = soundValue(c.fen);
        if (c.threatened == WHITE)
            EXPECT_LT(forWhite, 0) << c.fen;
        else
            EXPECT_GT(forWhite, 0) << c.fen;
    }
}

TEST_F(CrowdedKingEvaluation, AHillClimbOnTheKingDangerFindsOnlySoundPositions) {
    KingDangerClimb climb(20261230, thread.get());
    int found = 0;
    for (int run = 0; run < 6; ++run) {
        const std::string fen = climb.climb(3000);
        const Value forWhite = soundValue(fen);

        Eval::trace(pos);
        const int whiteDanger = -eg_value(Trace::scores[KING][WHITE]);
        const int blackDanger = -eg_value(Trace::scores[KING][BLACK]);
        if (whiteDanger > blackDanger + DecisiveDangerGap) {
            EXPECT_LT(forWhite, 0) << fen;
        } else if (blackDanger > whiteDanger + DecisiveDangerGap) {
            EXPECT_GT(forWhite, 0) << fen;
        }
        found += pastSixteenBits(fen);
    }
    EXPECT_GE(found, 3);
}

TEST(CrowdedKingSearch, AShortSearchEndsWithALegalMove) {
    Search::clear();
    Options["Skill Level"] << UCI::Option(20, 0, 20);
    Threads.main()->levelInput = LevelChoiceInput{};
    Threads.main()->levelInput.level = 18;

    for (const CrowdedKing& c : CrowdedKings) {
        SCOPED_TRACE(c.fen);
        TestPosition p(c.fen);
        searchAndWait(p, "depth 4");

        const Search::RootMove& best = Threads.main()->rootMoves[0];
        EXPECT_TRUE(MoveList<LEGAL>(p.pos).contains(best.pv[0]));
        EXPECT_GT(best.score, -VALUE_INFINITE);
        EXPECT_LT(best.score, VALUE_INFINITE);
    }
    Options["Skill Level"] << UCI::Option(0, 0, 20);
}

}  // namespace
