/*
 * Fills its rectangle with a colour once one is set, and clips its drawing to that rectangle while
 * clipping is on.
 */
#include "widgets/Layout.h"

#include "scene/DrawContext.h"

namespace stage {

Layout* Layout::create() {
    return make<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // A zero anchor makes the position place the layout's origin corner.
    setAnchorPoint(Vec2());
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    fill_ = color;
    fillOn_ = true;
    markDirty();
}

void Layout::draw(DrawContext& context, const Affine& world) {
    if (!fillOn_) return;
    const auto a = getDisplayedOpacity();
    if (a > 0) context.fillRect(getContentSize(), world, Color4B(fill_, a));
}

void Layout::visit(DrawContext& context, const Affine& parentWorld) {
    if (!isVisible()) return;
    if (!isClippingEnabled()) {
        Widget::visit(context, parentWorld);
        return;
    }
    const Affine world = parentWorld * getNodeToParentTransform();
    context.pushClip(world.applyToRect(Rect(Vec2(), getContentSize())));
    // Gets the parent's transform, as in the unclipped path; world serves the clip alone.
    Widget::visit(context, parentWorld);
    context.popClip();
}

}  // namespace stage
