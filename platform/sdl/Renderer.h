#pragma once

// Draws the scene graph with an SDL renderer, into a window or onto an
// off-screen surface: pictures and nine-slices as textured quads under any
// affine transform, text rendered at the scale it appears on screen and copied
// pixel for pixel, clipping, and bounded caches of picture and text textures.
// Private to the layer; main thread.

#include <SDL.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "scene/DrawContext.h"
#include "scene/Label.h"

namespace stage::backend {

// A text block rendered at some pixel scale. Outline, shadow and the glyphs'
// overhang may reach past the label's box, so the texture covers the box and all
// ink; `originX`, `originY` is where the box's top-left lies in it (pixels).
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
};

// Textures made for one renderer, least recently used dropped first.
class TextureCache {
  public:
    static constexpr std::size_t kMaxPictures = 192;
    static constexpr std::size_t kMaxTexts = 256;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* picture(const std::string& file);
    // The text drawn at `scale` pixels per design unit, the font sized to match
    // (not rounded to whole pixels); the box is in design units. Null when the
    // text cannot be drawn; the entry lives until the cache next grows.
    const TextTexture* text(const TextStyle& style, const std::string& content, const Size& box,
                            float scale);
    std::size_t textCount() const { return texts_.size(); }
    void clear();

  private:
    // A picture's entry uses only the texture of `made`.
    struct Entry {
        std::string key;
        TextTexture made;
    };
    using List = std::list<Entry>;
    const TextTexture* find(List& list, std::map<std::string, List::iterator>& index,
                            const std::string& key);
    const TextTexture* put(List& list, std::map<std::string, List::iterator>& index,
                           std::size_t bound, const std::string& key, const TextTexture& made);

    SDL_Renderer* renderer_;
    List pictures_;
    std::map<std::string, List::iterator> pictureIndex_;
    List texts_;
    std::map<std::string, List::iterator> textIndex_;
};

// Maps design units to the renderer's pixels: y turns down, and the visible
// design area is scaled by `scale` and shifted by the letterbox offset.
struct ViewMapping {
    float scale = 1;
    Vec2 offset;
    float visibleHeight = 1280;

    Vec2 toPixels(Vec2 world) const {
        return {offset.x + world.x * scale, offset.y + (visibleHeight - world.y) * scale};
    }
};

class SdlDrawContext : public DrawContext {
  public:
    SdlDrawContext(SDL_Renderer* renderer, TextureCache& cache, const ViewMapping& mapping);

    void drawImage(const std::string& file, const Rect& source, const Size& size,
                   const Affine& world, Color4B tint) override;
    void drawNineSlice(const std::string& file, const Rect& capInsets, const Size& size,
                       const Affine& world, Color4B tint) override;
    void drawText(const TextStyle& style, const std::string& text, const Size& size,
                  const Affine& world, Color4B tint, bool still) override;
    void fillRect(const Size& size, const Affine& world, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

  private:
    // One textured quad: the node-space box `box` showing the texture's part `uv`
    // (in texture pixels, from its top-left).
    void quad(SDL_Texture* texture, const Rect& box, const Rect& uv, const Affine& world,
              Color4B tint, float textureWidth, float textureHeight);
    void drawBitmapText(const TextStyle& style, const std::string& text, const Size& size,
                        const Affine& world, Color4B tint);

    SDL_Renderer* renderer_;
    TextureCache& cache_;
    ViewMapping mapping_;
    std::vector<SDL_Rect> clips_;
};

}  // namespace stage::backend
