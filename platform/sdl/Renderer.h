#pragma once

// Draws the scene graph with an SDL renderer, into a window or onto an
// off-screen surface: pictures and nine-slices as textured quads under any
// affine transform, text rendered at the scale it appears on screen and copied
// pixel for pixel, clipping, and bounded caches of picture and text textures.
// Private to the layer; main thread.

#include <SDL.h>

#include <cstddef>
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

// Textures made for one renderer, least recently drawn dropped first. Each
// kind is held to a number of entries and to a budget of pixel bytes, so a
// long session that visits every screen holds no more than a few screens'
// worth. What the frame being drawn uses is never dropped for the budget: a
// screen that needs more than the budget costs memory for a while rather
// than a decode on every frame.
class TextureCache {
  public:
    static constexpr std::size_t kMaxPictures = 192;
    static constexpr std::size_t kMaxTexts = 256;
    static constexpr std::size_t kPictureBytes = std::size_t{10} << 20;
    static constexpr std::size_t kTextBytes = std::size_t{4} << 20;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Starts a frame: from here on, what the last frame drew may be dropped.
    void beginFrame() { ++frame_; }
    SDL_Texture* picture(const std::string& file);
    // The text drawn at `scale` pixels per design unit, the font sized to match
    // (not rounded to whole pixels); the box is in design units. Null when the
    // text cannot be drawn; the entry lives until the cache next grows.
    const TextTexture* text(const TextStyle& style, const std::string& content, const Size& box,
                            float scale);
    std::size_t textCount() const { return texts_.entries.size(); }
    std::size_t pictureCount() const { return pictures_.entries.size(); }
    // The pixel bytes that the kept textures hold.
    std::size_t textBytes() const { return texts_.bytes; }
    std::size_t pictureBytes() const { return pictures_.bytes; }
    void clear();

  private:
    // A picture's entry uses only the texture of `made`.
    struct Entry {
        std::string key;
        TextTexture made;
        std::size_t bytes = 0;
        unsigned long frame = 0;  // the last frame that drew it
    };
    using List = std::list<Entry>;
    // One kind of texture, most recently drawn first.
    struct Kind {
        List entries;
        std::map<std::string, List::iterator> index;
        std::size_t bytes = 0;
        std::size_t maxEntries = 0;
        std::size_t maxBytes = 0;
    };
    const TextTexture* find(Kind& kind, const std::string& key);
    const TextTexture* put(Kind& kind, const std::string& key, const TextTexture& made);
    void dropLast(Kind& kind);

    SDL_Renderer* renderer_;
    unsigned long frame_ = 0;
    Kind pictures_{{}, {}, 0, kMaxPictures, kPictureBytes};
    Kind texts_{{}, {}, 0, kMaxTexts, kTextBytes};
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
