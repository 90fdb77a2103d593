/*
 * Draws a picture over the node's content box, either in nine parts or stretched whole. Choosing a
 * picture reads its pixel size, which becomes the first content size and the base for the default
 * cap insets; resizing the node afterwards changes only the box that draw() fills.
 */
#include "scene/NineSliceSprite.h"

#include <cmath>

#include "scene/DrawContext.h"
#include "sdl/Backend.h"

namespace stage {

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    return create(file, Rect());
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    if (!sprite->initWithFile(file, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool NineSliceSprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!init()) return false;
    capInsets_ = capInsets;
    setTexture(file);
    return true;
}

void NineSliceSprite::setTexture(const std::string& file) {
    file_ = file;
    originalSize_ = file.empty() ? Size() : backend::imageSize(file);
    // A new picture resets the node to that picture's size, so a custom size has to be set after
    // this call.
    setContentSize(originalSize_);
    markDirty();
}

Rect NineSliceSprite::getCapInsets() const {
    // Insets without a positive width and height mean the default. A 100 x 50 picture gives w = 33
    // and h = 16, so the centre is 34 x 18 and takes the pixels lost to rounding down.
    if (capInsets_.size.width > 0 && capInsets_.size.height > 0) return capInsets_;
    // The middle third each way.
    const float w = std::floor(originalSize_.width / 3);
    const float h = std::floor(originalSize_.height / 3);
    return Rect(w, h, originalSize_.width - 2 * w, originalSize_.height - 2 * h);
}

void NineSliceSprite::setScale9Enabled(bool on) {
    scale9_ = on;
    markDirty();
}

void NineSliceSprite::draw(DrawContext& context, const Affine& world) {
    if (originalSize_.width <= 0) return;
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Color4B tint(getDisplayedColor(), opacity);
    if (scale9_)
        context.drawNineSlice(file_, getCapInsets(), getContentSize(), world, tint);
    else
        context.drawImage(file_, Rect(), getContentSize(), world, tint);
}

}  // namespace stage
