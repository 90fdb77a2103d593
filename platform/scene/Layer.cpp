/*
 * Builds container nodes that take the director's visible size when they are initialised, and a
 * variant that fills its box with a colour. The size is read once, so a layer does not follow a
 * later change of the visible area.
 */
#include "scene/Layer.h"

#include "scene/Director.h"
#include "scene/DrawContext.h"

namespace stage {

Layer* Layer::create() {
    return make<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return create(color, Director::getInstance()->getVisibleSize().width,
                  Director::getInstance()->getVisibleSize().height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, Size(width, height))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, const Size& size) {
    if (!Layer::init()) return false;
    setContentSize(size);
    setColor(Color3B(color.r, color.g, color.b));
    // The alpha is kept as node opacity, not in the colour, so setOpacity() and a parent's
    // cascading opacity act on the fill when it is drawn.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawContext& context, const Affine& world) {
    const Color3B c = getDisplayedColor();
    context.fillRect(getContentSize(), world, Color4B(c, getDisplayedOpacity()));
}

}  // namespace stage
