/*
 * Routes each touch from press to release. The target is searched once, at the press, and stored
 * by touch id; later moves and the end look up that entry instead of searching again, and ids
 * without an entry are ignored. A move can pass the touch on to the scroll container found above
 * the target, which then receives the rest. Entries hold weak pointers, so a widget destroyed
 * during a touch simply stops receiving it.
 */
#include "scene/TouchDispatcher.h"

#include <cmath>

#include "scene/Node.h"
#include "widgets/ScrollView.h"
#include "widgets/Widget.h"

namespace stage {
namespace {

// Searches in reverse drawing order: children drawn above the node first, then
// the node, then the children drawn below it.
Widget* search(Node* node, const Vec2& location) {
    if (!node->isVisible()) return nullptr;
    auto* widget = dynamic_cast<Widget*>(node);
    // A clipping widget hides whatever lies outside its bounds, so a point outside rules out its
    // whole subtree, not just the widget itself.
    if (widget && widget->isClippingEnabled()) {
        const Vec2 local = node->convertToNodeSpace(location);
        if (!Rect(Vec2(), node->getContentSize()).containsPoint(local)) return nullptr;
    }
    const auto& children = node->getChildren();
    std::size_t i = children.size();
    // Relies on children being sorted by ascending z order and stops at the first negative one.
    // With z orders -1, 0 and 2 the search tries 2, 0, the node itself, then -1.
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i)
        if (Widget* hit = search(children[i - 1], location)) return hit;
    if (widget && widget->isTouchEnabled() && widget->isEnabled() && widget->hitTest(location))
        return widget;
    for (; i > 0; --i)
        if (Widget* hit = search(children[i - 1], location)) return hit;
    return nullptr;
}

// The nearest enclosing scroll container that takes touches.
Widget* scrollerAbove(Widget* target) {
    for (Node* p = target->getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isScrollContainer() && w->isTouchEnabled() && w->isEnabled()) return w;
    }
    return nullptr;
}

bool movedFarEnough(const Widget* scroller, const Touch& touch) {
    const auto* view = dynamic_cast<const ScrollView*>(scroller);
    const Vec2 d = touch.location - touch.startLocation;
    const float threshold = ScrollView::kScrollThreshold;
    if (!view) return d.length() > threshold;
    // Only travel along the scrolling axis counts: a purely sideways drag over a vertical list has
    // d.y 0, so the widget under the finger keeps the touch.
    switch (view->getDirection()) {
        case ScrollDirection::VERTICAL:
            return std::fabs(d.y) > threshold;
        case ScrollDirection::HORIZONTAL:
            return std::fabs(d.x) > threshold;
        case ScrollDirection::BOTH:
            return d.length() > threshold;
        case ScrollDirection::NONE:
            return false;
    }
    return false;
}

}  // namespace

Widget* TouchDispatcher::findTarget(Node* root, const Vec2& location) {
    return root ? search(root, location) : nullptr;
}

void TouchDispatcher::began(Node* root, int id, const Vec2& location) {
    touches_.erase(id);
    Widget* target = findTarget(root, location);
    if (!target) return;
    Tracked t;
    t.touch.id = id;
    t.touch.startLocation = t.touch.previousLocation = t.touch.location = location;
    t.target = target;
    // A scroll container that is hit directly gets no scroller, since it handles the drag itself;
    // moved() then never hands it on.
    if (!target->isScrollContainer()) t.scroller = scrollerAbove(target);
    // The strong reference keeps the widget alive through its own callback, which may remove it
    // from the tree.
    const RefPtr<Widget> keep(target);
    // A widget that declines the press leaves no entry, so the later events of this id are
    // dropped.
    if (!target->onTouchBegan(t.touch)) return;
    touches_[id] = t;
}

void TouchDispatcher::moved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Tracked& t = it->second;
    t.touch.previousLocation = t.touch.location;
    t.touch.location = location;
    Widget* scroller = t.scroller.get();
    if (!t.handedOver && scroller && movedFarEnough(scroller, t.touch)) {
        // The drag belongs to the scroll container now: the widget under the
        // finger loses the touch, and no tap follows.
        t.handedOver = true;
        if (Widget* target = t.target.get()) {
            const RefPtr<Widget> keep(target);
            target->onTouchCancelled(t.touch);
        }
        // Later moves and the end now go to the container, and handedOver keeps this branch from
        // running twice.
        t.target = scroller;
        const RefPtr<Widget> keep(scroller);
        Touch handed = t.touch;
        // The container sees a press at the original start point, not where the threshold was
        // crossed.
        handed.location = handed.previousLocation = handed.startLocation;
        scroller->onTouchBegan(handed);
        // The first move covers the whole way from the start, so the content
        // keeps up with the finger.
        handed.location = t.touch.location;
        scroller->onTouchMoved(handed);
        return;
    }
    if (Widget* target = t.target.get()) {
        const RefPtr<Widget> keep(target);
        target->onTouchMoved(t.touch);
    }
}

void TouchDispatcher::ended(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Tracked t = it->second;
    // The entry is copied and erased before the callback, so a callback that clears the dispatcher
    // cannot invalidate anything used here.
    touches_.erase(it);
    t.touch.previousLocation = t.touch.location;
    t.touch.location = location;
    if (Widget* target = t.target.get()) {
        const RefPtr<Widget> keep(target);
        target->onTouchEnded(t.touch);
    }
}

void TouchDispatcher::cancelled(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Tracked t = it->second;
    touches_.erase(it);
    t.touch.location = location;
    if (Widget* target = t.target.get()) {
        const RefPtr<Widget> keep(target);
        target->onTouchCancelled(t.touch);
    }
}

void TouchDispatcher::wheel(Node* root, const Vec2& location, float dy) {
    // The innermost scroll container under the pointer that takes the turn.
    for (Widget* w = findTarget(root, location); w;) {
        if (w->isScrollContainer() && w->isTouchEnabled() && w->onMouseWheel(location, dy)) return;
        Node* p = w->getParent();
        w = nullptr;
        // Climbs past plain nodes to the next enclosing widget; the turn is dropped when none is
        // left.
        for (; p && !w; p = p->getParent()) w = dynamic_cast<Widget*>(p);
    }
}

}  // namespace stage
