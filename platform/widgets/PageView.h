#pragma once

// A horizontal row of pages, one shown at a time; a swipe turns to the next or
// previous page and snaps, and each turn is reported. Pages are laid side by
// side at the view's width. Main thread only.

#include <functional>
#include <vector>

#include "widgets/ScrollView.h"

namespace stage {

enum class PageViewEventType { TURNING };

class PageView : public ScrollView {
  public:
    using PageCallback = std::function<void(Ref* sender, PageViewEventType type)>;
    // Seconds of the snap to a page after a swipe.
    static constexpr float kTurnSeconds = 0.3f;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePageAtIndex(int index);
    const std::vector<Widget*>& getItems() const { return pages_; }
    Widget* getItem(int index) const;

    int getCurrentPageIndex() const { return current_; }
    // Slides to a page.
    void scrollToPage(int index, float seconds = kTurnSeconds);
    void addEventListener(PageCallback callback);

    void setContentSize(const Size& size) override;

  protected:
    void releaseDrag(Vec2 velocity) override;

  private:
    void layoutPages();

    std::vector<Widget*> pages_;
    PageCallback callback_;
    int current_ = 0;
    float turnFraction_ = 0.2f;
};

}  // namespace stage
