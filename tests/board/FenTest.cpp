// Loading FEN positions: pieces, the side to move and the castling flags.

#include "BoardTest.h"
#include "board/FENUtil.h"
#include "services/Log.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Lists the kings and rooks whose moved flag is still clear, which is how a castling right is kept
// on the board. Sorting makes the result independent of the order in which pieces were added.
std::vector<std::string> unmoved(const ChessBoard& board) {
    std::vector<std::string> squares;
    for (const auto& piece : board.pieces) {
        if ((piece->getType() == "K" || piece->getType() == "R") && !piece->moved) {
            squares.push_back(piece->getPos());
        }
    }
    std::sort(squares.begin(), squares.end());
    return squares;
}

TEST_F(BoardTest, TheStartPositionEnablesWhiteAndFreesAllCastling) {
    FENUtil::parseFEN(kStart, board, false);
    for (const auto& piece : board->pieces) {
        // Only the side to move may be picked up, so the enabled flag has to match the side field
        // for every piece.
        EXPECT_EQ(piece->isEnable(), piece->getTeam() == "W")
            << piece->getName() << piece->getPos();
    }
    EXPECT_EQ(unmoved(*board), (std::vector<std::string>{"a1", "a8", "e1", "e8", "h1", "h8"}));
    EXPECT_EQ(placement(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

struct CastlingField {
    const char* name;
    const char* fen;
    std::vector<std::string> unmoved;
};

class CastlingFields : public BoardTest, public ::testing::WithParamInterface<CastlingField> {};

// Each letter frees a king and one rook: "K" clears e1 and h1, "q" clears e8 and a8, and the
// pieces of a missing letter count as moved. In the last case the king stands on g1, so "K" can
// free only the rook on h1.
TEST_P(CastlingFields, FreeOnlyThePiecesOnTheirHomeSquares) {
    FENUtil::parseFEN(GetParam().fen, board, false);
    EXPECT_EQ(unmoved(*board), GetParam().unmoved);
}

INSTANTIATE_TEST_SUITE_P(
    Fen, CastlingFields,
    ::testing::Values(
        CastlingField{
            "OneSideEach", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", {"a8", "e1", "e8", "h1"}},
        CastlingField{"None", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {}},
        CastlingField{"KingAwayFromHome", "r3k2r/8/8/8/8/8/8/R5KR w K - 0 1", {"h1"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The loader sets the flag on both teams, so white must be disabled as well as black enabled.
TEST_F(BoardTest, BlackToMoveEnablesOnlyBlack) {
    FENUtil::parseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", board, false);
    for (const auto& piece : board->pieces) EXPECT_EQ(piece->isEnable(), piece->getTeam() == "B");
}

// The field count is checked before a field is read, so five fields give an empty answer and a log
// line even for the side, which is present. The side comes back as the team code, "W" for "w".
TEST_F(BoardTest, FieldsAreReadOnlyFromSixFieldTexts) {
    EXPECT_EQ(FENUtil::getData(kStart, FEN_PLACEMENT),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(FENUtil::getData(kStart, FEN_SIDE), "W");
    EXPECT_EQ(FENUtil::getData(kStart, FEN_CASTLING), "KQkq");
    EXPECT_EQ(FENUtil::getData(kStart, FEN_HALFMOVE), "0");
    EXPECT_EQ(FENUtil::getData(kStart, FEN_FULLMOVE), "1");
    const stage::LogCapture log;
    const std::string five = "8/8/8/8/8/8/8/8 w - - 0";
    EXPECT_EQ(FENUtil::getData(five, FEN_SIDE), "");
    EXPECT_TRUE(log.contains("FEN DATA SIZE ERROR | Size 5 | FEN " + five));
}

TEST_F(BoardTest, APlacementThatLeavesTheBoardGivesAnEmptyBoard) {
    using namespace std::string_literals;
    // In turn: nine ranks, a digit over eight, nine pieces in a rank, a rank of nine squares, an
    // unknown letter and a zero byte. The string suffix is needed for the last one, because a
    // plain literal would end at the zero byte.
    for (const std::string& placement :
         {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8"s, "9/8/8/8/8/8/8/8"s,
          "rnbqkbnrr/8/8/8/8/8/8/8"s, "7k1/8/8/8/8/8/8/K7"s, "xk6/8/8/8/8/8/8/K7"s,
          "k6\0/8/8/8/8/8/8/K7"s}) {
        FENUtil::parseFEN(placement + " w - - 0 1", board, false);
        EXPECT_TRUE(board->pieces.empty()) << placement;
        // Ranks that were fine on their own must not remain: the map is empty as well as the list.
        EXPECT_EQ(board->boardMap, BoardMap{}) << placement;
    }
}

TEST_F(BoardTest, AWrongFieldCountGivesAnEmptyBoard) {
    // The board is filled first, so the empty list below shows that a refused text also clears
    // what was there. The text goes straight to parseFEN because load would add the missing
    // fields.
    FENUtil::parseFEN(kStart, board, false);
    FENUtil::parseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", board, false);
    EXPECT_TRUE(board->pieces.empty());
}

}  // namespace
