#include "sdl/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "scene/Utf8.h"
#include "sdl/Backend.h"
#include "sdl/Resources.h"

namespace stage::backend {
namespace {

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// Beyond this many pixels per design unit text is stretched, not rendered larger.
constexpr float kMaxTextScale = 8;

// Text that is scaling is rendered at steps of an eighth of the pixel scale.
float textScaleStep(float scale) {
    const float stepped = std::round(scale * 8) / 8;
    return std::clamp(stepped, 0.25f, kMaxTextScale);
}

std::string textKey(const TextStyle& s, const std::string& text, const Size& box, float scale) {
    std::ostringstream key;
    key << s.fontFile << '|' << s.fontSize << '|' << static_cast<int>(s.hAlignment) << '|'
        << static_cast<int>(s.vAlignment) << '|' << s.maxLineWidth << '|' << s.dimensions.width
        << 'x' << s.dimensions.height << '|' << box.width << 'x' << box.height << '|'
        << int(s.textColor.r) << ',' << int(s.textColor.g) << ',' << int(s.textColor.b) << ','
        << int(s.textColor.a) << '|' << s.outlineSize << ',' << int(s.outlineColor.r) << ','
        << int(s.outlineColor.g) << ',' << int(s.outlineColor.b) << ',' << int(s.outlineColor.a)
        << '|' << s.shadow << ',' << s.shadowOffset.x << ',' << s.shadowOffset.y << ','
        << int(s.shadowColor.a) << '|' << scale << '|' << text;
    return key.str();
}

// Lays `piece` over `block` at (x, y). Both keep colour and coverage apart
// (straight alpha); a plain blend onto the transparent block would darken the
// colour of every partly covered pixel and turn the glyphs' edges grey.
void over(SDL_Surface* piece, SDL_Surface* block, int x, int y) {
    SDL_Surface* src = piece->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? piece
                           : SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    for (int row = std::max(0, -y); row < src->h && row + y < block->h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(src->pixels) + row * src->pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(block->pixels) +
                                                    (row + y) * block->pitch);
        for (int col = std::max(0, -x); col < src->w && col + x < block->w; ++col) {
            const std::uint32_t s = from[col];
            const std::uint32_t sa = s >> 24;
            if (sa == 0) continue;
            const std::uint32_t d = to[col + x];
            const std::uint32_t da = d >> 24;
            // What shows of the block under the piece, and the coverage of
            // both together, each in 1/65025 steps.
            const std::uint32_t keep = da * (255 - sa);
            const std::uint32_t outA = sa * 255 + keep;
            std::uint32_t out = ((outA + 127) / 255) << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t sc = (s >> shift) & 0xFF;
                const std::uint32_t dc = (d >> shift) & 0xFF;
                const std::uint32_t c = (sc * sa * 255 + dc * keep + outA / 2) / outA;
                out |= std::min<std::uint32_t>(c, 255) << shift;
            }
            to[col + x] = out;
        }
    }
    if (src != piece) SDL_FreeSurface(src);
}

// A rendered piece of a text block (a line's glyphs, outline or shadow) and
// where it goes, in pixels from the box's top-left.
struct Piece {
    SDL_Surface* surface = nullptr;
    int x = 0;
    int y = 0;
};

// A whole text block rendered at `scale` pixels per design unit, with the font
// sized to that scale. Lines stand where the layout (in design units) puts them,
// each at whole pixels; the surface is widened to whatever the rendered ink
// covers, so the last glyph, an outline or a shadow is never cut off.
struct Block {
    SDL_Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
};

Block renderBlock(const TextStyle& style, const std::string& text, const Size& box, float scale) {
    const TextLayout layout = layoutText(style, text);
    if (layout.lines.empty()) return {};
    TTF_Font* f = fontAt(style.fontFile, style.fontSize * scale);
    if (!f) return {};
    const float boxWidth = box.width * scale;
    const float textHeight =
        layout.lineHeight * static_cast<float>(layout.lines.size()) + 2 * style.outlineSize;
    float top = 0;
    if (style.vAlignment == TextVAlignment::CENTER) top = (box.height - textHeight) / 2;
    if (style.vAlignment == TextVAlignment::BOTTOM) top = box.height - textHeight;
    const int ring = style.outlineSize > 0
                         ? std::max(1, static_cast<int>(std::lround(style.outlineSize * scale)))
                         : 0;
    const auto shadowX = static_cast<int>(std::lround(style.shadowOffset.x * scale));
    const auto shadowY = static_cast<int>(std::lround(-style.shadowOffset.y * scale));

    std::vector<Piece> pieces;  // in drawing order: shadow, outline, glyphs
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i].text;
        if (line.empty()) continue;
        TTF_SetFontOutline(f, 0);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.textColor));
        if (!glyphs) continue;
        const auto lineWidth = static_cast<float>(glyphs->w + 2 * ring);
        float x = 0;
        if (style.hAlignment == TextHAlignment::CENTER) x = (boxWidth - lineWidth) / 2;
        if (style.hAlignment == TextHAlignment::RIGHT) x = boxWidth - lineWidth;
        const auto left = static_cast<int>(std::lround(x));
        const auto y = static_cast<int>(
            std::lround((top + layout.lineHeight * static_cast<float>(i)) * scale));
        if (style.shadow) {
            SDL_Surface* shade =
                TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.shadowColor));
            if (shade) pieces.push_back({shade, left + ring + shadowX, y + ring + shadowY});
        }
        if (ring > 0) {
            TTF_SetFontOutline(f, ring);
            SDL_Surface* outline =
                TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.outlineColor));
            TTF_SetFontOutline(f, 0);
            if (outline) pieces.push_back({outline, left, y});
        }
        pieces.push_back({glyphs, left + ring, y + ring});
    }

    // The block covers the box and every piece.
    int minX = 0;
    int minY = 0;
    int maxX = static_cast<int>(std::ceil(boxWidth));
    int maxY = static_cast<int>(std::ceil(box.height * scale));
    for (const Piece& p : pieces) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + p.surface->w);
        maxY = std::max(maxY, p.y + p.surface->h);
    }
    Block block;
    block.surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, maxX - minX), std::max(1, maxY - minY), 32, SDL_PIXELFORMAT_ARGB8888);
    block.originX = -minX;
    block.originY = -minY;
    if (block.surface) SDL_FillRect(block.surface, nullptr, 0);
    for (const Piece& p : pieces) {
        if (block.surface) over(p.surface, block.surface, p.x - minX, p.y - minY);
        SDL_FreeSurface(p.surface);
    }
    return block;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (Kind* kind : {&pictures_, &texts_}) {
        for (Entry& e : kind->entries) SDL_DestroyTexture(e.made.texture);
        kind->entries.clear();
        kind->index.clear();
        kind->bytes = 0;
    }
}

const TextTexture* TextureCache::find(Kind& kind, const std::string& key) {
    const auto it = kind.index.find(key);
    if (it == kind.index.end()) return nullptr;
    kind.entries.splice(kind.entries.begin(), kind.entries, it->second);
    it->second->frame = frame_;
    return &it->second->made;
}

void TextureCache::dropLast(Kind& kind) {
    Entry& last = kind.entries.back();
    SDL_DestroyTexture(last.made.texture);
    kind.bytes -= last.bytes;
    kind.index.erase(last.key);
    kind.entries.pop_back();
}

const TextTexture* TextureCache::put(Kind& kind, const std::string& key, const TextTexture& made) {
    const std::size_t bytes =
        static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    kind.entries.push_front({key, made, bytes, frame_});
    kind.index[key] = kind.entries.begin();
    kind.bytes += bytes;
    while (kind.entries.size() > kind.maxEntries) dropLast(kind);
    // The list runs from the most recently drawn, so once the last entry is
    // one this frame drew, so are all the others.
    while (kind.bytes > kind.maxBytes && kind.entries.back().frame != frame_) dropLast(kind);
    return &kind.entries.front().made;
}

SDL_Texture* TextureCache::picture(const std::string& file) {
    if (const TextTexture* t = find(pictures_, file)) return t->texture;
    SDL_Surface* surface = imageSurface(file);
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    TextTexture made;
    made.texture = t;
    made.width = surface->w;
    made.height = surface->h;
    // The texture holds the pixels now; the decoded copy goes, and with it
    // `surface`.
    releaseImage(file);
    return put(pictures_, file, made)->texture;
}

const TextTexture* TextureCache::text(const TextStyle& style, const std::string& content,
                                      const Size& box, float scale) {
    const std::string key = textKey(style, content, box, scale);
    if (const TextTexture* t = find(texts_, key)) return t;
    const Block block = renderBlock(style, content, box, scale);
    if (!block.surface) return nullptr;
    TextTexture made;
    made.texture = SDL_CreateTextureFromSurface(renderer_, block.surface);
    made.width = block.surface->w;
    made.height = block.surface->h;
    made.originX = block.originX;
    made.originY = block.originY;
    SDL_FreeSurface(block.surface);
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    return put(texts_, key, made);
}

SdlDrawContext::SdlDrawContext(SDL_Renderer* renderer, TextureCache& cache,
                               const ViewMapping& mapping)
    : renderer_(renderer), cache_(cache), mapping_(mapping) {}

void SdlDrawContext::quad(SDL_Texture* texture, const Rect& box, const Rect& uv,
                          const Affine& world, Color4B tint, float textureWidth,
                          float textureHeight) {
    if (box.size.width <= 0 || box.size.height <= 0) return;
    const Vec2 corners[4] = {{box.getMinX(), box.getMaxY()},
                             {box.getMaxX(), box.getMaxY()},
                             {box.getMaxX(), box.getMinY()},
                             {box.getMinX(), box.getMinY()}};
    const float u0 = textureWidth > 0 ? uv.getMinX() / textureWidth : 0;
    const float u1 = textureWidth > 0 ? uv.getMaxX() / textureWidth : 1;
    const float v0 = textureHeight > 0 ? uv.getMinY() / textureHeight : 0;
    const float v1 = textureHeight > 0 ? uv.getMaxY() / textureHeight : 1;
    const SDL_FPoint tex[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // Corners land on whole pixels, so quads that share an edge leave no
        // seam between them (the parts of a nine-slice, rows of a list).
        const Vec2 p = mapping_.toPixels(world.apply(corners[i]));
        v[i].position = SDL_FPoint{std::round(p.x), std::round(p.y)};
        v[i].color = sdlColor(tint);
        v[i].tex_coord = tex[i];
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void SdlDrawContext::drawImage(const std::string& file, const Rect& source, const Size& size,
                               const Affine& world, Color4B tint) {
    SDL_Texture* t = cache_.picture(file);
    if (!t) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const Rect uv = (source.size.width > 0 && source.size.height > 0)
                        ? source
                        : Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    quad(t, Rect(Vec2(), size), uv, world, tint, static_cast<float>(w), static_cast<float>(h));
}

void SdlDrawContext::drawNineSlice(const std::string& file, const Rect& capInsets, const Size& size,
                                   const Affine& world, Color4B tint) {
    SDL_Texture* t = cache_.picture(file);
    if (!t) return;
    int iw = 0;
    int ih = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &iw, &ih);
    const auto w = static_cast<float>(iw);
    const auto h = static_cast<float>(ih);
    Rect centre = capInsets;
    if (centre.size.width <= 0 || centre.size.height <= 0)
        centre = Rect(w / 3, h / 3, w / 3, h / 3);
    // Picture columns and rows (picture pixels, rows from the top).
    const float px[4] = {0, centre.getMinX(), centre.getMaxX(), w};
    const float py[4] = {0, centre.getMinY(), centre.getMaxY(), h};
    // Caps keep their size unless the box is too small for them, then they shrink alike.
    float left = px[1];
    float right = w - px[2];
    float top = py[1];
    float bottom = h - py[2];
    if (left + right > size.width && left + right > 0) {
        const float k = size.width / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        const float k = size.height / (top + bottom);
        top *= k, bottom *= k;
    }
    // Node columns and rows (design units, rows from the bottom).
    const float nx[4] = {0, left, size.width - right, size.width};
    const float ny[4] = {size.height, size.height - top, bottom, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect box(nx[col], ny[row + 1], nx[col + 1] - nx[col], ny[row] - ny[row + 1]);
            const Rect uv(px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]);
            quad(t, box, uv, world, tint, w, h);
        }
    }
}

void SdlDrawContext::drawText(const TextStyle& style, const std::string& text, const Size& size,
                              const Affine& world, Color4B tint, bool still) {
    if (style.bitmapFont) {
        drawBitmapText(style, text, size, world, tint);
        return;
    }
    const float nodeScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    const float onScreen = mapping_.scale * nodeScale;
    // Text that keeps its size on screen and is neither turned, mirrored nor
    // squeezed is rendered at exactly that scale and copied pixel for pixel
    // onto whole pixels, so it is as sharp as the font allows at any window size.
    const bool upright = world.b == 0 && world.c == 0 && world.a > 0 &&
                         std::fabs(world.a - world.d) <= 1e-4f * world.a;
    if (still && upright && onScreen <= kMaxTextScale) {
        const float scale = std::round(onScreen * 4096) / 4096;
        const TextTexture* t = cache_.text(style, text, size, scale);
        if (!t) return;
        const Vec2 topLeft = mapping_.toPixels(world.apply(Vec2(0, size.height)));
        const SDL_Rect where{static_cast<int>(std::lround(topLeft.x)) - t->originX,
                             static_cast<int>(std::lround(topLeft.y)) - t->originY, t->width,
                             t->height};
        SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t->texture, tint.a);
        SDL_RenderCopy(renderer_, t->texture, nullptr, &where);
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t->texture, 255);
        return;
    }
    // Text that is scaling (or turned) is stretched from a rendering at a
    // nearby step, so an animation reuses a few textures instead of making one
    // a frame.
    const float scale = textScaleStep(onScreen);
    const TextTexture* t = cache_.text(style, text, size, scale);
    if (!t) return;
    const auto w = static_cast<float>(t->width);
    const auto h = static_cast<float>(t->height);
    const Rect box(-static_cast<float>(t->originX) / scale,
                   size.height + (static_cast<float>(t->originY) - h) / scale, w / scale,
                   h / scale);
    quad(t->texture, box, Rect(0, 0, w, h), world, tint, w, h);
}

void SdlDrawContext::drawBitmapText(const TextStyle& style, const std::string& text,
                                    const Size& size, const Affine& world, Color4B tint) {
    const BitmapFont* f = bitmapFont(style.fontFile);
    if (!f) return;
    const TextLayout layout = layoutText(style, text);
    const Color4B colour(static_cast<std::uint8_t>(tint.r * style.textColor.r / 255),
                         static_cast<std::uint8_t>(tint.g * style.textColor.g / 255),
                         static_cast<std::uint8_t>(tint.b * style.textColor.b / 255), tint.a);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = 0;
        if (style.hAlignment == TextHAlignment::CENTER) x = (size.width - line.width) / 2;
        if (style.hAlignment == TextHAlignment::RIGHT) x = size.width - line.width;
        const float lineTop = size.height - f->lineHeight * static_cast<float>(i);
        for (char32_t c : utf8::decode(line.text)) {
            const auto it = f->glyphs.find(c);
            if (it == f->glyphs.end()) continue;
            const BitmapGlyph& g = it->second;
            if (g.page >= 0 && static_cast<std::size_t>(g.page) < f->pages.size()) {
                const Rect box(x + g.offset.x, lineTop - g.offset.y - g.source.size.height,
                               g.source.size.width, g.source.size.height);
                SDL_Texture* page = cache_.picture(f->pages[static_cast<std::size_t>(g.page)]);
                int w = 0;
                int h = 0;
                if (page) SDL_QueryTexture(page, nullptr, nullptr, &w, &h);
                if (page)
                    quad(page, box, g.source, world, colour, static_cast<float>(w),
                         static_cast<float>(h));
            }
            x += g.advance;
        }
    }
}

void SdlDrawContext::fillRect(const Size& size, const Affine& world, Color4B color) {
    quad(nullptr, Rect(Vec2(), size), Rect(0, 0, 1, 1), world, color, 1, 1);
}

void SdlDrawContext::pushClip(const Rect& worldRect) {
    const Vec2 a = mapping_.toPixels(Vec2(worldRect.getMinX(), worldRect.getMaxY()));
    const Vec2 b = mapping_.toPixels(Vec2(worldRect.getMaxX(), worldRect.getMinY()));
    SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
               static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &clips_.back(), &both)) both = SDL_Rect{r.x, r.y, 0, 0};
        r = both;
    }
    // An empty clip rectangle would turn clipping off; keep one pixel outside the frame.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
    clips_.push_back(r);
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlDrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace stage::backend
