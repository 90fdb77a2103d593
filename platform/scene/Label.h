#pragma once

// A text node: TrueType text with wrapping, alignment, outline and shadow, or
// text in a bitmap font. Its content size is the laid-out text's size; it is
// anchored at its centre. Glyphs are drawn at the screen's pixel scale, so text
// stays sharp at any window size. Main thread only.

#include <string>

#include "scene/Node.h"

namespace stage {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Everything that decides how a text looks, and hence its layout.
struct TextStyle {
    std::string fontFile;
    float fontSize = 12;
    bool bitmapFont = false;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    // Lines wrap at this width (0: no wrapping); fixed dimensions imply it.
    float maxLineWidth = 0;
    // A fixed box for the text (0 in a direction: follow the text).
    Size dimensions;
    Color4B textColor = Color4B::WHITE;
    float outlineSize = 0;
    Color4B outlineColor = Color4B::BLACK;
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor = Color4B::BLACK;

    bool operator==(const TextStyle&) const = default;
};

class Label : public Node {
  public:
    // A TrueType label; empty dimensions let the size follow the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A label in a bitmap font (a text-format .fnt description with its page pictures).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0);
    static Label* create();

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTTFConfig(const std::string& fontFile, float fontSize);
    void setSystemFontSize(float fontSize);
    float getFontSize() const { return style_.fontSize; }
    const std::string& getFontFile() const { return style_.fontFile; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlignment; }
    void setMaxLineWidth(float width);
    void setDimensions(float width, float height);
    // The text's own colour; the node colour tints it further.
    void setTextColor(const Color4B& color);
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Vec2& offset = Vec2(2, -2));
    const TextStyle& getStyle() const { return style_; }
    // Number of lines after wrapping.
    int getStringNumLines() const;

    void draw(DrawContext& context, const Affine& world) override;

  private:
    void relayout();

    std::string text_;
    TextStyle style_;
    int lines_ = 0;
    // The world scale at the last draw; 0 before the first.
    float drawnScale_ = 0;
};

}  // namespace stage
