#pragma once

// A node that shows a packaged picture, by default at the picture's size and
// anchored at its centre. A missing picture is logged and draws nothing.
// Main thread only.

#include <string>

#include "scene/Node.h"

namespace stage {

class Sprite : public Node {
  public:
    // A sprite of the whole picture, or of a rectangle of it (in its pixels).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A sprite with no picture yet.
    static Sprite* create();

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);

    // Shows another picture; the content size becomes the picture's size.
    void setTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    // Shows a part of the picture (in its pixels); the content size follows it.
    void setTextureRect(const Rect& rect);

    void draw(DrawContext& context, const Affine& world) override;

  private:
    std::string file_;
    Rect rect_;
    bool loaded_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace stage
