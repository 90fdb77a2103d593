/*
 * Keeps one selected flag and draws a background, with a mark over it while the flag is set. A tap
 * that ends inside flips the flag through setSelected() and then calls the listener. draw() works
 * out the pictures from the flag, the press and the enabled state each time.
 */
#include "widgets/CheckBox.h"

#include "scene/DrawContext.h"
#include "sdl/Backend.h"

namespace stage {

CheckBox* CheckBox::create(const std::string& background, const std::string& mark) {
    return create(background, "", mark, "", "");
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& mark, const std::string& backgroundDisabled,
                           const std::string& markDisabled) {
    auto* box = make<CheckBox>();
    box->background_ = background;
    box->backgroundSelected_ = backgroundSelected;
    box->mark_ = mark;
    box->backgroundDisabled_ = backgroundDisabled;
    box->markDisabled_ = markDisabled;
    // The background alone decides the size; without one the box is zero by zero.
    box->setContentSize(background.empty() ? Size() : backend::imageSize(background));
    if (!mark.empty()) backend::imageSize(mark);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    markDirty();
}

void CheckBox::addEventListener(EventCallback callback) {
    callback_ = std::move(callback);
}

void CheckBox::onTouchEnded(const Touch& touch) {
    // Read before the base class handles the end of the touch, so the answer does not depend on
    // what that does to the highlight.
    const bool inside = isHighlighted() && hitTest(touch.location);
    Widget::onTouchEnded(touch);
    if (!inside) return;
    setSelected(!selected_);
    // Calls a copy, so a listener that replaces itself through addEventListener() does not destroy
    // the function being run.
    const EventCallback callback = callback_;
    if (callback)
        callback(this, selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

void CheckBox::draw(DrawContext& context, const Affine& world) {
    const Color4B tint = drawTint();
    if (tint.a == 0) return;
    const Size size = getContentSize();
    std::string back = background_;
    if (!isEnabled() && !backgroundDisabled_.empty()) back = backgroundDisabled_;
    // A press already shows the selected background before the flip. A disabled box skips this
    // even when selected.
    if ((isHighlighted() || selected_) && !backgroundSelected_.empty() && isEnabled())
        back = backgroundSelected_;
    if (!back.empty()) context.drawImage(back, Rect(), size, world, tint);
    if (!selected_) return;
    const std::string& mark = (!isEnabled() && !markDisabled_.empty()) ? markDisabled_ : mark_;
    if (mark.empty()) return;
    // The mark keeps its own size, centred on the box.
    const Size markSize = backend::imageSize(mark);
    // A 24-wide mark on a 40-wide box starts at 8; a 50-wide one starts at -5 and overhangs both
    // sides.
    const Affine centred =
        world *
        Affine{1, 0, 0, 1, (size.width - markSize.width) / 2, (size.height - markSize.height) / 2};
    context.drawImage(mark, Rect(), markSize, centred, tint);
}

}  // namespace stage
