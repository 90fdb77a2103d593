#pragma once

// A two-state switch: a background picture with a mark picture over it while
// selected. A tap flips it and reports the new state. Main thread only.

#include <functional>
#include <string>

#include "widgets/Widget.h"

namespace stage {

enum class CheckBoxEventType { SELECTED, UNSELECTED };

class CheckBox : public Widget {
  public:
    using EventCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create(const std::string& background, const std::string& mark);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& mark, const std::string& backgroundDisabled,
                            const std::string& markDisabled);
    bool init() override;

    // Sets the state without reporting it.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback callback);

    void onTouchEnded(const Touch& touch) override;
    void draw(DrawContext& context, const Affine& world) override;

  private:
    std::string background_;
    std::string backgroundSelected_;
    std::string mark_;
    std::string backgroundDisabled_;
    std::string markDisabled_;
    EventCallback callback_;
    bool selected_ = false;
};

}  // namespace stage
