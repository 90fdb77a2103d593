/*
 * Breaks a text into lines and works out the box they fill, measuring with a bitmap font or an
 * SDL_ttf font. layoutText sets up one Measure, splits the decoded text at newlines and passes
 * each paragraph to wrapParagraph, which appends its lines to the layout. Wrapping works on code
 * points, so a cut cannot fall inside a UTF-8 sequence. Without a font the layout is returned as
 * constructed, with no lines.
 */
#include <algorithm>
#include <cmath>

#include "scene/Utf8.h"
#include "sdl/Backend.h"
#include "sdl/Resources.h"

namespace stage::backend {
namespace {

// Measures a text in one line, in design units.
class Measure {
  public:
    explicit Measure(const TextStyle& style) {
        if (style.bitmapFont)
            bitmap_ = bitmapFont(style.fontFile);
        else
            font_ = font(style.fontFile, static_cast<int>(std::lround(style.fontSize)));
    }
    bool valid() const { return bitmap_ || font_; }
    float lineHeight() const {
        if (bitmap_) return bitmap_->lineHeight;
        return font_ ? static_cast<float>(TTF_FontLineSkip(font_)) : 0;
    }
    float ascent() const {
        if (bitmap_) return bitmap_->base;
        return font_ ? static_cast<float>(TTF_FontAscent(font_)) : 0;
    }
    float width(const std::string& text) const {
        if (text.empty()) return 0;
        if (bitmap_) {
            float w = 0;
            for (char32_t c : utf8::decode(text)) {
                const auto it = bitmap_->glyphs.find(c);
                // A character the font has no glyph for adds no width.
                if (it != bitmap_->glyphs.end()) w += it->second.advance;
            }
            return w;
        }
        int w = 0;
        int h = 0;
        if (!font_ || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }

  private:
    // Borrowed from the caches in Resources, which may close a font when others push it out, so a
    // Measure is kept for one layout only.
    const BitmapFont* bitmap_ = nullptr;
    TTF_Font* font_ = nullptr;
};

// Greedy wrapping at blanks; a word longer than the line breaks between characters.
void wrapParagraph(const Measure& m, const std::u32string& paragraph, float limit,
                   std::vector<TextLine>& out) {
    // No limit means no wrapping: the paragraph stays one line, trailing blanks included.
    if (limit <= 0) {
        const std::string text = utf8::encode(paragraph);
        out.push_back({text, m.width(text)});
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = i;
        while (end < paragraph.size() && paragraph[end] != U' ') ++end;
        while (end < paragraph.size() && paragraph[end] == U' ') ++end;
        // A word carries the blanks after it, but fitting is judged without them, so blanks at a
        // line's end never push the word to the next line.
        const std::u32string word = paragraph.substr(i, end - i);
        std::u32string trial = line + word;
        std::u32string trimmed = trial;
        while (!trimmed.empty() && trimmed.back() == U' ') trimmed.pop_back();
        if (m.width(utf8::encode(trimmed)) <= limit || line.empty()) {
            if (line.empty() && m.width(utf8::encode(trimmed)) > limit) {
                // One word wider than the line: cut it into pieces that fit.
                std::u32string piece;
                for (char32_t c : word) {
                    // A piece takes its first character even if that alone is too wide; otherwise
                    // the cut would never advance.
                    if (!piece.empty() && m.width(utf8::encode(piece + c)) > limit) {
                        out.push_back({utf8::encode(piece), m.width(utf8::encode(piece))});
                        piece.clear();
                    }
                    piece += c;
                }
                line = piece;
            } else {
                line = trial;
            }
            // Reached only when the word was taken. Otherwise the line is closed below and the
            // same word is tried again on an empty line.
            i = end;
            continue;
        }
        while (!line.empty() && line.back() == U' ') line.pop_back();
        out.push_back({utf8::encode(line), m.width(utf8::encode(line))});
        line.clear();
    }
    while (!line.empty() && line.back() == U' ') line.pop_back();
    // Runs for an empty paragraph too, so a blank line in the text keeps its height: "a\n\nb"
    // gives three lines.
    out.push_back({utf8::encode(line), m.width(utf8::encode(line))});
}

}  // namespace

TextLayout layoutText(const TextStyle& style, const std::string& text) {
    TextLayout layout;
    const Measure m(style);
    if (!m.valid()) return layout;
    layout.lineHeight = m.lineHeight();
    layout.ascent = m.ascent();
    const float outline = style.outlineSize;
    float limit = style.dimensions.width > 0 ? style.dimensions.width : style.maxLineWidth;
    // The outline takes room on both sides: width 100 with outline 3 leaves 94. The floor of 1
    // matters because zero or less would turn wrapping off.
    if (limit > 0) limit = std::max(1.0f, limit - 2 * outline);
    const std::u32string all = utf8::decode(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(U'\n', start);
        wrapParagraph(m, all.substr(start, end == std::u32string::npos ? end : end - start), limit,
                      layout.lines);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    float widest = 0;
    for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
    layout.size =
        Size(std::ceil(widest + 2 * outline),
             std::ceil(layout.lineHeight * static_cast<float>(layout.lines.size()) + 2 * outline));
    // Empty text still laid out one empty line; only the width changes here, dropping the
    // outline's share to 0.
    if (text.empty()) layout.size = Size(0, std::ceil(layout.lineHeight + 2 * outline));
    return layout;
}

}  // namespace stage::backend
