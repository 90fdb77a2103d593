#pragma once

// A picture cut in nine: when the node is resized its corners keep their size
// and its edges and centre stretch, so frames and panels stay undistorted.
// Anchored at its centre. Main thread only.

#include <string>

#include "scene/Node.h"

namespace stage {

class NineSliceSprite : public Node {
  public:
    // The cap insets default to the middle third of the picture each way.
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets);

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& capInsets);

    void setTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    Rect getCapInsets() const;
    // The picture's own size.
    Size getOriginalSize() const { return originalSize_; }
    // Off: the picture is stretched whole, like a sprite.
    void setScale9Enabled(bool on);

    void draw(DrawContext& context, const Affine& world) override;

  private:
    std::string file_;
    Rect capInsets_;
    Size originalSize_;
    bool scale9_ = true;
};

}  // namespace stage
