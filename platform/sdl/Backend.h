#pragma once

// What the scene graph asks of the back end without seeing it: the size of a
// packaged picture and the layout of a text. Private to the layer; main thread.

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Types.h"

namespace stage::backend {

// Pixel size of a packaged picture, for a PNG from its header without
// decoding it; zero (and one log line per file) when it is missing or
// unreadable.
Size imageSize(const std::string& file);

// One line of a laid-out text: its bytes and its width in design units.
struct TextLine {
    std::string text;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float ascent = 0;
    Size size;
};

// Breaks a text into lines in the style's font and size (design units),
// wrapping at the style's width; a missing font gives an empty layout.
TextLayout layoutText(const TextStyle& style, const std::string& text);

// Starts the parts of the back end that need no display (pictures, fonts).
void startWithoutDisplay();

}  // namespace stage::backend
