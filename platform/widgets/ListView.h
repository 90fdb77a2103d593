#pragma once

// A scroll view that stacks its items in one line (top to bottom or left to
// right) with padding and a margin between items, laid out before each frame.
// Main thread only.

#include <vector>

#include "widgets/ScrollView.h"

namespace stage {

// Where an item sits across the list's direction.
enum class ListViewGravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

class ListView : public ScrollView {
  public:
    static ListView* create();
    bool init() override;

    // Items join the end (or an index); the list retains them.
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeAllItems();
    // The item at an index, or null.
    Widget* getItem(int index) const;
    const std::vector<Widget*>& getItems() const { return items_; }

    void setItemsMargin(float margin);
    void setPadding(float left, float top, float right, float bottom);
    void setGravity(ListViewGravity gravity);

    // Brings the point `itemAnchor` of the item (fractions of its box) to the
    // point `positionRatioInView` of the view, within the content's bounds.
    void jumpToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchor,
                      float seconds = 1.0f);

    // Places the items now (otherwise it happens before drawing and touches).
    void doLayout();
    void forceDoLayout();

    void visit(DrawContext& context, const Affine& parentWorld) override;
    bool onTouchBegan(const Touch& touch) override;

  private:
    std::vector<Widget*> items_;
    float margin_ = 0;
    float padLeft_ = 0;
    float padTop_ = 0;
    float padRight_ = 0;
    float padBottom_ = 0;
    ListViewGravity gravity_ = ListViewGravity::CENTER_HORIZONTAL;
    bool layoutDirty_ = true;
};

}  // namespace stage
