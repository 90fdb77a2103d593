#pragma once

// A plain widget container with a size, anchored at its bottom-left, that lets
// touches through. It can fill its box with a colour; a scrolling view built
// on it clips its children.
// Main thread only.

#include "widgets/Widget.h"

namespace stage {

class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;

    // A solid fill behind the children (none by default).
    void setBackGroundColor(const Color3B& color);

    void visit(DrawContext& context, const Affine& parentWorld) override;
    void draw(DrawContext& context, const Affine& world) override;

  private:
    Color3B fill_;
    bool fillOn_ = false;
};

}  // namespace stage
