// Random games, steered towards castling, en passant and promotion, played on
// the board and on the engine side by side. In every position the board's
// enabled tap targets are exactly the engine's legal moves, every legal move
// written as SAN reads back as itself, marks its capture as the engine sees it
// and passes the capture test that the host and the screen make of a move's
// text, and the board is left as it was.

#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "BoardTest.h"
#include "board/PGNUtil.h"
#include "gameplay/src_ai/engine_start.h"
#include "gameplay/src_ai/movegen.h"
#include "gameplay/src_ai/position.h"
#include "gameplay/src_ai/thread.h"
#include "gameplay/src_ai/uci.h"

namespace {

constexpr int kGames = 40;
constexpr int kMaxPlies = 160;
const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Snapshot {
    BoardMap map;
    std::vector<std::string> squares;
    std::vector<bool> moved;
    RecentMove recent;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const ChessBoard& board) {
    Snapshot snapshot{board.boardMap, {}, {}, board.recentMove};
    for (const auto& piece : board.pieces) {
        snapshot.squares.push_back(piece->getPos());
        snapshot.moved.push_back(piece->moved);
    }
    return snapshot;
}

class RandomGames : public BoardTest {
  protected:
    static void SetUpTestSuite() { Engine::startUp(); }

    // The board's moves for the side to move, as origin and destination.
    std::set<std::string> boardMoves(const TeamCode& side) {
        std::set<std::string> moves;
        std::vector<std::string> origins;
        for (const auto& piece : board->pieces) {
            if (piece->getTeam() == side) origins.push_back(piece->getPos());
        }
        for (const std::string& from : origins) {
            for (const std::string& to : enabledTargets(from)) moves.insert(from + to);
        }
        board->removeByTag(TAG_CELL_MOVE);
        board->removeByTag(TAG_SELECT);
        return moves;
    }

    // A weight that makes the rarer moves likely whenever they are possible.
    static int weightOf(const Position& pos, Move move) {
        switch (type_of(move)) {
            case CASTLING:
            case ENPASSANT:
            case PROMOTION:
                return 60;
            default:
                break;
        }
        if (type_of(pos.piece_on(from_sq(move))) == PAWN) return 4;
        return 1;
    }

    // Shows the engine's move on the board as the game screen does.
    void showOnBoard(Move move, const TeamCode& side) {
        const std::string text = UCI::move(move, false);
        const std::string from = text.substr(0, 2);
        const std::string to = text.substr(2, 2);
        if (const Chess* taken = board->getPrisoner(from, to))
            board->prisonChess(taken->getPos(), false);
        board->moveChess(board->findChess(from), to, true, false);
        if (type_of(move) == PROMOTION) {
            const char letter = "  NBRQ"[promotion_type(move)];
            board->promotePawn(to, pieceCode(letter, side));
        }
    }
};

TEST_F(RandomGames, TapTargetsSanAndTrialsAgreeWithTheEngine) {
    std::mt19937 random(20261229);
    std::map<int, int> seen;
    for (int game = 0; game < kGames; ++game) {
        load(kStart);
        auto states = std::make_unique<std::deque<StateInfo>>(1);
        Position pos;
        pos.set(kStart, false, &states->back(), Threads.main());
        for (int ply = 0; ply < kMaxPlies; ++ply) {
            const TeamCode side = pos.side_to_move() == WHITE ? "W" : "B";
            provider.team = side;
            const std::string fen = pos.fen();
            ASSERT_EQ(placement(), fen.substr(0, fen.find(' ')))
                << "game " << game << " ply " << ply;

            std::set<std::string> engineMoves;
            std::map<std::string, bool> takes;
            std::vector<Move> legal;
            for (const ExtMove& move : MoveList<LEGAL>(pos)) {
                const std::string text = UCI::move(move, false).substr(0, 4);
                engineMoves.insert(text);
                takes[text] = pos.capture(move);
                legal.push_back(move);
            }
            const Snapshot before = snapshotOf(*board);
            ASSERT_EQ(boardMoves(side), engineMoves) << fen;

            for (const std::string& move : engineMoves) {
                const std::string from = move.substr(0, 2);
                const std::string to = move.substr(2, 2);
                const std::string san = PGNUtil::makePGNMove(from, to);
                ASSERT_EQ(PGNUtil::getOpos(san, side), from) << san << " in " << fen;
                ASSERT_EQ(PGNUtil::getNpos(san, side), to) << san << " in " << fen;
                ASSERT_EQ(PGNUtil::isCapture(san), takes[move]) << san << " in " << fen;
                ASSERT_TRUE(PGNUtil::captureSignFits(*board, san, from, to))
                    << san << " in " << fen;
            }
            ASSERT_EQ(snapshotOf(*board), before) << fen;
            ASSERT_EQ(board->openTrials(), 0u);
            if (legal.empty()) break;

            std::vector<int> weights;
            weights.reserve(legal.size());
            for (const Move move : legal) weights.push_back(weightOf(pos, move));
            std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
            const Move chosen = legal[pick(random)];
            ++seen[type_of(chosen)];
            showOnBoard(chosen, side);
            states->emplace_back();
            pos.do_move(chosen, states->back());
            driver.frame();
        }
    }
    // The steering reached every special move many times.
    EXPECT_GT(seen[CASTLING], 10);
    EXPECT_GT(seen[ENPASSANT], 10);
    EXPECT_GT(seen[PROMOTION], 10);
}

}  // namespace
