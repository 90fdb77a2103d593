#pragma once

// What a view holds of SDL: the window and its renderer, or the off-screen
// surface and its software renderer, with the textures made for it.
// Private to the layer; main thread only.

#include <SDL.h>

#include <memory>

#include "scene/GLView.h"
#include "sdl/Renderer.h"

namespace stage {

struct GLView::Backend {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    std::unique_ptr<backend::TextureCache> textures;

    ~Backend();
    // Pixels of the drawable area.
    Size drawableSize() const;
};

}  // namespace stage
