/*
 * Keeps the scene tree: who owns whom, where each node lies, how colour and opacity pass down, and
 * when a node is running. A parent holds one reference to each child and draws its children in
 * z-order around itself. Entering and leaving the running tree goes from parent to children and
 * resumes or pauses the timers and actions that the shared scheduler holds for each node. Setters
 * that affect the picture mark the director dirty, since an unmarked change may not be drawn.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actions/Action.h"
#include "scene/Director.h"
#include "scene/DrawContext.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "services/Log.h"

namespace stage {
namespace {

// Arrival numbers grow across all parents and are never reused, so among siblings of equal z-order
// the one added later sorts later and draws on top.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // The scheduler was given this node's bare address, so its timers and actions must go before
    // the memory does. Children may outlive the node if someone else holds them, hence the cleared
    // parent pointer before the release.
    Scheduler& clock = scheduler();
    clock.removeAllActionsFromTarget(this);
    clock.unscheduleAllForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return make<Node>();
}

bool Node::init() {
    return true;
}

void Node::markDirty() {
    Director::getInstance()->setNeedsRedraw();
}

// Keeps the z-order and tag the child already has. Null is passed on and ignored by the overload
// that does the work.
void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    // A node has at most one parent; to move it, remove it from the old one first.
    if (child->parent_) {
        stage::log("addChild: the node already has a parent; not added again");
        return;
    }
    // This reference belongs to the parent and is given back by detachChild() or the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    // A child that joins a running parent has missed the parent's own enter callbacks, so it gets
    // both here, one after the other.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    child->updateColor();
    markDirty();
}

// Sorting is put off until the list is read, so adding many children costs one sort. Children with
// z-orders 0, 0 and -1, added in that order, come out as third, first, second.
void Node::sortChildren() const {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // The exit callbacks run while parent_ is still set, so they can reach the parent, although
    // its list no longer holds the child.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay with the node, paused by onExit(), and go on when
    // it enters a running tree again. The caller must hold a reference for that, or the node is
    // freed and its destructor drops them.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    markDirty();
    // The parent's count goes to the end of the frame, so a callback of the
    // removed node (or of one inside it) can finish safely.
    child->autorelease();
}

// A node that is not a direct child, or null, is not found and nothing happens.
void Node::removeChild(Node* child, bool cleanup) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Climbs to the topmost ancestor; the result is null when that is not a Scene, as in a subtree not
// yet added to one.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // A const query hands out the scene the node belongs to, which may be the node itself.
    return dynamic_cast<Scene*>(
        const_cast<Node*>(node));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // Only the parent's list goes stale; it is sorted again at its next getChildren().
    if (parent_) parent_->childrenSorted_ = false;
    markDirty();
}

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == scaleX_ && scaleY == scaleY_) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markDirty();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    markDirty();
}

// Maps the node's own coordinates, with the origin at the bottom-left of its content box, to its
// parent's.
Affine Node::getNodeToParentTransform() const {
    // Place the anchor point of the content at the position, scaled, then rotated
    // clockwise about it.
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const Vec2 anchorPoint(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    // The offset is chosen so that the anchor lands on the position. With content 100 x 50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), tx = 200 - 2 * 50 = 100 and ty =
    // 100 - 2 * 25 = 50.
    m.tx = position_.x - (m.a * anchorPoint.x + m.c * anchorPoint.y);
    m.ty = position_.y - (m.b * anchorPoint.x + m.d * anchorPoint.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // The right-hand transform applies first, so each ancestor is multiplied on the left, from the
    // nearest to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

// The box is in the parent's coordinates; for a rotated node it is the upright rectangle around
// the turned content.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), contentSize_));
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

// Takes a point measured from the anchor, so (0, 0) gives the world place of the anchor itself.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    const Vec2 anchorPoint(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    return convertToWorldSpace(nodePoint + anchorPoint);
}

bool Node::passesOpacityTo(const Node* /*child*/) const {
    return cascadeOpacity_;
}
bool Node::passesColorTo(const Node* /*child*/) const {
    return cascadeColor_;
}

// Computed on each call by climbing until a parent does not pass its opacity on. The product is
// rounded down: 128 under a displayed 128 gives 128 * 128 / 255 = 64.
std::uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->passesOpacityTo(this))
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->passesColorTo(this)) {
        const Color3B p = parent_->getDisplayedColor();
        return Color3B(static_cast<std::uint8_t>(color_.r * p.r / 255),
                       static_cast<std::uint8_t>(color_.g * p.g / 255),
                       static_cast<std::uint8_t>(color_.b * p.b / 255));
    }
    return color_;
}

namespace {

// Visits the whole subtree whatever the cascade flags say, since displayed values further down may
// depend on this node. The new value must be stored before the call.
void notifyColour(Node* node) {
    node->updateColor();
    for (Node* child : node->getChildren()) notifyColour(child);
}

}  // namespace

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markDirty();
    notifyColour(this);
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    markDirty();
    notifyColour(this);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (on == cascadeOpacity_) return;
    cascadeOpacity_ = on;
    markDirty();
    notifyColour(this);
}

void Node::setCascadeColorEnabled(bool on) {
    if (on == cascadeColor_) return;
    cascadeColor_ = on;
    markDirty();
    notifyColour(this);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused; onEnter() resumes it.
    scheduler().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    scheduler().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    scheduler().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    scheduler().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return scheduler().getActionByTag(tag, this);
}
int Node::getNumberOfRunningActions() const {
    return scheduler().getNumberOfRunningActionsInTarget(this);
}

namespace {

// Keeps the node alive while its own timer runs, so the timer may remove it.
std::function<void(float)> holdingNode(Node* node, std::function<void(float)> fn) {
    // The lambda holds a plain pointer, because a counted one would keep the node alive as long as
    // its timer exists. The pointer stays valid because the destructor unschedules the node's
    // timers.
    return [node, fn = std::move(fn)](float dt) {
        const RefPtr<Node> keep(node);
        fn(dt);
    };
}

}  // namespace

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Interval 0 and repeat 0 leave a single call once the delay has passed.
    scheduler().schedule(holdingNode(this, std::move(fn)), this, 0, 0, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(holdingNode(this, std::move(fn)), this, interval, repeat, delay, !running_,
                         key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::onEnter() {
    // Set before the children are walked, so a child added from a callback is entered by
    // addChild() at once; the running_ check in the loop keeps a child from being entered twice.
    running_ = true;
    scheduler().resumeTarget(this);
    // A child may leave the tree from its own onEnter; walk a copy.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so an action or timer started from a child's exit callback on this node is
    // added paused.
    running_ = false;
    scheduler().pauseTarget(this);
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Drops timers and actions for the whole subtree, where onExit() only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : getChildren()) child->cleanup();
}

void Node::draw(DrawContext& /*context*/, const Affine& /*world*/) {}

// An invisible node hides its whole subtree. With children at z-orders -1, 0 and 2, the order is
// the child at -1, the node itself, then those at 0 and 2.
void Node::visit(DrawContext& context, const Affine& parentWorld) {
    if (!visible_) return;
    const Affine world = parentWorld * getNodeToParentTransform();
    // This refers to the live list, not a copy, so draw() must not add, remove or reorder children
    // of a node being visited.
    const auto& children = getChildren();
    std::size_t i = 0;
    // Children below zero draw under the node itself.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->visit(context, world);
    draw(context, world);
    for (; i < children.size(); ++i) children[i]->visit(context, world);
}

}  // namespace stage
