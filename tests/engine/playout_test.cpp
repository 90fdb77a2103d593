/*
 * Plays random legal games from fixed starting positions and checks the position's bookkeeping at
 * each step. The first test compares the state kept by do_move with one rebuilt by set_state and
 * one read back from the FEN, then unwinds the game against snapshots taken before the moves. The
 * second compares the evaluation of a position with that of its colour-flipped copy. Both draw
 * moves from a seeded generator, so a failure repeats as long as the order of generated moves
 * stays the same.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine_test_host.h"
#include "movegen.h"
#include "thread.h"
#include "uci.h"

#include "evaluate.h"

namespace {

// What a move may change, compared field by field after its undo.
struct Snapshot {
    explicit Snapshot(const Position& pos)
        : fen(pos.fen()),
          key(pos.key()),
          pawnKey(pos.pawn_key()),
          materialKey(pos.material_key()),
          psq(pos.psq_score()),
          npm{pos.non_pawn_material(WHITE), pos.non_pawn_material(BLACK)},
          castling(pos.can_castle(ANY_CASTLING)),
          ep(pos.ep_square()),
          rule50(pos.rule50_count()),
          checkers(pos.checkers()) {}

    // Compares every member, the two npm entries included, so a field added here is checked after
    // each undo without further code.
    bool operator==(const Snapshot&) const = default;

    std::string fen;
    Key key, pawnKey, materialKey;
    Score psq;
    Value npm[2];
    int castling;
    Square ep;
    int rule50;
    Bitboard checkers;
};

// Incrementally kept keys and scores must equal a recomputation from the
// placement, in every position of long random games; undoing every move
// must restore every field.
TEST(RandomPlayouts, IncrementalStateEqualsRecomputationAndUndoRestoresIt) {
    std::mt19937 rng(20261229);
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    };
    for (int game = 0; game < 60; ++game) {
        TestPosition p(starts[game % 3]);
        std::vector<Move> played;
        std::vector<Snapshot> before;
        // A deque, since growing it at the end leaves earlier elements where they are; the
        // position still needs those states for the undo loop.
        std::deque<StateInfo> states;
        for (int ply = 0; ply < 200; ++ply) {
            const MoveList<LEGAL> moves(p.pos);
            // Mate or stalemate ends the game early, which also keeps the modulo below from
            // dividing by zero.
            if (!moves.size()) break;
            const Move m = moves.begin()[rng() % moves.size()];
            before.emplace_back(p.pos);
            played.push_back(m);
            states.emplace_back();
            // The lambda plays the move on a throwaway state and takes it back, so the position is
            // unchanged for the real do_move whichever argument is evaluated first.
            ASSERT_EQ(p.pos.gives_check(m), [&] {
                StateInfo probe;
                p.pos.do_move(m, probe);
                const bool check = bool(p.pos.checkers());
                p.pos.undo_move(m);
                return check;
            }());
            p.pos.do_move(m, states.back());

            StateInfo fresh;
            // Starting from a copy lets fields that set_state does not rewrite keep their live
            // values, while the live state stays intact for comparison.
            std::memcpy(&fresh, &states.back(), sizeof fresh);
            p.pos.set_state(&fresh);
            ASSERT_EQ(fresh.key, p.pos.key()) << p.pos.fen();
            ASSERT_EQ(fresh.pawnKey, p.pos.pawn_key());
            ASSERT_EQ(fresh.materialKey, p.pos.material_key());
            ASSERT_EQ(fresh.psq, p.pos.psq_score());
            ASSERT_EQ(fresh.nonPawnMaterial[WHITE], p.pos.non_pawn_material(WHITE));
            ASSERT_EQ(fresh.nonPawnMaterial[BLACK], p.pos.non_pawn_material(BLACK));
            ASSERT_EQ(fresh.checkersBB, p.pos.checkers());

            // The same position read from its FEN hashes alike.
            TestPosition reread(p.pos.fen());
            ASSERT_EQ(reread.pos.key(), p.pos.key()) << p.pos.fen();
        }
        // Newest first: before.back() is the position from which played.back() was made, so both
        // lists shrink together.
        while (!played.empty()) {
            p.pos.undo_move(played.back());
            ASSERT_TRUE(Snapshot(p.pos) == before.back());
            played.pop_back();
            before.pop_back();
        }
    }
}

// Colour symmetry: a position out of check and its mirror evaluate alike.
TEST(RandomPlayouts, MirroredPositionsEvaluateAlike) {
    std::mt19937 rng(7);
    const Score savedContempt = Eval::Contempt;
    Eval::Contempt = SCORE_ZERO;
    for (int game = 0; game < 20; ++game) {
        TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        std::deque<StateInfo> states;
        for (int ply = 0; ply < 80; ++ply) {
            const MoveList<LEGAL> moves(p.pos);
            if (!moves.size()) break;
            states.emplace_back();
            p.pos.do_move(moves.begin()[rng() % moves.size()], states.back());
            // Only the comparison is skipped; the move stays played and the game goes on.
            if (p.pos.checkers()) continue;
            const Value v = Eval::evaluate(p.pos);
            TestPosition mirror(p.pos.fen());
            // The flip also swaps the side to move, so the two values are compared without a
            // change of sign.
            mirror.pos.flip();
            ASSERT_EQ(Eval::evaluate(mirror.pos), v) << p.pos.fen();
        }
    }
    Eval::Contempt = savedContempt;
}

}  // namespace
