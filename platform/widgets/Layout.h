#pragma once

// A plain widget container with a size, anchored at its bottom-left, that lets
// touches through. It can fill its box with a colour and clip its children.
// Main thread only.

#include "widgets/Widget.h"

namespace stage {

class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;

    // Children outside the box are neither drawn nor hit.
    void setClippingEnabled(bool on);
    bool isClippingEnabled() const override { return clipping_; }
    // A solid fill behind the children (none by default).
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColorOpacity(std::uint8_t opacity);
    void setBackGroundColorEnabled(bool on);

    void visit(DrawContext& context, const Affine& parentWorld) override;
    void draw(DrawContext& context, const Affine& world) override;

  private:
    Color3B fill_;
    std::uint8_t fillOpacity_ = 255;
    bool fillOn_ = false;
    bool clipping_ = false;
};

}  // namespace stage
