/*
 * Places pages in slots as wide as the view and shows one by moving inner_ to -width * current_.
 * Changes to the pages or the view size run layoutPages, which places everything again and jumps
 * to the current slot. Dragging is left to ScrollView until the finger lifts; then releaseDrag
 * picks a page and scrollToPage slides there.
 */
#include "widgets/PageView.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

// A flick at least this fast (design units per second) turns the page even when short.
constexpr float kFlickSpeed = 600;

}  // namespace

PageView* PageView::create() {
    return make<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(ScrollDirection::HORIZONTAL);
    setBounceEnabled(true);
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::layoutPages() {
    if (!inner_) return;
    const Size view = getContentSize();
    // Without pages the container still keeps the width of one slot.
    setInnerContainerSize(Size(
        view.width * static_cast<float>(std::max<std::size_t>(1, pages_.size())), view.height));
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        const Size size = page->getContentSize();
        const Vec2 anchor = page->getAnchorPoint();
        // Centres the page in its slot. In a view 300 wide, page 1 with width 200 and anchor 0.5
        // gets x = 300 + 100 + 50 = 450, the middle of 300 to 600.
        page->setPosition(view.width * static_cast<float>(i) + anchor.x * size.width +
                              (view.width - size.width) / 2,
                          anchor.y * size.height + (view.height - size.height) / 2);
    }
    // Removing the last of three pages while it shows moves current_ from 2 to 1; with no pages
    // left it becomes 0.
    current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    setInnerContainerPosition(Vec2(-view.width * static_cast<float>(current_), 0));
}

void PageView::addPage(Widget* page) {
    insertPage(page, static_cast<int>(pages_.size()));
}

void PageView::insertPage(Widget* page, int index) {
    if (!page || page->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(pages_.size()));
    pages_.insert(pages_.begin() + index, page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    Widget* page = pages_[static_cast<std::size_t>(index)];
    pages_.erase(pages_.begin() + index);
    page->removeFromParent();
    layoutPages();
}

Widget* PageView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

void PageView::scrollToPage(int index, float seconds) {
    // An empty list would give the clamp below an upper bound of -1, under its lower one.
    if (pages_.empty()) return;
    // The index changes before the slide starts, so getCurrentPageIndex already names the target
    // while the content is moving.
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    startAutoScroll(Vec2(-getContentSize().width * static_cast<float>(current_), 0), seconds, true);
}

void PageView::addEventListener(PageCallback callback) {
    callback_ = std::move(callback);
}

void PageView::releaseDrag(Vec2 velocity) {
    if (pages_.empty()) return;
    const float width = getContentSize().width;
    // Positive when the content was dragged left, towards the next page. At width 300 on page 1,
    // an inner x of -370 gives 70, more than the 60 that a turn takes.
    const float moved = -getInnerContainerPosition().x - width * static_cast<float>(current_);
    int target = current_;
    if (moved > width * turnFraction_ || (velocity.x < -kFlickSpeed && moved > 0)) ++target;
    if (moved < -width * turnFraction_ || (velocity.x > kFlickSpeed && moved < 0)) --target;
    target = std::clamp(target, 0, static_cast<int>(pages_.size()) - 1);
    // Compared before scrollToPage, which overwrites current_. A drag that turns no page still
    // slides back, but reports no TURNING.
    const bool turned = target != current_;
    scrollToPage(target, kTurnSeconds);
    if (!turned) return;
    const PageCallback callback = callback_;
    if (callback) callback(this, PageViewEventType::TURNING);
}

}  // namespace stage
