// Lesson texts: tag values and the annotated move line.

#include <gtest/gtest.h>

#include "board/PGNUtil.h"

namespace {

// Asking for "Move" returns the move line without its numbers, with a bar after each move, the
// last one included. The three lines of this text make three entries.
TEST(LessonText, TagsAreFoundByName) {
    const std::string pgn =
        "[Event \"Lesson 1\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 Kg1\n";
    EXPECT_EQ(PGNUtil::getData(pgn, "Event"), "Lesson 1");
    EXPECT_EQ(PGNUtil::getData(pgn, "FEN"), "8/8/8/8/8/8/8/K6k w - - 0 1");
    EXPECT_EQ(PGNUtil::getData(pgn, "Move"), "Kb1|Kg1|");
    EXPECT_EQ(PGNUtil::parsePGN(pgn).size(), 3u);
}

// A missing "FEN" is the one tag here with a default, the start position; a missing "Event" reads
// as empty.
TEST(LessonText, WithoutTagsTheStartPositionIsUsed) {
    EXPECT_EQ(PGNUtil::getData("1. e4 e5", "FEN"),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(PGNUtil::getData("1. e4 e5", "Event"), "");
    EXPECT_EQ(PGNUtil::getData("", "Move"), "");
}

struct MoveLine {
    const char* name;
    const char* line;
    const char* moves;
};

class MoveLines : public ::testing::TestWithParam<MoveLine> {};

// A comment is attached in quotes to the move before it, inside that move's bars, so splitting at
// the bars keeps the two together.
TEST_P(MoveLines, ReadAsTheMoveList) {
    EXPECT_EQ(PGNUtil::getMoveData(GetParam().line), GetParam().moves);
}

// A result or a mate sign ends the list, and "3. a3" after "Qh4#" is dropped, but the comment
// right after the mate is kept. Inside braces a dash, a hash sign or a move number is plain text.
// The dashes of castling must not be taken for a result, a comment before the first move has no
// move to join and is dropped, and an unclosed brace runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, MoveLines,
    ::testing::Values(MoveLine{"Comments", "1. e4 e5 2. Nf3 {Good} Nc6 3. Bb5 a6 1-0",
                               "e4|e5|Nf3 \"Good\"|Nc6|Bb5|a6|"},
                      MoveLine{"Castling", "1. O-O O-O-O 2. Kh1", "O-O|O-O-O|Kh1|"},
                      MoveLine{"MateEndsTheList", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0",
                               "e4|e5|Qh5|Nc6|Bc4|Nf6|Qxf7#|"},
                      MoveLine{"MateKeepsItsComment", "1. f3 e5 2. g4 Qh4# {Fool's mate} 3. a3",
                               "f3|e5|g4|Qh4# \"Fool's mate\"|"},
                      MoveLine{"DashInCommentIsText", "1. e4 {a well-known move} e5 2. Nf3 0-1",
                               "e4 \"a well-known move\"|e5|Nf3|"},
                      MoveLine{"HashInCommentIsText", "1. e4 {no # here} e5",
                               "e4 \"no # here\"|e5|"},
                      MoveLine{"NumberInComment", "1. e4 {see 2. below} e5 2. Nf3",
                               "e4 \"see 2. below\"|e5|Nf3|"},
                      MoveLine{"NoBlankAfterTheNumber", "1.e4 e5 2.Nf3", "e4|e5|Nf3|"},
                      MoveLine{"BlackToMoveFirst", "1... e5 2. Nf3 Nc6", "e5|Nf3|Nc6|"},
                      MoveLine{"UnclosedBrace", "1. e4 {opens the centre 2. d4",
                               "e4 \"opens the centre 2. d4\"|"},
                      MoveLine{"ResultEndsTheList", "1. e4 e5 1/2-1/2", "e4|e5|"},
                      MoveLine{"CommentBeforeTheFirstMove", "{start} 1. d4", "d4|"},
                      MoveLine{"TagLineHasNoMoves", "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]", ""},
                      MoveLine{"CarriageReturn", "1. e4 e5\r", "e4|e5|"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
