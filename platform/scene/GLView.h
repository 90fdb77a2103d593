#pragma once

// The view: the window (or the off-screen headless screen) that the director
// draws into, with its context attributes and the design resolution. The
// window opens at 9:16, as large as fits the display up to 720 x 1280, and can
// be resized: the shown design area keeps its shape and is letterboxed.
// Main thread only.

#include <memory>
#include <string>

#include "scene/Ref.h"
#include "scene/Types.h"

namespace stage {

class DrawContext;

// Bits per channel of the drawing surface that the application asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// How the design resolution fits the frame. FIXED_WIDTH shows the whole design
// width and lets the visible height follow the frame's shape.
enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class GLView : public Ref {
  public:
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Opens a window with this title; null (and one log line) without a display.
    static GLView* create(const std::string& viewName);
    // An off-screen view of this many pixels for tests and tools.
    static GLView* createHeadless(const Size& framePixels);
    ~GLView() override;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The drawable size in pixels.
    Size getFrameSize() const;
    // The design area shown (for FIXED_WIDTH: the design width by the height
    // that the frame's shape gives when the view was first laid out).
    Size getVisibleSize() const { return visible_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design unit at the present frame size.
    float getPixelScale() const;

    // Screen pixels to world (design) coordinates and back.
    Vec2 pixelToWorld(const Vec2& pixel) const;

    // Draws the director's scene into the frame and shows it.
    void render();
    // Writes the present frame as a PNG file; false on failure.
    bool saveScreenshot(const std::string& path);
    // The frame size changed (the window was resized).
    void frameResized();

    struct Backend;
    Backend& backend() const { return *backend_; }

  private:
    GLView();
    void layout();

    std::unique_ptr<Backend> backend_;
    std::string name_;
    Size design_{720, 1280};
    Size visible_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    bool visibleFixed_ = false;
};

}  // namespace stage
