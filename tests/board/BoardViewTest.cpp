// The board as drawn: positions and their pictures, highlights, slides,
// captures, promotion and the pending-move marker.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BoardTest.h"
#include "scene/Label.h"
#include "services/Files.h"
#include "services/Log.h"

namespace {

using Squares = std::vector<std::string>;

// The outer list runs over files a to h and each inner list over ranks 1 to 8, so the fifth entry
// starts with "KW" for e1 and ends with "KB" for e8.
const char* const kStartPicture =
    R"({"map":[["RW","PW","","","","","PB","RB"],["NW","PW","","","","","PB","NB"],)"
    R"(["BW","PW","","","","","PB","BB"],["QW","PW","","","","","PB","QB"],)"
    R"(["KW","PW","","","","","PB","KB"],["BW","PW","","","","","PB","BB"],)"
    R"(["NW","PW","","","","","PB","NB"],["RW","PW","","","","","PB","RB"]]})";

class BoardView : public BoardTest {
  protected:
    // The squares of the board's children with this tag, sorted.
    Squares tagged(int tag) const {
        Squares squares;
        for (const stage::Node* child : board->getChildren()) {
            if (child->getTag() == tag) squares.push_back(squareAt(child->getPosition()));
        }
        std::sort(squares.begin(), squares.end());
        return squares;
    }
    // A move as the host's answer shows it, inside the send: no frame runs.
    void show(const std::string& from, const std::string& to) {
        // The capture has to come before the move, while the piece that is leaving is still the
        // one found on its square.
        if (const Chess* taken = board->getPrisoner(from, to))
            board->prisonChess(taken->getPos(), false);
        board->moveChess(at(from), to, true, false);
    }
};

TEST_F(BoardView, TheStartPositionHasItsFixedPicture) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    // Writing and parsing are both checked against the same fixed text, so a change of format on
    // both sides at once still fails here.
    EXPECT_EQ(ChessBoard::writeMap(board->boardMap), kStartPicture);
    EXPECT_EQ(ChessBoard::parseMap(kStartPicture), board->boardMap);
    EXPECT_EQ(board->pieces.size(), 32u);
}

// A picture is accepted whole or not at all. The texts cover broken JSON, a missing or mistyped
// map, seven files instead of eight, nine ranks in a file, and a number where a piece code
// belongs.
TEST_F(BoardView, ADamagedPictureGivesAnEmptyMap) {
    const BoardMap empty{};
    for (const char* text :
         {"", "not json", "{}", R"({"map":[]})", R"({"map":[[],[],[],[],[],[],[]]})",
          R"({"map":[["","","","","","","",""]]})", R"({"map":"RW"})",
          R"({"map":[["RW","PW","","","","","PB","RB",""],[],[],[],[],[],[],[]]})",
          R"({"map":[[1,"","","","","","",""],[],[],[],[],[],[],[]]})"}) {
        EXPECT_EQ(ChessBoard::parseMap(text), empty) << text;
    }
    std::string unknownCode = kStartPicture;
    // One unknown code in an otherwise complete picture discards the whole map, not just that
    // square.
    unknownCode.replace(unknownCode.find("QW"), 2, "XW");
    EXPECT_EQ(ChessBoard::parseMap(unknownCode), empty);
    // Deep nesting must cost no stack: a saved picture is outside data.
    const std::string deep = R"({"map":)" + std::string(2 << 20, '[');
    // This text opens 2,097,152 brackets and closes none. The next one balances 1,048,576 of them,
    // so the depth itself has to be refused and not just the missing end.
    EXPECT_EQ(ChessBoard::parseMap(deep), empty);
    EXPECT_EQ(ChessBoard::parseMap(R"({"map":)" + std::string(1 << 20, '[') +
                                   std::string(1 << 20, ']') + "}"),
              empty);
}

TEST_F(BoardView, RepetitionCountsThePicturesOfThisPosition) {
    load("4k3/8/8/8/8/8/8/4K3");
    // The loaded position is recorded by hand and play records one picture after each move. The
    // king's return therefore makes two equal pictures, and the capture below makes the third.
    board->captureMap();
    play("e1", "e2");
    play("e2", "e1");
    EXPECT_EQ(board->countMapPicture(), 2);
    board->captureMap();
    EXPECT_EQ(board->countMapPicture(), 3);
}

TEST_F(BoardView, FindChessGivesThePieceAddedFirst) {
    load("8/8/8/8/8/8/8/8");
    Chess* first = board->addChess("QW", "d4");
    board->addChess("RB", "d4");
    // Two pieces may share a square for a while, and the lookup then follows the order of adding,
    // not the latest arrival. An unknown code or a square off the board adds nothing and returns
    // null.
    EXPECT_EQ(board->findChess("d4"), first);
    EXPECT_EQ(board->addChess("XW", "d4"), nullptr);
    EXPECT_EQ(board->addChess("QW", "i9"), nullptr);
}

// The view is turned by placing cells and rank labels anew while the pieces keep rotation 0, so
// code that needs a square's point must ask getCellPos after the turn.
TEST_F(BoardView, TurningTheBoardPutsH8BottomLeftWithPiecesUpright) {
    load("7k/8/8/8/8/8/8/K7");
    board->setRotation("B");
    const stage::Vec2 h8 = board->getCellPos("h8");
    const stage::Vec2 a1 = board->getCellPos("a1");
    EXPECT_LT(h8.x, a1.x);
    EXPECT_LT(h8.y, a1.y);
    EXPECT_EQ(at("h8")->getRotation(), 0);
    float rank8 = 0;
    float rank1 = 0;
    for (const stage::Node* child : board->getChildren()) {
        if (child->getTag() != TAG_NOTATION) continue;
        const auto* label = static_cast<const stage::Label*>(child);
        if (label->getString() == "8") rank8 = label->getPositionY();
        if (label->getString() == "1") rank1 = label->getPositionY();
    }
    EXPECT_LT(rank8, rank1);
}

TEST_F(BoardView, AnEmptySquareClearsTheLastMoveHighlightOnly) {
    load("4k3/8/8/8/8/8/8/4K3");
    board->addRecent("e1", "e2");
    driver.frame();
    EXPECT_EQ(tagged(TAG_RECENT), (Squares{"e1", "e2"}));
    // An empty origin removes the drawn highlight but must leave recentMove alone, because the
    // rules read the last move from it, for instance to allow en passant.
    board->addRecent("", "e4");
    EXPECT_TRUE(tagged(TAG_RECENT).empty());
    EXPECT_EQ(board->recentMove, (RecentMove{"e1", "e2"}));
}

// Time grows with distance but not in proportion: five squares take 0.2 seconds, while one square
// takes 0.08 and not a fifth of 0.2. A move that is not animated is done at once.
TEST_F(BoardView, SlidesTakeTimeByDistance) {
    load("4k3/8/8/8/8/8/8/R3K3");
    struct {
        const char* from;
        const char* to;
        bool animate;
        float seconds;
    } const slides[] = {
        {"a1", "a6", true, 0.2f}, {"a6", "a5", true, 0.08f}, {"a5", "a1", false, 0}};
    for (const auto& slide : slides) {
        board->moveChess(at(slide.from), slide.to, false, slide.animate);
        EXPECT_FLOAT_EQ(board->remainingTimeChess(), slide.seconds) << slide.from << slide.to;
        // The wait is longer than the longest slide in the table, so each row starts with the
        // previous slide finished.
        driver.advance(0.3f);
        EXPECT_TRUE(board->isMoveChessDone());
    }
}

// The sliding piece is already found on a6, its target. Taking it off has to settle the running
// slide as well, or the board would go on waiting for a piece that is gone.
TEST_F(BoardView, APieceTakenOffMidSlideEndsTheSlide) {
    load("4k3/8/8/8/8/8/8/R3K3");
    board->moveChess(at("a1"), "a6", false, true);
    board->prisonChess("a6", false);
    EXPECT_TRUE(board->isMoveChessDone());
    EXPECT_EQ(board->remainingTimeChess(), 0);
}

TEST_F(BoardView, CastlingSlidesTheRookAndHighlightsTheKingsMove) {
    load("4k3/8/8/8/8/8/8/R3K3 w Q");
    board->moveChess(at("e1"), "c1", true, true);
    // The last move is known as soon as the move starts, and it is the king's, not the rook's. The
    // drawn highlight waits until the slide is over.
    EXPECT_EQ(board->recentMove, (RecentMove{"e1", "c1"}));
    EXPECT_TRUE(tagged(TAG_RECENT).empty());
    EXPECT_FLOAT_EQ(board->remainingTimeChess(), 0.16f);
    driver.advance(0.3f);
    EXPECT_EQ(placement(), "4k3/8/8/8/8/8/8/2KR4");
    EXPECT_EQ(tagged(TAG_RECENT), (Squares{"c1", "e1"}));
    EXPECT_TRUE(at("d1")->moved);
    // Two pieces moved, but castling is one move and adds one recorded position.
    EXPECT_EQ(board->history.size(), 1u);
}

// The rook on a8 attacks e8 along the empty eighth rank. The mark must not appear while the rook
// is still on its way.
TEST_F(BoardView, ACheckIsMarkedWhenTheSlideEnds) {
    load("4k3/8/8/8/8/8/8/R3K3");
    board->moveChess(at("a1"), "a8", false, true);
    EXPECT_TRUE(tagged(TAG_CHECK).empty());
    driver.advance(0.3f);
    EXPECT_EQ(tagged(TAG_CHECK), Squares{"e8"});
}

TEST_F(BoardView, ACapturedPieceLeavesListMapAndBoard) {
    load("4k3/8/8/8/3p4/8/8/3QK3");
    Chess* pawn = at("d4");
    board->prisonChess("d4", true);
    // List and map change at once, so the rules no longer see the pawn, while its picture may stay
    // a little longer when the capture is animated.
    EXPECT_EQ(at("d4"), nullptr);
    EXPECT_EQ(board->boardMap[3][3], "");
    driver.advance(0.3f);
    const auto& children = board->getChildren();
    // The pointer is only compared, never followed, since the pawn may have been destroyed by now.
    EXPECT_EQ(std::find(children.begin(), children.end(), pawn), children.end());
}

TEST_F(BoardView, PromotionReplacesThePawnAndRecordsThePosition) {
    load("8/4P3/8/8/8/8/8/k3K3");
    board->moveChess(at("e7"), "e8", true, false);
    board->promotePawn("e8", "QW");
    EXPECT_EQ(at("e8")->getName(), "QW");
    // The queen is a new piece with its own moved flag; it does not take over the pawn's.
    EXPECT_FALSE(at("e8")->moved);
    EXPECT_EQ(board->boardMap[4][7], "QW");
    // The pawn's step records one position and the promotion records the next, so the finished
    // move leaves two.
    EXPECT_EQ(board->history.size(), 2u);
    EXPECT_EQ(
        std::count(fakeOutbound().sounds.begin(), fakeOutbound().sounds.end(), "sounds/ting.mp3"),
        1);
}

// A knight on e8 and an empty d8 are both refused with a log line, and neither attempt records a
// position.
TEST_F(BoardView, OnlyAPawnIsPromoted) {
    load("4N3/8/8/8/8/8/8/k3K3");
    const stage::LogCapture log;
    board->promotePawn("e8", "QW");
    board->promotePawn("d8", "QW");
    EXPECT_TRUE(log.contains("Chess at pos e8 is not pawn"));
    EXPECT_TRUE(log.contains("Chess at pos d8 is null"));
    EXPECT_EQ(at("e8")->getName(), "NW");
    EXPECT_TRUE(board->history.empty());
}

// The a1 rook first reaches up to a8. Once the black rook stands on a4 the file ends there with a
// capture, so a5 to a8 must vanish from the redrawn targets while a4 stays.
TEST_F(BoardView, TheSelectionIsRedrawnAfterTheOpponentsMove) {
    load("4k3/8/8/8/7r/8/8/R3K3 b");
    at("a1")->updateMove();
    board->showListMove(at("a1")->getMove(), at("a1"), {}, false);
    play("h4", "a4");
    EXPECT_EQ(board->selectedPos, "a1");
    Squares shown;
    for (const auto& [square, enabled] : tapTargets()) shown.push_back(square);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Squares{"a2", "a3", "a4", "b1", "c1", "d1"}));
}

// Nothing answers the send here, so the king stays where it is. The tap still has to clear the
// targets, and since it is white's turn no pending marker is left.
TEST_F(BoardView, ATapOnATargetSendsTheMoveInSan) {
    load("4k3/8/8/8/8/8/8/R3K2R w KQ");
    at("e1")->setEnable(true);
    tapSquare("e1");
    EXPECT_EQ(board->selectedPos, "e1");
    tapSquare("g1");
    ASSERT_EQ(fakeOutbound().sent.size(), 1u);
    EXPECT_EQ(fakeOutbound().sent[0], (SentMove{"O-O", "W"}));
    EXPECT_TRUE(tagged(TAG_CELL_MOVE).empty());
    EXPECT_TRUE(tagged(TAG_PENDING_MOVE).empty());
}

// A callback given to showListMove takes the place of the sender: it receives the two squares, not
// SAN, and nothing goes out.
TEST_F(BoardView, ALessonGetsTheTappedMoveItself) {
    load("4k3/8/8/8/8/8/8/R3K3 w");
    Squares got;
    at("a1")->updateMove();
    board->showListMove(
        at("a1")->getMove(), at("a1"),
        [&](const SquarePos& from, const SquarePos& to) {
            got = {from, to};
        },
        false);
    tapSquare("a5");
    EXPECT_EQ(got, (Squares{"a1", "a5"}));
    EXPECT_TRUE(fakeOutbound().sent.empty());
}

TEST_F(BoardView, AMoveOutOfTurnLeavesAMarkerThatTakesItBack) {
    load("4k3/8/8/8/8/8/8/R3K3 w");
    // With black to move, white's tap becomes a move made in advance.
    provider.team = std::string("B");
    at("a1")->setEnable(true);
    tapSquare("a1");
    tapSquare("a5");
    EXPECT_EQ(tagged(TAG_PENDING_MOVE), Squares{"a5"});
    tapSquare("a5");
    EXPECT_TRUE(tagged(TAG_PENDING_MOVE).empty());
    // Tapping the marker sends the same move a second time, and that repeat is what takes it back,
    // so two equal entries are expected.
    EXPECT_EQ(fakeOutbound().sent, (std::vector<SentMove>{{"Ra5", "W"}, {"Ra5", "W"}}));
}

// Both moves are played inside the send, before it returns. By then g1 is occupied again, by the
// black rook, and it is white's turn as before. An occupied origin therefore does not prove that
// the sent move is still waiting.
TEST_F(BoardView, NoMarkerWhenAStoredReplyLandsOnTheOrigin) {
    load("4k1r1/8/8/8/8/8/8/4K1N1 w");
    fakeOutbound().onSend = [&](const std::string&, const std::string&) {
        // The host plays the move, then the opponent's stored move at once.
        show("g1", "f3");
        show("g8", "g1");
        provider.team = std::string("W");
    };
    at("g1")->setEnable(true);
    tapSquare("g1");
    tapSquare("f3");
    EXPECT_EQ(at("g1")->getName(), "RB");
    EXPECT_TRUE(tagged(TAG_PENDING_MOVE).empty());
}

// Pictures wider than a square, packaged as plain bitmaps in a folder of
// their own for the length of a test.
class WidePieces : public BoardView {
  protected:
    // The pictures must exist and the root must point to them before any piece is made. The
    // process number in the folder name keeps test processes that run side by side apart. Only the
    // six pieces used by the test's position are written.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("velkor-wide-pieces-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "img_portrait/game/chess");
        for (const char* name : {"RW", "NW", "BW", "QW", "KW", "KB"}) {
            writeBitmap(folder / "img_portrait/game/chess" / (std::string(name) + ".png"), 120, 85);
        }
        stage::setPackagedRoot(folder.string() + "/");
        BoardView::SetUp();
    }
    // Undone in reverse: the board goes first, then the root is reset, and the folder is removed
    // once nothing points to it.
    void TearDown() override {
        BoardView::TearDown();
        stage::setPackagedRoot("");
        std::filesystem::remove_all(folder);
    }

    // A 24-bit bitmap of one colour; the loader knows it by its header.
    static void writeBitmap(const std::filesystem::path& path, int width, int height) {
        // Bitmap rows are padded to a multiple of four bytes. A width of 120 gives 360, which
        // needs no padding, so 85 rows make 30600 bytes and the file has 30654 with its 54-byte
        // header.
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        const int pixelBytes = rowBytes * height;
        std::vector<unsigned char> file(54, 0);
        file.resize(54 + pixelBytes, 0x80);
        // Writes the low byte first, as the format demands: the width 120 becomes 78 00 00 00 in
        // hexadecimal.
        const auto put = [&](int at, int bytes, int value) {
            for (int i = 0; i < bytes; ++i)
                file[at + i] = static_cast<unsigned char>(value >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        put(2, 4, 54 + pixelBytes);
        put(6, 4, 0);
        put(10, 4, 54);
        put(14, 4, 40);
        put(18, 4, width);
        put(22, 4, height);
        put(26, 2, 1);
        put(28, 2, 24);
        put(30, 4, 0);
        put(34, 4, pixelBytes);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }

    std::filesystem::path folder;
};

TEST_F(WidePieces, ATapAnywhereInASquareSelectsThatSquaresPiece) {
    // Five pieces side by side make every wide picture overlap its neighbours, so a hit test by
    // picture could pick the wrong piece.
    load("4k3/8/8/8/8/8/8/RNBQK3 w");
    ASSERT_EQ(at("b1")->getContentSize().width, 120);
    for (const auto& piece : board->pieces) piece->setEnable(true);
    const struct {
        const char* square;
        stage::Vec2 offset;
    } taps[] = {{"b1", {-40, -40}}, {"b1", {40, 40}}, {"b1", {-40, 40}}, {"b1", {40, -40}},
                {"a1", {40, 0}},    {"c1", {-40, 0}}, {"c1", {40, 40}},  {"a1", {-40, 40}}};
    for (const auto& tap : taps) {
        // Targets left from the previous tap would lie over some squares and could catch the next
        // tap before the piece does.
        board->removeByTag(TAG_CELL_MOVE);
        // The offsets stay inside the square but go towards its edges and corners, where a
        // neighbour's 120-wide picture reaches in.
        driver.tap(board->convertToWorldSpace(board->getCellPos(tap.square)) + tap.offset);
        EXPECT_EQ(board->selectedPos, tap.square)
            << tap.square << " " << tap.offset.x << "," << tap.offset.y;
    }
}

}  // namespace
