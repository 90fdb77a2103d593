/*
 * Opens a window, or an off-screen surface when there is no display, and draws the director's
 * scene into it through an SDL renderer. Both creation paths end with a renderer, a texture cache
 * bound to it and a first layout. The layout fixes the visible area in design units; scale and
 * letterbox offset are worked out from the current frame size on each call, so drawing and
 * pixel-to-world conversion agree. Context attributes count only if set before the window is
 * created.
 */
#include "scene/GLView.h"

#include <SDL_image.h>

#include <algorithm>

#include "scene/Director.h"
#include "sdl/Backend.h"
#include "sdl/ViewBackend.h"
#include "services/Log.h"

namespace stage {
namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

// The largest 9:16 window that fits the display, up to the design size.
SDL_Rect initialWindowSize() {
    // Limited by height: a usable 1920x1040 gives height 980 and width 551. Limited by width:
    // 500x1000 first gives 940 and 528, which is over 480, so the window becomes 480x853.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 720, 1280};
    // Leave room for the window's title bar and frame.
    int height = std::min(1280, usable.h - 60);
    int width = height * 9 / 16;
    if (width > usable.w - 20) {
        width = std::min(720, usable.w - 20);
        height = width * 16 / 9;
    }
    // These floors win over the fit and keep the size positive on a tiny display; create() sets
    // the same 180x320 as the window's minimum.
    width = std::max(width, 180);
    height = std::max(height, 320);
    return SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
}

}  // namespace

// The order matters: textures belong to the renderer, and a software renderer draws into `target`,
// so each goes before what it depends on. The checks let a half-built view be deleted.
GLView::Backend::~Backend() {
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
}

// Measured in renderer pixels, which on a high-DPI display can outnumber the window's own units;
// zero while there is no renderer.
Size GLView::Backend::drawableSize() const {
    int w = 0;
    int h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

GLView::GLView() : backend_(std::make_unique<Backend>()) {}

GLView::~GLView() = default;

GLView* GLView::create(const std::string& viewName) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        stage::log("no display: %s", SDL_GetError());
        return nullptr;
    }
    backend::startWithoutDisplay();
    const GLContextAttrs& attrs = contextAttrs();
    // SDL reads these attributes when it creates a window's GL context, so they have to be set
    // before the window and renderer exist.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    auto* view = new GLView();
    view->name_ = viewName;
    const SDL_Rect size = initialWindowSize();
    Backend& b = *view->backend_;
    b.window = SDL_CreateWindow(viewName.c_str(), size.x, size.y, size.w, size.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (b.window) {
        SDL_SetWindowMinimumSize(b.window, 180, 320);
        // Falls back to software rendering when no accelerated renderer can be had.
        b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_ACCELERATED);
        if (!b.renderer) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b.window || !b.renderer) {
        // The error is logged before the delete, because tearing down the window makes further SDL
        // calls that could replace it.
        stage::log("no window: %s", SDL_GetError());
        delete view;
        return nullptr;
    }
    b.textures = std::make_unique<backend::TextureCache>(b.renderer);
    view->layout();
    view->autorelease();
    return view;
}

GLView* GLView::createHeadless(const Size& framePixels) {
    backend::startWithoutDisplay();
    auto* view = new GLView();
    view->name_ = "headless";
    Backend& b = *view->backend_;
    b.target = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(framePixels.width),
                                              static_cast<int>(framePixels.height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (b.target) b.renderer = SDL_CreateSoftwareRenderer(b.target);
    if (!b.renderer) {
        stage::log("no off-screen renderer: %s", SDL_GetError());
        delete view;
        return nullptr;
    }
    b.textures = std::make_unique<backend::TextureCache>(b.renderer);
    // Design size equals frame size, so one design unit is one pixel until
    // setDesignResolutionSize() chooses otherwise.
    view->design_ = framePixels;
    view->layout();
    view->autorelease();
    return view;
}

Size GLView::getFrameSize() const {
    return backend_->drawableSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
    // Without clearing this flag layout() would return at once and keep the area of the former
    // design size.
    visibleFixed_ = false;
    layout();
}

void GLView::layout() {
    // The visible area is decided once from the frame's shape; later resizes
    // scale it as a whole (letterboxed), so screens never need laying out again.
    if (visibleFixed_) return;
    const Size frame = getFrameSize();
    visible_ = design_;
    // With a 720x1280 design on a 1080x2160 frame, FIXED_WIDTH shows 720x1440 and FIXED_HEIGHT
    // shows 640x1280. Other policies, or an empty frame, keep the design size.
    if (frame.width > 0 && frame.height > 0) {
        if (policy_ == ResolutionPolicy::FIXED_WIDTH)
            visible_ = Size(design_.width, design_.width * frame.height / frame.width);
        else if (policy_ == ResolutionPolicy::FIXED_HEIGHT)
            visible_ = Size(design_.height * frame.width / frame.height, design_.height);
    }
    visibleFixed_ = true;
}

float GLView::getPixelScale() const {
    const Size frame = getFrameSize();
    if (visible_.width <= 0 || visible_.height <= 0) return 1;
    // The smaller ratio makes the whole visible area fit. If a 720x1440 area meets a 1440x1440
    // frame, the scale is min(2, 1) = 1 and 360 pixels stay free on either side.
    return std::min(frame.width / visible_.width, frame.height / visible_.height);
}

// Takes off the letterbox offset, divides by the scale and flips y, since pixels count down from
// the top and world units up from the bottom. Pixels in the bars give positions outside the
// visible area.
Vec2 GLView::pixelToWorld(const Vec2& pixel) const {
    const Size frame = getFrameSize();
    const float s = getPixelScale();
    const Vec2 offset((frame.width - visible_.width * s) / 2,
                      (frame.height - visible_.height * s) / 2);
    return {(pixel.x - offset.x) / s, visible_.height - (pixel.y - offset.y) / s};
}

void GLView::frameResized() {
    Director::getInstance()->setNeedsRedraw();
}

void GLView::render() {
    Backend& b = *backend_;
    SDL_RenderSetClipRect(b.renderer, nullptr);
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
    const Size frame = getFrameSize();
    backend::ViewMapping mapping;
    mapping.scale = getPixelScale();
    // Must stay the same formula as in pixelToWorld(), or touches would land beside what is drawn.
    mapping.offset = Vec2((frame.width - visible_.width * mapping.scale) / 2,
                          (frame.height - visible_.height * mapping.scale) / 2);
    mapping.visibleHeight = visible_.height;
    // Comes before any drawing: when the cache is over its byte limit it spares the entries drawn
    // in the current frame.
    b.textures->beginFrame();
    backend::SdlDrawContext context(b.renderer, *b.textures, mapping);
    Director::getInstance()->drawScene(context);
    SDL_RenderSetClipRect(b.renderer, nullptr);
    SDL_RenderPresent(b.renderer);
}

bool GLView::saveScreenshot(const std::string& path) {
    Backend& b = *backend_;
    // The off-screen renderer draws straight into this surface, so it can be saved without reading
    // pixels back.
    if (b.target) return IMG_SavePNG(b.target, path.c_str()) == 0;
    const Size frame = getFrameSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(frame.width),
                                                       static_cast<int>(frame.height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // A failed read-back skips the save, and the surface is freed either way.
    const bool ok = SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         shot->pixels, shot->pitch) == 0 &&
                    IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace stage
