/*
 * Shows an image file, or a rectangle of it, as a node whose content size follows the part shown.
 * Setting the texture or the rectangle only records what to show and marks the screen dirty; draw
 * later passes it on with the displayed colour and opacity.
 */
#include "scene/Sprite.h"

#include "scene/DrawContext.h"
#include "sdl/Backend.h"

namespace stage {

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(file, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() {
    return make<Sprite>();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// An image of no width isn't a failure: the sprite is still made, and draw skips it.
bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (!init()) return false;
    setTexture(file);
    // Must follow setTexture, which resets the rectangle to the whole image.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    const Size size = file.empty() ? Size() : backend::imageSize(file);
    loaded_ = size.width > 0;
    rect_ = Rect(Vec2(), size);
    setContentSize(size);
    markDirty();
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    markDirty();
}

void Sprite::draw(DrawContext& context, const Affine& world) {
    if (!loaded_) return;
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    Affine m = world;
    const Size size = getContentSize();
    // Mirroring alone would put the image at negative x, so it is shifted back by the width: with
    // width 40, x 10 lands on 30.
    if (flippedX_) m = m * Affine{-1, 0, 0, 1, size.width, 0};
    if (flippedY_) m = m * Affine{1, 0, 0, -1, 0, size.height};
    context.drawImage(file_, rect_, size, m, Color4B(getDisplayedColor(), opacity));
}

}  // namespace stage
