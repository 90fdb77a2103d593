#pragma once

// The scene graph's node: position, anchor, size, scale, rotation, colour and
// opacity, children ordered by z order then by order of adding, its actions and
// its keyed timers. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/Ref.h"
#include "scene/Types.h"

namespace stage {

class Action;
class DrawContext;
class Scene;

class Node : public Ref {
  public:
    // Tag of a node that was given none.
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Children. addChild retains the child; a child already in a parent is refused.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Detaches a child; with cleanup its actions and timers (and its subtree's) stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with this tag; does nothing when none has it.
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with this tag, or null.
    Node* getChildByTag(int tag) const;
    // The children in drawing order (z order, then order of adding).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    const std::string& getName() const { return name_; }

    // Geometry, in the parent's coordinates (origin at the parent's bottom-left).
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // The anchor as a fraction of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    // The horizontal scale (the vertical one when they differ is getScaleY).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Rotation in degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // The rectangle of the content in the parent's coordinates (after the transform).
    Rect getBoundingBox() const;
    // Maps from this node's coordinates to its parent's.
    Affine getNodeToParentTransform() const;
    // Maps from this node's coordinates to the scene's (world) coordinates.
    Affine getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // Colour and opacity. Children see them only where cascading is on.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // The opacity drawn: own opacity times that of cascading ancestors.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    virtual void setCascadeOpacityEnabled(bool on);
    virtual void setCascadeColorEnabled(bool on);
    // Called after the node's own or inherited colour or opacity changed.
    virtual void updateColor() {}

    // Actions. They wait until the node is in the running scene and stop when it is removed.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // Keyed timers on the director's clock; they wait for the running scene too.
    // Calls fn once, delay seconds from now, with the time since it was set;
    // setting a key again replaces the timer of that key.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    // Calls fn every interval seconds (0: every frame) until unscheduled.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // True between entering and leaving the running scene's tree.
    bool isRunning() const { return running_; }
    // Called when the node joins and leaves a running scene; overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers and those of its subtree.
    virtual void cleanup();

    // Drawing: the node draws itself with the world transform, then its children in order.
    virtual void draw(DrawContext& context, const Affine& world);
    virtual void visit(DrawContext& context, const Affine& parentWorld);

    // Tells the director that the screen must be drawn again.
    static void markDirty();

  protected:
    // The children's order changed or a child's z order changed.
    void sortChildren() const;
    // Whether this node's opacity and colour reach the given child.
    virtual bool passesOpacityTo(const Node* child) const;
    virtual bool passesColorTo(const Node* child) const;

  private:
    friend class Director;
    void detachChild(std::size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    std::uint64_t orderOfArrival_ = 0;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
};

}  // namespace stage
