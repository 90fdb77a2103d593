#pragma once

// A plain full-screen container node (the size of the visible area, anchored at
// its bottom-left); it lets touches through to what lies below. Main thread only.

#include "scene/Node.h"

namespace stage {

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour (and opacity).
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, const Size& size);
    void draw(DrawContext& context, const Affine& world) override;
};

}  // namespace stage
