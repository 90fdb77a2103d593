#pragma once

// What a node draws with: pictures, nine-slice pictures, text and filled
// rectangles under a world transform, and clip rectangles. The window and the
// headless screen implement it with one renderer. Main thread only.

#include <string>

#include "scene/Types.h"

namespace stage {

struct TextStyle;

class DrawContext {
  public:
    virtual ~DrawContext() = default;

    // A packaged picture (or the part `source` of it, in its pixels; an empty
    // source means the whole), stretched over a box of `size` at the world transform.
    virtual void drawImage(const std::string& file, const Rect& source, const Size& size,
                           const Affine& world, Color4B tint) = 0;
    // A picture cut in nine by `capInsets` (pixels left, bottom, width and height
    // of the centre part): corners keep their size, edges and centre stretch.
    virtual void drawNineSlice(const std::string& file, const Rect& capInsets, const Size& size,
                               const Affine& world, Color4B tint) = 0;
    // One laid-out text block of `size` with its bottom-left at the world origin.
    // `still` tells that the text has the same scale as when it was last drawn
    // (it is not in the middle of growing or shrinking).
    virtual void drawText(const TextStyle& style, const std::string& text, const Size& size,
                          const Affine& world, Color4B tint, bool still) = 0;
    // A filled box of `size` from the origin.
    virtual void fillRect(const Size& size, const Affine& world, Color4B color) = 0;
    // Restricts drawing to a world rectangle (nested clips intersect) until popClip.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace stage
