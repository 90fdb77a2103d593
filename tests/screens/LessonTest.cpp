// The lesson scenes, opened through the screen router with lesson texts of
// the test's own: the guided lesson stepped forwards and back, and the
// exercise with wrong and right moves.
#include <algorithm>

#include "ScreensFixture.h"
#include "app/GameUIManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "scene/Label.h"
#include "screens/ExerciseView.h"
#include "screens/GuideView.h"
#include "screens/LobbyView.h"
#include "screens/PopupDialog2Btn.h"
#include "widgets/Button.h"
#include "widgets/ListView.h"

namespace {

constexpr float kSettled = 1.0f;
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

}  // namespace

// Reads a lesson back from the LessonBase on screen: the page label, the comment and the board.
// The member scene has to be set first, by open or by the test itself, since the other helpers go
// through it.
class Lesson : public ScreensTest {
  protected:
    template <typename View>
    View* open(LESSON_TYPE type, const std::string& lesson) {
        GameUIManager::getInstance()->showLesson(type);
        auto* view = dynamic_cast<View*>(running());
        // EXPECT with a null return, as ASSERT can't be used in a function that returns a value;
        // the callers assert on the result.
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        scene = view;
        view->parsePGN(lesson);
        advance(kSettled);
        return view;
    }
    // Gives the current page and the number of pages, with the starting position counted as a
    // page: 1. e4 e5 has two moves and reads 1/3 at first.
    std::string page() const { return scene->pageLabel->getString(); }
    std::string comment() const {
        const auto* label = find<stage::Label>(scene->commentList);
        return label ? label->getString() : "<none>";
    }
    stage::Vec2 square(const SquarePos& pos) const {
        return scene->board->convertToWorldSpace(scene->board->getCellPos(pos));
    }
    // Builds the piece placement of a FEN from boardMap, from y = 7 down to 0 and x from 0 up.
    // Runs of empty squares become a digit, so a rank with just a white pawn on the e file gives
    // 4, P and 3, thus 4P3.
    std::string placement() const {
        std::string text;
        for (int y = 7; y >= 0; --y) {
            int empty = 0;
            for (int x = 0; x < 8; ++x) {
                const PieceCode& code = scene->board->boardMap[x][y];
                if (code.empty()) {
                    ++empty;
                    continue;
                }
                if (empty) text += static_cast<char>('0' + empty);
                empty = 0;
                text +=
                    teamOfCode(code) == kWhite ? code[0] : static_cast<char>(std::tolower(code[0]));
            }
            if (empty) text += static_cast<char>('0' + empty);
            if (y) text += '/';
        }
        return text;
    }
    // The user's move by taps on the piece and on its target.
    void move(const SquarePos& from, const SquarePos& to) {
        Chess* piece = scene->board->findChess(from);
        ASSERT_NE(piece, nullptr) << from;
        tap(piece->getTouchArea());
        tap(square(to));
        // Shorter than the further 0.3 s that tests wait for the lesson's reply, so they can look
        // at the board between the two moves.
        advance(0.1f);
    }
    void next() {
        tap(scene->nextButton);
        advance(kSettled);
    }
    void previous() {
        tap(scene->previousButton);
        advance(kSettled);
    }
    bool anyPieceEnabled() const {
        return std::ranges::any_of(scene->board->pieces,
                                   [](const auto& piece) { return piece->isEnable(); });
    }

    LessonBase* scene = nullptr;
};

TEST_F(Lesson, AGuideStepsForwardsWithCommentsAndBackWithTheirQuotes) {
    // Opened by hand because open waits 1 s, and the tap below has to fall within the 0.3 s in
    // which the buttons don't respond yet.
    GameUIManager::getInstance()->showLesson(LESSON_GUIDE);
    auto* guide = dynamic_cast<GuideView*>(running());
    ASSERT_NE(guide, nullptr);
    scene = guide;
    guide->parsePGN("1. e4 {Take the centre} e5 {Black does the same}");
    tap(guide->nextButton);
    EXPECT_EQ(page(), "1/3") << "the buttons wait 0.3 s";
    advance(kSettled);
    EXPECT_FALSE(anyPieceEnabled()) << "pieces in a guide take no taps";
    shot("lesson-guide-start");

    next();
    EXPECT_EQ(page(), "2/3");
    EXPECT_EQ(comment(), "Take the centre");
    next();
    EXPECT_EQ(page(), "3/3");
    EXPECT_EQ(placement(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR");
    shot("lesson-guide-page-3");
    next();
    EXPECT_EQ(page(), "3/3");

    previous();
    EXPECT_EQ(page(), "2/3");
    EXPECT_EQ(placement(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    // Going back shows the page's comment in quotation marks; coming forwards shows it plain.
    EXPECT_EQ(comment(), "\"Take the centre\"");
    EXPECT_FALSE(anyPieceEnabled()) << "the redrawn pieces stay untouchable";
    previous();
    EXPECT_EQ(page(), "1/3");
    EXPECT_EQ(placement(), kStart);
    EXPECT_EQ(comment(), "");
    previous();
    EXPECT_EQ(page(), "1/3");
    next();
    EXPECT_EQ(comment(), "Take the centre");
    // The history holds the lesson's two moves from the start, so stepping back and forth must not
    // add to it.
    EXPECT_EQ(scene->board->history.size(), 2u);
}

TEST_F(Lesson, SteppingBackOverAnEnPassantPageLetsItBePlayedAgain) {
    auto* guide = open<GuideView>(LESSON_GUIDE,
                                  "[FEN \"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1\"]\n"
                                  "1... d5 {Two squares} 2. exd6 {En passant}");
    ASSERT_NE(guide, nullptr);
    next();
    next();
    // The pawn from e5 lands on d6 and the one taken stood on d5. Stepping back has to restore
    // both, and also what allows the capture, or the second try would not end in this position.
    EXPECT_EQ(placement(), "4k3/8/3P4/8/8/8/8/4K3");
    previous();
    EXPECT_EQ(placement(), "4k3/8/8/3pP3/8/8/8/4K3");
    next();
    EXPECT_EQ(placement(), "4k3/8/3P4/8/8/8/8/4K3") << "the pawn beside is taken again";
}

TEST_F(Lesson, APageWhosePieceIsMissingIsSkippedWithoutTakingAnything) {
    // The only pieces are the two kings and a black pawn, so exd5 has no piece to move. Kd2 stands
    // in Black's place in the text, and White's king can play it because the skipped page leaves
    // turn at W.
    auto* guide = open<GuideView>(LESSON_GUIDE,
                                  "[FEN \"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1\"]\n"
                                  "1. exd5 {No pawn can take} Kd2 {The king steps up}");
    ASSERT_NE(guide, nullptr);
    next();
    EXPECT_TRUE(logged("Move chess error"));
    EXPECT_EQ(placement(), "4k3/8/8/3p4/8/8/8/4K3") << "the pawn on d5 stays";
    EXPECT_EQ(page(), "2/3");
    EXPECT_EQ(guide->turn, "W") << "the side to move stays";
    next();
    EXPECT_EQ(placement(), "4k3/8/8/3p4/8/8/3K4/8");
    EXPECT_EQ(comment(), "The king steps up");
}

TEST_F(Lesson, ASecondLessonStartsAtItsFirstPageWithAFreshHistory) {
    auto* guide = open<GuideView>(LESSON_GUIDE, "1. e4 e5 2. Nf3");
    ASSERT_NE(guide, nullptr);
    next();
    next();
    // Loaded from page 3, so that a page index or history carried over would show: the history
    // must have 1 move and not 3 + 1.
    guide->parsePGN("1. d4 {Queen's pawn}");
    advance(kSettled);
    EXPECT_EQ(page(), "1/2");
    EXPECT_EQ(guide->pageIndex, 0);
    EXPECT_EQ(guide->board->history.size(), 1u);
    EXPECT_EQ(placement(), kStart);
    previous();
    EXPECT_EQ(page(), "1/2");
    next();
    EXPECT_EQ(comment(), "Queen's pawn");
}

TEST_F(Lesson, AnExerciseAnswersARightMoveAndCorrectsAWrongOne) {
    auto* exercise = open<ExerciseView>(LESSON_EXERCISE,
                                        "1. e4 {Good: the centre} e5 {Black mirrors} 2. Nf3 "
                                        "{Attack the pawn}");
    ASSERT_NE(exercise, nullptr);
    EXPECT_FALSE(exercise->nextButton->isVisible());
    EXPECT_EQ(page(), "1/4");
    shot("lesson-exercise-start");

    // A legal move, but not the lesson's: the pawn must go back and the page stays.
    move("d2", "d4");
    EXPECT_EQ(comment(), text("txt_wrong_move"));
    EXPECT_EQ(page(), "1/4");
    EXPECT_EQ(placement(), kStart);
    shot("lesson-exercise-wrong");

    move("e2", "e4");
    EXPECT_EQ(comment(), "Good: the centre");
    EXPECT_EQ(page(), "2/4");
    EXPECT_FALSE(anyPieceEnabled()) << "locked until the reply";
    advance(0.3f);
    EXPECT_EQ(page(), "3/4");
    EXPECT_EQ(comment(), "Black mirrors");
    for (const auto& piece : exercise->board->pieces) {
        EXPECT_EQ(piece->isEnable(), piece->getTeam() == "W") << piece->getPos();
    }

    move("g1", "f3");
    EXPECT_EQ(page(), "4/4");
    advance(0.3f);
    EXPECT_EQ(comment(), "Complete");
    EXPECT_FALSE(anyPieceEnabled());
    shot("lesson-exercise-complete");
}

TEST_F(Lesson, AnExerciseThatEndsOnTheLessonsReplyIsComplete) {
    auto* exercise = open<ExerciseView>(LESSON_EXERCISE, "1. e4 e5 {And the game is on}");
    ASSERT_NE(exercise, nullptr);
    move("e2", "e4");
    advance(0.3f);
    EXPECT_EQ(page(), "3/3");
    // When the lesson's reply comes last, its comment is kept and the closing word follows after a
    // blank line; after a last move by the user the word stands alone.
    EXPECT_EQ(comment(), "And the game is on\n\nComplete");
    EXPECT_FALSE(anyPieceEnabled());
}

TEST_F(Lesson, TheBackButtonAsksBeforeLeavingForTheLobby) {
    auto* guide = open<GuideView>(LESSON_GUIDE, "1. e4");
    ASSERT_NE(guide, nullptr);
    tap(guide->backButton);
    advance(kSettled);
    ASSERT_EQ(count<PopupDialog2Btn>(), 1);
    shot("lesson-leave-dialog");
    tapButton(text("txt_no"));
    advance(kSettled);
    // The same scene object has to be running, so answering no must not rebuild the lesson.
    EXPECT_EQ(running(), guide);
    tap(guide->backButton);
    advance(kSettled);
    tapButton(text("txt_yes"));
    advance(kSettled);
    EXPECT_NE(dynamic_cast<LobbyView*>(running()), nullptr);
}
