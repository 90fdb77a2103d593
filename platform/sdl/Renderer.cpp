#include "sdl/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "scene/Utf8.h"
#include "sdl/Backend.h"
#include "sdl/Resources.h"

namespace stage::backend {
namespace {

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// Text is rendered at steps of an eighth of the pixel scale, so a label that
// scales in an animation reuses a few textures instead of making one a frame.
float textScaleStep(float scale) {
    const float stepped = std::round(scale * 8) / 8;
    return std::clamp(stepped, 0.25f, 8.0f);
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

// Copies a rendered line onto the block, keeping what is already there below it.
void blend(SDL_Surface* line, SDL_Surface* block, int x, int y) {
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
    SDL_Rect where{x, y, line->w, line->h};
    SDL_BlitSurface(line, nullptr, block, &where);
}

// Renders a whole text block into one surface at `scale` pixels per design unit.
SDL_Surface* renderBlock(const TextStyle& style, const std::string& text, const Size& box,
                         float scale) {
    const TextLayout layout = layoutText(style, text);
    const int width = std::max(1, static_cast<int>(std::ceil(box.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(box.height * scale)));
    TTF_Font* f = font(style.fontFile, static_cast<int>(std::lround(style.fontSize * scale)));
    if (!f || layout.lines.empty()) return nullptr;
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    const float outline = style.outlineSize * scale;
    const auto lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    const float textHeight = lineHeight * static_cast<float>(layout.lines.size()) + 2 * outline;
    float top = 0;
    if (style.vAlignment == TextVAlignment::CENTER)
        top = (static_cast<float>(height) - textHeight) / 2;
    if (style.vAlignment == TextVAlignment::BOTTOM) top = static_cast<float>(height) - textHeight;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i].text;
        if (line.empty()) continue;
        TTF_SetFontOutline(f, 0);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.textColor));
        if (!glyphs) continue;
        const float lineWidth = static_cast<float>(glyphs->w) + 2 * outline;
        float x = 0;
        if (style.hAlignment == TextHAlignment::CENTER)
            x = (static_cast<float>(width) - lineWidth) / 2;
        if (style.hAlignment == TextHAlignment::RIGHT) x = static_cast<float>(width) - lineWidth;
        const float y = top + lineHeight * static_cast<float>(i);
        if (style.shadow) {
            SDL_Surface* shade =
                TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.shadowColor));
            if (shade) {
                blend(shade, block, static_cast<int>(x + outline + style.shadowOffset.x * scale),
                      static_cast<int>(y + outline - style.shadowOffset.y * scale));
                SDL_FreeSurface(shade);
            }
        }
        if (outline > 0) {
            TTF_SetFontOutline(f, std::max(1, static_cast<int>(std::lround(outline))));
            SDL_Surface* ring =
                TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(style.outlineColor));
            TTF_SetFontOutline(f, 0);
            if (ring) {
                blend(ring, block, static_cast<int>(x), static_cast<int>(y));
                SDL_FreeSurface(ring);
            }
        }
        blend(glyphs, block, static_cast<int>(x + outline), static_cast<int>(y + outline));
        SDL_FreeSurface(glyphs);
    }
    return block;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (List* list : {&pictures_, &texts_})
        for (Entry& e : *list) SDL_DestroyTexture(e.texture);
    pictures_.clear();
    texts_.clear();
    pictureIndex_.clear();
    textIndex_.clear();
}

SDL_Texture* TextureCache::find(List& list, std::map<std::string, List::iterator>& index,
                                const std::string& key) {
    const auto it = index.find(key);
    if (it == index.end()) return nullptr;
    list.splice(list.begin(), list, it->second);
    return it->second->texture;
}

void TextureCache::put(List& list, std::map<std::string, List::iterator>& index, std::size_t bound,
                       const std::string& key, SDL_Texture* texture) {
    list.push_front({key, texture});
    index[key] = list.begin();
    while (list.size() > bound) {
        SDL_DestroyTexture(list.back().texture);
        index.erase(list.back().key);
        list.pop_back();
    }
}

SDL_Texture* TextureCache::picture(const std::string& file) {
    if (SDL_Texture* t = find(pictures_, pictureIndex_, file)) return t;
    SDL_Surface* surface = imageSurface(file);
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) return nullptr;
    releaseImage(file);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    put(pictures_, pictureIndex_, kMaxPictures, file, t);
    return t;
}

SDL_Texture* TextureCache::text(const TextStyle& style, const std::string& content, const Size& box,
                                float scale) {
    const std::string key = textKey(style, content, box, scale);
    if (SDL_Texture* t = find(texts_, textIndex_, key)) return t;
    SDL_Surface* block = renderBlock(style, content, box, scale);
    if (!block) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    put(texts_, textIndex_, kMaxTexts, key, t);
    return t;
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
                              const Affine& world, Color4B tint) {
    if (style.bitmapFont) {
        drawBitmapText(style, text, size, world, tint);
        return;
    }
    // Render at the scale the text appears on screen, so it stays sharp.
    const float nodeScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    const float scale = textScaleStep(mapping_.scale * std::max(nodeScale, 0.25f));
    SDL_Texture* t = cache_.text(style, text, size, scale);
    if (!t) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const Size box(static_cast<float>(w) / scale, static_cast<float>(h) / scale);
    quad(t, Rect(Vec2(0, size.height - box.height), box),
         Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), world, tint,
         static_cast<float>(w), static_cast<float>(h));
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
