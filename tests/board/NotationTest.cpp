// SAN written from the board and read back, and the small SAN questions.

#include "BoardTest.h"
#include "board/PGNUtil.h"

namespace {

// The file and rank are those the text gives for the start square, and are empty when it names
// none.
struct SanText {
    const char* name;
    const char* san;
    const char* team;
    const char* destination;
    const char* file;
    const char* rank;
};

class SanTexts : public BoardTest, public ::testing::WithParamInterface<SanText> {};

TEST_P(SanTexts, GiveDestinationAndDisambiguation) {
    const SanText& text = GetParam();
    // The team matters for castling, whose text names no square: "O-O-O" is c8 for black and c1
    // for white.
    EXPECT_EQ(PGNUtil::getMove(text.san, text.team), text.destination);
    EXPECT_EQ(PGNUtil::getCol(text.san), text.file);
    EXPECT_EQ(PGNUtil::getRow(text.san), text.rank);
}

// The last square in the text is the destination and whatever stands before it names the origin:
// "Qh4xe1+" gives e1, then h and 4. Capture, promotion, check and mate signs must not be taken for
// either.
INSTANTIATE_TEST_SUITE_P(
    Sans, SanTexts,
    ::testing::Values(SanText{"PawnPush", "e4", "W", "e4", "", ""},
                      SanText{"KnightNamedByFile", "Nbd7", "B", "d7", "b", ""},
                      SanText{"PromotingCaptureWithCheck", "exd8=Q+", "W", "d8", "e", ""},
                      SanText{"Mate", "Qh4#", "B", "h4", "", ""},
                      SanText{"RookNamedByRank", "R1a3", "W", "a3", "", "1"},
                      SanText{"QueenNamedBySquare", "Qh4xe1+", "B", "e1", "h", "4"},
                      SanText{"BlackQueenSideCastling", "O-O-O", "B", "c8", "", ""},
                      SanText{"CastlingWithCheck", "O-O+", "W", "g1", "", ""},
                      SanText{"BlackCastlingWithMate", "O-O#", "B", "g8", "", ""},
                      SanText{"QueenSideCastlingWithMate", "O-O-O#", "W", "c1", "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// An empty team falls back to the provider's current team, so the answer changes with the turn.
TEST_F(BoardTest, CastlingWithoutATeamReadsForTheSideToMove) {
    provider.team = std::string("B");
    EXPECT_EQ(PGNUtil::getMove("O-O", ""), "g8");
    EXPECT_EQ(PGNUtil::getPieceName("O-O", ""), "KB");
}

TEST_F(BoardTest, SmallSanQuestions) {
    EXPECT_TRUE(PGNUtil::isCapture("Nxe5"));
    EXPECT_FALSE(PGNUtil::isCapture("Ne5"));
    EXPECT_TRUE(PGNUtil::isChecking("Qh5+"));
    EXPECT_TRUE(PGNUtil::isEnd("Qxf7#"));
    EXPECT_TRUE(PGNUtil::isPromote("e8=Q"));
    EXPECT_EQ(PGNUtil::getPromoteType("e8=Q"), "Q");
    EXPECT_EQ(PGNUtil::getPromoteType("e8"), "");
    // A pawn move has no piece letter; the leading "e" is a file. An empty text, by contrast, has
    // no piece at all and gives an empty name.
    EXPECT_EQ(PGNUtil::getPieceType("exd5"), "P");
    EXPECT_EQ(PGNUtil::getPieceType("O-O"), "K");
    EXPECT_EQ(PGNUtil::getPieceName("", "W"), "");
}

struct WrittenMove {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    const char* san;
};

class WrittenMoves : public BoardTest, public ::testing::WithParamInterface<WrittenMove> {};

TEST_P(WrittenMoves, ReadBackAsTheSameMove) {
    const WrittenMove& move = GetParam();
    load(move.fen);
    // Taken from the piece, so the reading side is right whichever team the position has on turn.
    const std::string team = at(move.from)->getTeam();
    EXPECT_EQ(PGNUtil::makePGNMove(move.from, move.to), move.san);
    EXPECT_EQ(PGNUtil::getOpos(move.san, team), move.from);
    EXPECT_EQ(PGNUtil::getNpos(move.san, team), move.to);
    // Writing SAN tries moves on the board to find check and legal rivals, so each trial must be
    // closed again by the time the text is returned.
    EXPECT_EQ(board->openTrials(), 0u);
}

// A file is added when another piece of the same kind can legally reach the square, a rank when
// the file does not tell them apart, and both when neither does. With queens on e4, h4 and h1, h4
// shares its rank with one and its file with the other, which gives "Qh4e1". A pinned knight is no
// rival, so "Ne4" stays short. A promotion is written without its piece, since the two squares do
// not say which one is chosen.
INSTANTIATE_TEST_SUITE_P(
    Sans, WrittenMoves,
    ::testing::Values(
        WrittenMove{"PawnPush", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "e2", "e4",
                    "e4"},
        WrittenMove{"Knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "g1", "f3",
                    "Nf3"},
        WrittenMove{"RooksOnOneRank", "4k3/8/8/8/8/8/4K3/R6R w", "a1", "d1", "Rad1"},
        WrittenMove{"RooksOnOneFile", "4k3/8/8/R7/8/8/8/R3K3 w", "a1", "a3", "R1a3"},
        WrittenMove{"RooksOnOneFileUpper", "4k3/8/8/R7/8/8/8/R3K3 w", "a5", "a3", "R5a3"},
        WrittenMove{"QueensOnFileAndRank", "1k6/8/8/8/4Q2Q/8/K7/7Q w", "h4", "e1", "Qh4e1"},
        WrittenMove{"QueensOnOneFile", "1k6/8/8/8/7Q/8/K7/7Q w", "h4", "e1", "Q4e1"},
        WrittenMove{"PinnedRivalNeedsNoName", "4k3/8/8/b5N1/8/8/3N4/4K3 w", "g5", "e4", "Ne4"},
        WrittenMove{"EnemyKnightIsNoRival", "4k3/8/8/8/2n5/8/8/1N2K3 w", "b1", "d2", "Nd2"},
        WrittenMove{"CaptureWithCheck", "r3k3/8/8/8/8/8/8/R3K3 w", "a1", "a8", "Rxa8+"},
        WrittenMove{"PawnCapture", "4k3/8/8/3p4/4P3/8/8/4K3 w", "e4", "d5", "exd5"},
        WrittenMove{"PromotionWithoutSuffix", "3rk3/4P3/8/8/8/8/8/4K3 w", "e7", "d8", "exd8"},
        WrittenMove{"QueenSideCastling", "r3k3/8/8/8/8/8/8/4K3 b q", "e8", "c8", "O-O-O"},
        WrittenMove{"CastlingWithCheck", "5k2/8/8/8/8/8/8/4K2R w K", "e1", "g1", "O-O+"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardTest, EnPassantIsWrittenAsACapture) {
    load("4k3/3p4/8/4P3/8/8/8/4K3 b");
    play("d7", "d5");
    // d6 is empty, so the capture sign has to come from the en passant rule and not from the
    // target square.
    EXPECT_EQ(PGNUtil::makePGNMove("e5", "d6"), "exd6");
    EXPECT_EQ(PGNUtil::getOpos("exd6", "W"), "e5");
}

TEST_F(BoardTest, TheReaderPrefersThePieceThatCanMoveLegally) {
    // Both knights reach e4 and d2 comes first, but d2 is pinned.
    load("4k3/8/8/b5N1/8/8/3N4/4K3 w");
    EXPECT_EQ(PGNUtil::getOpos("Ne4", "W"), "g5");
    // The knight on d2 is pinned here too, but it is the only one that reaches b1, so it is still
    // the answer. Legality only decides between candidates; when no knight reaches the square, as
    // with d5, the answer is empty.
    EXPECT_EQ(PGNUtil::getOpos("Nb1", "W"), "d2");
    EXPECT_EQ(PGNUtil::getOpos("Nd5", "W"), "");
}

// Castling here does not even give check. The sign is read as part of the text and not tested
// against the position.
TEST_F(BoardTest, MateIsReadForCastlingToo) {
    load("4k3/8/8/8/8/8/8/4K2R w K");
    EXPECT_EQ(PGNUtil::getOpos("O-O#", "W"), "e1");
    EXPECT_EQ(PGNUtil::getNpos("O-O#", "W"), "g1");
}

TEST_F(BoardTest, NoBoardNoMove) {
    CurrentBoardProvider::install(nullptr);
    EXPECT_EQ(PGNUtil::makePGNMove("e2", "e4"), "");
    EXPECT_EQ(PGNUtil::getOpos("e4", "W"), "");
    // The destination stands in the text itself and needs no board; finding the origin or writing
    // a move does.
    EXPECT_EQ(PGNUtil::getNpos("e4", "W"), "e4");
    EXPECT_EQ(PGNUtil::getTeamTurn(), "");
    EXPECT_EQ(PGNUtil::getGameView(), nullptr);
}

}  // namespace
