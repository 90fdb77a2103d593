/*
 * Drives a list of buttons and a page view through a headless stage, with taps, drags, wheel turns
 * and scroll calls, then compares where the content and rows ended up with hand-worked positions.
 * Each fixture builds its widget, adds it to the scene and runs one frame before a test reads a
 * position. Callbacks append row or page indexes to a vector in the fixture, so a test can check
 * both that an event came and that no extra one did. Y grows upwards, so later rows have smaller
 * y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/StageFixture.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"
#include "widgets/PageView.h"

namespace stage::testing {
namespace {

// A vertical list of 300 x 400 at (100, 100) with ten rows of 100, each a button.
class AList : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        list_ = ListView::create();
        list_->setContentSize(Size(300, 400));
        list_->setPosition(100, 100);
        list_->setBounceEnabled(true);
        for (int i = 0; i < 10; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(300, 100));
            Button* b = Button::create(kWhite);
            b->setScale9Enabled(true);
            b->setContentSize(Size(280, 90));
            b->setPosition(150, 50);
            // The index is captured by value, so each button logs its own row, in the order of the
            // clicks.
            b->addClickEventListener([this, i](Ref*) { clicks_.push_back(i); });
            row->addChild(b);
            list_->pushBackCustomItem(row);
        }
        scene()->addChild(list_);
        stage().frame();
    }

    // The world point at the middle of a row, as the list now stands.
    Vec2 rowCentre(int i) const { return Headless::centreOf(list_->getItem(i)); }

    ListView* list_ = nullptr;
    std::vector<int> clicks_;
};

TEST_F(AList, ItemsStackFromTheTopAndATapReachesTheRowUnderIt) {
    // The box's top edge is at 500, so row 0 is centred at 450, and row 3 lies 300 lower, at 150.
    EXPECT_NEAR(rowCentre(0).y, 100 + 400 - 50, 1e-3);
    EXPECT_NEAR(rowCentre(3).y, 100 + 50, 1e-3);
    stage().tap(rowCentre(1));
    EXPECT_EQ(clicks_, std::vector<int>{1});
}

TEST_F(AList, RowsScrolledOutOfTheBoxAreClippedFromTouches) {
    // Row 5 lies below the list's box: a tap there hits nothing.
    const Vec2 hidden = rowCentre(5);
    // Row 5 is centred at 450 - 500 = -50, under the box's lower edge at 100. Without this check
    // an empty log could come from a misplaced row.
    ASSERT_LT(hidden.y, 100);
    stage().tap(hidden);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(AList, ADragThatStartsOnAButtonScrollsAndIsNoTap) {
    const Vec2 start = rowCentre(2);
    stage().drag(start, start + Vec2(0, 250), 0.3f, 10);
    stage().advance(1.0f);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_GT(rowCentre(0).y, 450 + 200);
    // Let go without a glide: content stays inside its bounds.
    EXPECT_LE(list_->getInnerContainerPosition().y, 0.01f);
    // Ten rows make content 1000 high in a box of 400, so the container's y runs from 400 - 1000 =
    // -600, with row 0 at the top, up to 0, with row 9 at the bottom.
    EXPECT_GE(list_->getInnerContainerPosition().y, -600 - 0.01f);
}

TEST_F(AList, TheContentKeepsUpWithTheFingerOnceTheDragBecomesAScroll) {
    const Vec2 start = rowCentre(2);
    const float before = rowCentre(2).y;
    stage().touchDown(start);
    stage().frame();
    // Too short to scroll yet: still a press on the button.
    stage().touchMove(start + Vec2(0, 8));
    stage().frame();
    stage().touchMove(start + Vec2(0, 30));
    stage().frame();
    stage().touchMove(start + Vec2(0, 60));
    // The row has moved the full 60 since the press, so the first 8, made before scrolling began,
    // are not lost. No frame runs after the last move, so the move itself must shift the content.
    EXPECT_NEAR(rowCentre(2).y - before, 60, 1e-3);
    stage().touchUp(start + Vec2(0, 60));
}

TEST_F(AList, DraggedPastTheEndItBouncesBack) {
    const Vec2 start = rowCentre(1);
    stage().drag(start, start + Vec2(0, -200), 0.2f, 8);
    // Past the top end it gave way only partly, and then settles back.
    stage().advance(1.0f);
    EXPECT_NEAR(list_->getInnerContainerPosition().y, -600, 0.5);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(AList, TheWheelScrollsTheListUnderThePointer) {
    const float before = list_->getInnerContainerPosition().y;
    // The pointer is at the middle of the box. A negative turn moves towards the later rows, and
    // the large positive one must stop exactly at -600, even with bounce enabled.
    stage().wheel(Vec2(250, 300), -2);
    EXPECT_GT(list_->getInnerContainerPosition().y, before);
    stage().wheel(Vec2(250, 300), 100);
    EXPECT_NEAR(list_->getInnerContainerPosition().y, -600, 1e-3);
}

TEST_F(AList, ScrollingToAnItemCentresIt) {
    list_->scrollToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), 0.3f);
    stage().advance(0.5f);
    // The box's middle is at 100 + 400 / 2 = 300. Row 5 gets there with the container at -250,
    // well inside its bounds.
    EXPECT_NEAR(rowCentre(5).y, 300, 0.5);
    // Near an end the content stops at its bound.
    list_->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Centring row 0 would need the container at -750, past the bound of -600, so the row stays at
    // 450.
    EXPECT_NEAR(rowCentre(0).y, 450, 0.5);
}

TEST_F(AList, AListWithTouchOffNeverScrollsButItsRowsStayTappable) {
    list_->setTouchEnabled(false);
    const Vec2 start = rowCentre(1);
    stage().drag(start, start + Vec2(0, 200), 0.2f, 8);
    EXPECT_NEAR(rowCentre(1).y, start.y, 1e-3);
    stage().tap(rowCentre(2));
    // The drag began on row 1's button and ended 200 above it, so it logs no click either.
    EXPECT_EQ(clicks_, std::vector<int>{2});
}

// A page view of three 400 x 300 pages at (0, 0).
class APageView : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        pages_ = PageView::create();
        pages_->setContentSize(Size(400, 300));
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(Size(400, 300));
            pages_->addPage(page);
        }
        pages_->addEventListener(
            [this](Ref*, PageViewEventType) { turns_.push_back(pages_->getCurrentPageIndex()); });
        scene()->addChild(pages_);
        stage().frame();
    }

    PageView* pages_ = nullptr;
    std::vector<int> turns_;
};

TEST_F(APageView, ASwipeTurnsOnePageAndSnaps) {
    stage().drag(Vec2(350, 150), Vec2(150, 150), 0.2f, 8);
    stage().advance(0.5f);
    EXPECT_EQ(pages_->getCurrentPageIndex(), 1);
    EXPECT_NEAR(pages_->getInnerContainerPosition().x, -400, 0.5);
    // One entry means one event for the whole swipe, and the index was already 1 when it was
    // raised.
    EXPECT_EQ(turns_, std::vector<int>{1});

    stage().drag(Vec2(100, 150), Vec2(300, 150), 0.2f, 8);
    stage().advance(0.5f);
    EXPECT_EQ(pages_->getCurrentPageIndex(), 0);
}

TEST_F(APageView, AShortSlowDragSnapsBackAndTheEndsHold) {
    // A drag of 30 over a full second is neither far, on a page 400 wide, nor fast enough to turn
    // the page.
    stage().drag(Vec2(200, 150), Vec2(170, 150), 1.0f, 10);
    stage().advance(0.5f);
    EXPECT_EQ(pages_->getCurrentPageIndex(), 0);
    EXPECT_NEAR(pages_->getInnerContainerPosition().x, 0, 0.5);
    // There is nothing before the first page.
    stage().drag(Vec2(100, 150), Vec2(390, 150), 0.2f, 8);
    stage().advance(0.5f);
    EXPECT_EQ(pages_->getCurrentPageIndex(), 0);
    // Neither drag changed the page, so no event was raised, not even for snapping back.
    EXPECT_TRUE(turns_.empty());
}

TEST_F(APageView, ScrollingToAPageFromCodeSlidesThere) {
    pages_->scrollToPage(2);
    stage().advance(0.5f);
    EXPECT_EQ(pages_->getCurrentPageIndex(), 2);
    // Page 2 starts two page widths in, so the container rests at -2 * 400 = -800.
    EXPECT_NEAR(pages_->getInnerContainerPosition().x, -800, 0.5);
}

}  // namespace
}  // namespace stage::testing
