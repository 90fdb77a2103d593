// Feeds any text, as a move's SAN, to the board's SAN reader on a few fixed positions (the first
// byte picks the position and the side). The reader finds no piece, or one of the side and type
// the text names that can reach the square it names; a piece that can make the move legally is
// preferred, and the text the writer gives for that move reads back to the same squares. No
// reading or trial leaves the board changed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzBoard.h"
#include "FuzzCheck.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "board/PGNUtil.h"

namespace {

struct Setting {
    const char* fen;
    RecentMove lastMove;
};

// Like pieces that share targets, both castlings, promotions and an en passant capture.
const Setting kSettings[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {}},
    {"r3k2r/pppq1ppp/2n2n2/1B1pp3/1b1PP1b1/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1", {}},
    {"1k6/8/8/8/R1N1N2R/8/8/R3K2R w KQ - 0 1", {}},
    {"2n1k3/1P4P1/8/3pP3/8/8/1p4p1/R1N1K3 w Q d6 0 1", {"d7", "d5"}},
    {"4k3/8/8/8/3Pp3/8/8/4K2R w K d3 0 1", {"d2", "d4"}},
    {"Q3Q3/8/8/Q3Q3/8/8/8/k3K3 w - - 0 1", {}},
};
constexpr std::size_t kSettingCount = sizeof kSettings / sizeof kSettings[0];

// Loads the setting unless it is already on the board; loading builds every piece anew.
void setUp(ChessBoard& board, const Setting& setting) {
    static const Setting* loaded = nullptr;
    if (loaded != &setting) FENUtil::parseFEN(setting.fen, &board, false);
    loaded = &setting;
    board.recentMove = setting.lastMove;
}

bool reaches(Chess& piece, const SquarePos& to) {
    piece.updateMove();
    const std::vector<SquarePos> targets = piece.getMove();
    return std::find(targets.begin(), targets.end(), to) != targets.end();
}

// The writer's text for a legal move names the same origin and destination when read back.
void checkRoundTrip(const SquarePos& from, const SquarePos& to, const TeamCode& team,
                    const std::string& context) {
    const std::string written = PGNUtil::makePGNMove(from, to);
    FUZZ_EXPECT(PGNUtil::getOpos(written, team) == from, context + " / " + written);
    FUZZ_EXPECT(PGNUtil::getNpos(written, team) == to, context + " / " + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Setting& setting = kSettings[data[0] % kSettingCount];
    const TeamCode team = (data[0] / kSettingCount) % 2 ? kBlack : kWhite;
    const std::string san(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string context = std::string(setting.fen) + " / " + team + " / " + san;

    ChessBoard& board = fuzz::board();
    setUp(board, setting);
    fuzz::setCurrentTeam(team);
    const std::string before = fuzz::snapshot();

    const SquarePos to = PGNUtil::getNpos(san, team);
    FUZZ_EXPECT(PGNUtil::getNpos(san, "") == to, context);
    (void)PGNUtil::getPromoteType(san);
    Chess* piece = PGNUtil::getPiece(san, team);
    FUZZ_EXPECT(PGNUtil::getOpos(san, team) == (piece ? piece->getPos() : ""), context);
    if (piece) {
        FUZZ_EXPECT(piece->getName() == PGNUtil::getPieceName(san, team), context);
        FUZZ_EXPECT(GridPos::of(to).onBoard() && reaches(*piece, to), context);
        const bool legal = board.isLegal(*piece, to);
        if (!legal) {
            for (const auto& other : board.pieces) {
                if (other->getName() != piece->getName() || !reaches(*other, to)) continue;
                const std::string file = PGNUtil::getCol(san);
                const std::string rank = PGNUtil::getRow(san);
                if (!file.empty() && other->getPos()[0] != file[0]) continue;
                if (!rank.empty() && other->getPos()[1] != rank[0]) continue;
                FUZZ_EXPECT(!board.isLegal(*other, to), context + " / " + other->getPos());
            }
        }
        FUZZ_EXPECT(fuzz::snapshot() == before, context);
        if (legal) checkRoundTrip(piece->getPos(), to, team, context);
    }
    FUZZ_EXPECT(fuzz::snapshot() == before, context);
    fuzz::expectBoardAgrees(context);
    fuzz::endInput();
    return 0;
}
