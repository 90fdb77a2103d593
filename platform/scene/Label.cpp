/*
 * Turns a string and a style into a measured block of text and draws it. The factories fill in the
 * style first and lay out once at the end; later changes to the string, font, alignment, wrapping,
 * box or outline run relayout(), which has the backend measure the text and keeps the line count
 * and content size. Text colour and shadow leave that size alone, so they only ask for a redraw.
 * draw() passes on the stored size without measuring again.
 */
#include "scene/Label.h"

#include <cmath>

#include "scene/DrawContext.h"
#include "scene/Utf8.h"
#include "sdl/Backend.h"

namespace stage {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    Label* label = create();
    label->style_.fontFile = fontFile;
    label->style_.fontSize = fontSize;
    label->style_.dimensions = dimensions;
    label->style_.hAlignment = hAlignment;
    label->style_.vAlignment = vAlignment;
    label->text_ = text;
    label->relayout();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth) {
    Label* label = create();
    label->style_.fontFile = fntFile;
    label->style_.bitmapFont = true;
    label->style_.hAlignment = hAlignment;
    label->style_.maxLineWidth = maxLineWidth;
    label->text_ = text;
    label->relayout();
    return label;
}

Label* Label::create() {
    return make<Label>();
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A fixed dimension above zero wins over the measured one, each direction on its own: with
// dimensions 200 x 0, text measured at 150 x 40 gets a content size of 200 x 40.
void Label::relayout() {
    const backend::TextLayout layout = backend::layoutText(style_, text_);
    lines_ = static_cast<int>(layout.lines.size());
    Size size = layout.size;
    if (style_.dimensions.width > 0) size.width = style_.dimensions.width;
    if (style_.dimensions.height > 0) size.height = style_.dimensions.height;
    setContentSize(size);
    // Needed as well as setContentSize(), which returns early when the size stays the same, as it
    // can when only the alignment changes.
    markDirty();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTFConfig(const std::string& fontFile, float fontSize) {
    style_.fontFile = fontFile;
    style_.fontSize = fontSize;
    style_.bitmapFont = false;
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    style_.fontSize = fontSize;
    relayout();
}

void Label::setAlignment(TextHAlignment h) {
    style_.hAlignment = h;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    style_.hAlignment = h;
    style_.vAlignment = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h);
}

void Label::setMaxLineWidth(float width) {
    style_.maxLineWidth = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    style_.dimensions = Size(width, height);
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    style_.textColor = color;
    markDirty();
}

void Label::enableOutline(const Color4B& color, int size) {
    style_.outlineColor = color;
    style_.outlineSize = static_cast<float>(size);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    markDirty();
}

int Label::getStringNumLines() const {
    return lines_;
}

void Label::draw(DrawContext& context, const Affine& world) {
    if (text_.empty()) return;
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    // While its scale changes the text is drawn from a nearby rendering; one
    // more frame is asked for, so that once it stops it is drawn sharp.
    const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    // The scale is the square root of the area factor, so rotation does not affect it, and scales
    // of 2 and 2 give 2. The first draw counts as still; later ones allow a relative change of
    // 0.0001, so going from 1 to 1.05 is not still.
    const bool still = drawnScale_ == 0 || std::fabs(scale - drawnScale_) <= 1e-4f * drawnScale_;
    if (!still) markDirty();
    drawnScale_ = scale;
    context.drawText(style_, text_, getContentSize(), world, Color4B(getDisplayedColor(), opacity),
                     still);
}

}  // namespace stage
