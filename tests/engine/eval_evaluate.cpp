/*
 * Tests the evaluation as a whole: against its colour mirror, its own trace and numbers worked out
 * by hand. Some tests take their positions from seeded random games, the others set fixed ones.
 * The trace tests set a position, call Eval::trace and compare Trace::scores or the printed table
 * with what Eval::evaluate or the arithmetic gives. Trace::scores and Eval::Contempt are global:
 * the rows belong to the latest trace, and contempt stays until SetUp or a trace clears it.
 */
#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>

#include "eval_fixture.h"
#include "movegen.h"

namespace {

class EvaluationDriver : public EvalTest {
  protected:
    // Material, piece squares, imbalance and pawns: what the lazy test sees.
    Score quickScore(const Position& p) {
        return p.psq_score() + Material::probe(p)->imbalance() +
               Pawns::probe(p)->pawn_score(WHITE) - Pawns::probe(p)->pawn_score(BLACK);
    }

    // True when no specialised endgame function takes over and the halved quick score stays within
    // 1500 either way. Contempt is left out of the sum, so the answer holds only while
    // Eval::Contempt is zero.
    bool takesTheFullPath(const Position& p) {
        const Score s = quickScore(p);
        return !Material::probe(p)->specialized_eval_exists() &&
               std::abs((mg_value(s) + eg_value(s)) / 2) <= 1500;
    }

    // Positions along seeded random games from a few varied starts.
    std::vector<std::string> playedPositions() {
        const char* starts[] = {
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
            "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        };
        // The fixed seed replays the same games on each run. They yield at most 4 x 8 x 60 = 1920
        // positions, less those in check and the plies after an early end.
        std::mt19937 rng(20261229);
        std::vector<std::string> fens;
        for (const char* start : starts)
            for (int game = 0; game < 8; ++game) {
                Position p;
                setUp(p, start);
                for (int ply = 0; ply < 60; ++ply) {
                    const MoveList<LEGAL> moves(p);
                    if (!moves.size()) break;
                    const Move m = (moves.begin() + rng() % moves.size())->move;
                    // Growing a deque at its end leaves the earlier elements in place, so the
                    // StateInfo objects given to earlier moves keep their addresses.
                    states.emplace_back();
                    p.do_move(m, states.back());
                    if (!p.checkers()) fens.push_back(p.fen());
                }
            }
        return fens;
    }
};

TEST_F(EvaluationDriver, APositionAndItsColourMirrorEvaluateAlike) {
    int compared = 0;
    for (const std::string& fen : playedPositions()) {
        SCOPED_TRACE(fen);
        Position mirror;
        setUp(fen);
        setUp(mirror, fen);
        // The flip also changes the side to move, and evaluate answers for that side, so the two
        // values must be equal, not opposite.
        mirror.flip();
        EXPECT_EQ(Eval::evaluate(pos), Eval::evaluate(mirror));
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

// The trace's rows add up to its total, and in a full middle game (phase 128)
// that total's middle-game half is the evaluation itself.
TEST_F(EvaluationDriver, TheTraceTermsSumToTheEvaluation) {
    int fullMiddleGames = 0;
    for (const std::string& fen : playedPositions()) {
        SCOPED_TRACE(fen);
        setUp(fen);
        if (!takesTheFullPath(pos)) continue;

        Eval::trace(pos);
        Score sum = SCORE_ZERO;
        for (int term = PAWN; term < Trace::TOTAL; ++term)
            sum += Trace::scores[term][WHITE] - Trace::scores[term][BLACK];
        const Score total = Trace::scores[Trace::TOTAL][WHITE];
        EXPECT_EQ(sum, total);

        if (Material::probe(pos)->game_phase() == PHASE_MIDGAME) {
            const Value white = mg_value(total);
            // The total is White's view, evaluate that of the side to move, and the tempo comes
            // after the sign: a total of 40 with Black to move gives -40 + TempoBonus.
            EXPECT_EQ(Eval::evaluate(pos),
                      (pos.side_to_move() == WHITE ? white : -white) + Eval::TempoBonus);
            ++fullMiddleGames;
        }
    }
    EXPECT_GT(fullMiddleGames, 20);
}

TEST_F(EvaluationDriver, TheOtherSideToMoveNegatesTheValueAndTakesTheTempo) {
    for (const char* placement : {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R",
                                  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
                                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q2/PPPBBPPP/R3K2R"}) {
        SCOPED_TRACE(placement);
        Position black;
        setUp(std::string(placement) + " w - - 0 1");
        setUp(black, std::string(placement) + " b - - 0 1");
        // With v as White's value before the tempo, the two calls give v + TempoBonus and -v +
        // TempoBonus, so the bonus must come off both sides first.
        EXPECT_EQ(Eval::evaluate(pos) - Eval::TempoBonus,
                  -(Eval::evaluate(black) - Eval::TempoBonus));
    }
}

TEST_F(EvaluationDriver, TheLazyReturnStartsAboveFifteenHundred) {
    const std::string placement = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R";
    Position black;
    setUp(placement + " w - - 0 1");
    setUp(black, placement + " b - - 0 1");

    // Contempt shifts the quick score so that its half-sum lands exactly on
    // 1501, then on 1500.
    const Score s = quickScore(pos);
    const int sum = mg_value(s) + eg_value(s);
    // Adding c to both halves raises the sum by 2c and keeps its parity, so an even sum aims at
    // 3002 and an odd one at 3003; both halve to 1501. For a sum of 101, c = (3003 - 101) / 2 =
    // 1451, and 101 + 2902 = 3003.
    const int contempt = (3002 - sum) % 2 == 0 ? (3002 - sum) / 2 : (3003 - sum) / 2;

    Eval::Contempt = make_score(contempt, contempt);
    EXPECT_EQ(Eval::evaluate(pos), 1501);
    EXPECT_EQ(Eval::evaluate(black), -1501);

    Eval::Contempt = make_score(contempt - 1, contempt - 1);
    // One point less gives 3000 or 3001, which halves to 1500 and no longer exceeds the limit, so
    // the remaining terms and the tempo enter the result.
    EXPECT_NE(Eval::evaluate(pos), 1500);
    EXPECT_NE(Eval::evaluate(black), -1500);
}

// The scale factor of the endgame half, read back from the evaluation: with
// the trace's total and the phase, only the factor is left unknown.
TEST_F(EvaluationDriver, ScaleFactorsForOppositeBishopsAndHeldPawns) {
    struct Case {
        const char* fen;
        int factor;
    };
    const Case cases[] = {
        {"k7/8/4P3/8/8/8/8/K1B4b w - - 0 1", 9},       // bishops only, one pawn
        {"k7/7p/4P3/8/8/8/8/K1B4b w - - 0 1", 31},     // bishops only, two pawns
        {"k2r4/7p/4P3/8/8/8/8/K1BR3b w - - 0 1", 46},  // and a rook each
        {"1n6/8/5k2/8/4PP2/8/8/1N4K1 w - - 0 1", 51},  // the king in front of two pawns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        ASSERT_TRUE(takesTheFullPath(pos));
        Eval::trace(pos);
        const Score total = Trace::scores[Trace::TOTAL][WHITE];
        const int mg = mg_value(total), eg = eg_value(total);
        ASSERT_GT(eg, 0);
        const int phase = Material::probe(pos)->game_phase();
        // Multiplying before dividing keeps the fraction: phase 0, eg 100 and factor 9 give 100 x
        // 128 x 9 / 64 / 128 = 14, whereas 9 / 64 alone would truncate to 0.
        const int expected = (mg * phase + eg * (PHASE_MIDGAME - phase) * c.factor / 64) / 128;
        EXPECT_EQ(Eval::evaluate(pos), expected + Eval::TempoBonus);
    }
}

TEST_F(EvaluationDriver, TraceLeavesContemptAtZero) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Eval::Contempt = make_score(28, 14);
    Eval::trace(pos);
    EXPECT_EQ(Eval::Contempt.load(), SCORE_ZERO);
}

TEST_F(EvaluationDriver, TheTraceTableOfTheStartPosition) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::istringstream text(Eval::trace(pos));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);

    // Three heading lines, 13 terms, a rule, the total, a blank line and the final value. The
    // assertion ends the test before an index can run past the end.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "     Term    |    White    |    Black    |    Total   ");
    EXPECT_EQ(lines[1], "             |   MG    EG  |   MG    EG  |   MG    EG ");
    EXPECT_EQ(lines[2], " ------------+-------------+-------------+------------");
    EXPECT_EQ(lines[3], "    Material |  ----  ---- |  ----  ---- |  0.00  0.00");
    EXPECT_EQ(lines[16], lines[2]);
    EXPECT_EQ(lines[17], "       Total |  ----  ---- |  ----  ---- |  0.00  0.00");
    // The labels in order, and a symmetric position balances every row.
    const char* labels[] = {"    Material", "   Imbalance", "  Initiative", "       Pawns",
                            "     Knights", "     Bishops", "       Rooks", "      Queens",
                            "    Mobility", " King safety", "     Threats", "      Passed",
                            "       Space"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(lines[3 + i].substr(0, 12), labels[i]);
        EXPECT_EQ(lines[3 + i].substr(lines[3 + i].size() - 14), " |  0.00  0.00");
    }
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "Total evaluation: 0.08 (white side)");
}

TEST_F(EvaluationDriver, TheTracePrintsPawnUnits) {
    // Pawn e4 (206, 237); the kings and knights cancel.
    setUp("1n2k3/8/8/8/4P3/8/8/1N2K3 w - - 0 1");
    std::istringstream text(Eval::trace(pos));
    std::string line;
    // The fourth read leaves the Material row in line: 206 / 240 = 0.86 and 237 / 240 = 0.99.
    for (int i = 0; i < 4; ++i) std::getline(text, line);
    EXPECT_EQ(line, "    Material |  ----  ---- |  ----  ---- |  0.86  0.99");
}

TEST_F(EvaluationDriver, ALazyTracePrintsZeroRowsAndTheHalfSum) {
    setUp("4k3/4p3/8/8/8/8/8/QQ2K3 w - - 0 1");
    const Score s = quickScore(pos);
    const int half = (mg_value(s) + eg_value(s)) / 2;
    ASSERT_GT(half, 1500);

    const std::string text = Eval::trace(pos);
    for (auto& score : Trace::scores)
        for (Color c : {WHITE, BLACK}) EXPECT_EQ(score[c], SCORE_ZERO);

    std::ostringstream expected;
    // The lazy value carries no tempo, so the half-sum alone is printed, in units of 240.
    expected << std::fixed << std::setprecision(2) << "Total evaluation: " << half / 240.0
             << " (white side)\n";
    EXPECT_NE(text.find(expected.str()), std::string::npos) << text;
}

}  // namespace
