/*
 * Lines up the widgets of items_ one after another inside the scrolling inner_ container and sizes
 * that container to hold them. A change to the items, margin, padding or gravity goes through
 * forceDoLayout to doLayout, which works out all positions again from the items' present sizes.
 * visit, onTouchBegan and scrollToItem also lay out first, so drawing, touches and scroll targets
 * use fresh boxes. The order of items_ decides the places, not that of inner_'s children. init
 * must have succeeded before any of this, because the layout works on inner_.
 */
#include "widgets/ListView.h"

#include <algorithm>

namespace stage {

ListView* ListView::create() {
    return make<ListView>();
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(ScrollDirection::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<int>(items_.size()));
}

// Null or an item that already has a parent is ignored, so no item is listed twice. The index is
// clamped: with 3 items, -1 inserts at the front and 9 at the end.
void ListView::insertCustomItem(Widget* item, int index) {
    if (!item || item->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, item);
    inner_->addChild(item);
    forceDoLayout();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    Widget* item = items_[static_cast<std::size_t>(index)];
    // The pointer leaves items_ before the item leaves its parent, which may have held the last
    // reference to it.
    items_.erase(items_.begin() + index);
    item->removeFromParent();
    forceDoLayout();
}

void ListView::removeAllItems() {
    for (Widget* item : items_) item->removeFromParent();
    items_.clear();
    forceDoLayout();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    forceDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    padLeft_ = left, padTop_ = top, padRight_ = right, padBottom_ = bottom;
    forceDoLayout();
}

void ListView::setGravity(ListViewGravity gravity) {
    gravity_ = gravity;
    forceDoLayout();
}

void ListView::doLayout() {
    // Items may have been resized since they were added, so this runs before
    // each drawing and each touch; positions that stay put cost nothing.
    const bool vertical = getDirection() != ScrollDirection::HORIZONTAL;
    // NONE and BOTH are laid out as vertical. The margin counts only between items: three items 40
    // high with margin 10 and padding 5 + 5 need 10 + 120 + 20 = 150.
    float length = vertical ? padTop_ + padBottom_ : padLeft_ + padRight_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Rect box = items_[i]->getBoundingBox();
        length += vertical ? box.size.height : box.size.width;
        if (i > 0) length += margin_;
    }
    const Size view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    // Read back because the container is at least as large as the view: a length of 150 in a view
    // 200 high gives 200, and the items must start from that top.
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height - padTop_ : padLeft_;
    for (Widget* item : items_) {
        // The absolute scale keeps a mirrored item's size positive, so the cursor still moves
        // forward.
        const Size size(item->getContentSize().width * std::abs(item->getScaleX()),
                        item->getContentSize().height * std::abs(item->getScaleY()));
        const Vec2 anchor = item->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            // y grows upwards, so the cursor starts at the top and falls. With the cursor at 195,
            // height 40 and anchor 0.5, y is 175 and the item covers 155 to 195.
            p.y = cursor - (1 - anchor.y) * size.height;
            const float room = inner.width - padLeft_ - padRight_;
            switch (gravity_) {
                case ListViewGravity::LEFT:
                    p.x = padLeft_ + anchor.x * size.width;
                    break;
                case ListViewGravity::RIGHT:
                    p.x = inner.width - padRight_ - (1 - anchor.x) * size.width;
                    break;
                // Gravities meant for the other direction land here too and centre the item in the
                // room between the paddings.
                default:
                    p.x = padLeft_ + room / 2 + (anchor.x - 0.5f) * size.width;
                    break;
            }
            cursor -= size.height + margin_;
        } else {
            p.x = cursor + anchor.x * size.width;
            const float room = inner.height - padTop_ - padBottom_;
            switch (gravity_) {
                case ListViewGravity::TOP:
                    p.y = inner.height - padTop_ - (1 - anchor.y) * size.height;
                    break;
                case ListViewGravity::BOTTOM:
                    p.y = padBottom_ + anchor.y * size.height;
                    break;
                default:
                    p.y = padBottom_ + room / 2 + (anchor.y - 0.5f) * size.height;
                    break;
            }
            cursor += size.width + margin_;
        }
        item->setPosition(p);
    }
    layoutDirty_ = false;
}

void ListView::forceDoLayout() {
    layoutDirty_ = true;
    doLayout();
}

void ListView::visit(DrawContext& context, const Affine& parentWorld) {
    doLayout();
    ScrollView::visit(context, parentWorld);
}

bool ListView::onTouchBegan(const Touch& touch) {
    doLayout();
    return ScrollView::onTouchBegan(touch);
}

void ListView::jumpToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    scrollToItem(index, positionRatioInView, itemAnchor, 0);
}

void ListView::scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchor,
                            float seconds) {
    Widget* item = getItem(index);
    if (!item) return;
    // The box read next must reflect the items' current sizes.
    doLayout();
    const Rect box = item->getBoundingBox();
    const Vec2 itemPoint(box.origin.x + itemAnchor.x * box.size.width,
                         box.origin.y + itemAnchor.y * box.size.height);
    const Size view = getContentSize();
    const Vec2 viewPoint(positionRatioInView.x * view.width, positionRatioInView.y * view.height);
    // The item's point shows at inner position + itemPoint, so the position wanted is the
    // difference. A point at y 500 brought to the middle of a view 200 high needs 100 - 500 =
    // -400, if the bounds allow it.
    const Vec2 target = clampInner(viewPoint - itemPoint);
    // An axis that does not scroll keeps its present offset.
    startAutoScroll(Vec2(movesX() ? target.x : getInnerContainerPosition().x,
                         movesY() ? target.y : getInnerContainerPosition().y),
                    seconds, true);
}

}  // namespace stage
