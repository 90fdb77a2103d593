#pragma once

// The back end's caches of decoded pictures, open fonts and bitmap-font
// descriptions, each with a bound. Private to the layer; main thread only.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "scene/Types.h"

namespace stage::backend {

// A bitmap font read from a text .fnt description.
struct BitmapGlyph {
    Rect source;  // in the page picture's pixels, from its top-left
    Vec2 offset;  // from the pen position to the glyph's top-left, y down
    float advance = 0;
    int page = 0;
};

struct BitmapFont {
    float lineHeight = 0;
    float base = 0;
    std::vector<std::string> pages;  // packaged names of the page pictures
    std::map<char32_t, BitmapGlyph> glyphs;
};

// How many pictures and fonts are kept decoded at most.
constexpr std::size_t kMaxCachedImages = 192;
constexpr std::size_t kMaxCachedFonts = 24;

// The decoded picture (owned by the cache), or null when missing.
SDL_Surface* imageSurface(const std::string& file);
// Frees the decoded picture once a texture holds its pixels, so that each
// picture drawn is kept once, not twice; its size stays known. A later
// imageSurface() decodes it again.
void releaseImage(const std::string& file);
// The font at a pixel size (owned by the cache), or null when missing.
TTF_Font* font(const std::string& file, int pixels);
// The font at a pixel size that need not be whole (to 1/72 pixel, at least one
// pixel), for text drawn at the screen's scale; owned by the cache.
TTF_Font* fontAt(const std::string& file, float pixels);
// The bitmap font (owned by the cache), or null when missing or unreadable.
const BitmapFont* bitmapFont(const std::string& fntFile);

std::size_t cachedImageCount();
std::size_t cachedFontCount();
// Drops everything cached (tests and shutdown).
void dropCaches();

}  // namespace stage::backend
