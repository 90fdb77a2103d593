/*
 * Checks where nodes land, in what order they draw, how opacity and colour pass down, how long
 * objects live, when frames are drawn, and what a scene change does to timers and touches. The
 * tests build nodes, move the virtual clock or tap, then read the result back. A factory result
 * has no lasting owner, so it must get a parent, a RefPtr or the director before the frame ends;
 * WeakPtr serves to watch an object go.
 */
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace stage::testing {
namespace {

using SceneGraph = StageTest;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(SceneGraph, WorldPositionsFollowPositionAnchorScaleAndClockwiseRotation) {
    struct Case {
        const char* name;
        Vec2 position;
        Vec2 anchor;
        float scale;
        float rotation;
        Vec2 local;
        Vec2 world;
    };
    // The child sits in a parent at (100, 200) with its bottom-left anchor, so the
    // parent's frame starts at (100, 200). The child is 40 x 20.
    const Case cases[] = {
        {"bottom-left anchor", {10, 20}, {0, 0}, 1, 0, {0, 0}, {110, 220}},
        {"centre anchor", {10, 20}, {0.5f, 0.5f}, 1, 0, {0, 0}, {90, 210}},
        {"scaled about the anchor", {10, 20}, {0.5f, 0.5f}, 2, 0, {0, 0}, {70, 200}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, 1, 90, {10, 0}, {100, 190}},
        {"half turn about the centre", {20, 10}, {0.5f, 0.5f}, 1, 180, {0, 0}, {140, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(100, 200);
        Node* child = Node::create();
        // The anchor is a fraction of this size. In the centre case the anchor sits at (110, 220)
        // and the bottom-left corner 20 and 10 before it, at (90, 210); at scale 2 those offsets
        // double, giving (70, 200).
        child->setContentSize(Size(40, 20));
        child->setAnchorPoint(c.anchor);
        child->setPosition(c.position);
        child->setScale(c.scale);
        // Positive is clockwise, so a quarter turn sends the local point (10, 0) downwards, from
        // (110, 200) to (100, 190).
        child->setRotation(c.rotation);
        parent->addChild(child);
        scene()->addChild(parent);
        expectNear(child->convertToWorldSpace(c.local), c.world);
        // The way back must undo the same transform, so each case checks the inverse as well.
        expectNear(child->convertToNodeSpace(c.world), c.local);
        scene()->removeChild(parent);
    }
}

TEST_F(SceneGraph, ChildrenDrawByZOrderThenByOrderOfAdding) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    scene()->addChild(a, 2, 1);
    scene()->addChild(b, 1, 2);
    scene()->addChild(c, 2, 3);
    scene()->addChild(d, -1, 4);
    const auto& children = scene()->getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], d);
    EXPECT_EQ(children[1], b);
    // a and c share z order 2, so a, added earlier, comes first.
    EXPECT_EQ(children[2], a);
    EXPECT_EQ(children[3], c);
    EXPECT_EQ(scene()->getChildByTag(3), c);
    EXPECT_EQ(scene()->getChildByTag(99), nullptr);
    b->setLocalZOrder(5);
    // Reads the list again, as a changed z order must move a child that is already in place.
    EXPECT_EQ(scene()->getChildren().back(), b);
}

TEST_F(SceneGraph, OpacityAndColourReachChildrenOnlyWhereCascadingIsOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    scene()->addChild(parent);
    parent->setOpacity(128);
    parent->setColor(Color3B(0, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // The child does not cascade, so the grandchild keeps its own opacity.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is scaled by the child's displayed 64, not by the child's own 128,
    // so the parent's fade reaches it too.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(0, 0, 0));
}

TEST_F(SceneGraph, AButtonTitleFadesWithItsButtonButOtherChildrenKeepTheirOwnOpacity) {
    Button* target = Button::create(kWhite);
    target->setTitleText("x");
    Sprite* dot = Sprite::create(kWhite);
    target->addChild(dot, 5);
    scene()->addChild(target);
    // The title follows the button, while a sprite added to the same button stays at 255 although
    // cascading is still on.
    target->setOpacity(0);
    EXPECT_EQ(target->getTitleLabel()->getDisplayedOpacity(), 0);
    EXPECT_EQ(dot->getDisplayedOpacity(), 255);

    // With cascading off only the title's own opacity counts.
    target->setCascadeOpacityEnabled(false);
    EXPECT_EQ(target->getTitleLabel()->getDisplayedOpacity(), 255);
}

TEST_F(SceneGraph, AFactoryResultLivesToTheEndOfTheFrameUnlessSomethingHoldsIt) {
    WeakPtr<Node> loose = Node::create();
    WeakPtr<Node> kept = Node::create();
    scene()->addChild(kept.get());
    EXPECT_TRUE(loose);
    stage().frame();
    EXPECT_FALSE(loose);
    ASSERT_TRUE(kept);
    // The reference from creation ended with the frame; the one left is the parent's.
    EXPECT_EQ(kept->getReferenceCount(), 1);

    // A removed node also lives on to the end of the frame.
    kept->removeFromParent();
    EXPECT_TRUE(kept);
    stage().frame();
    EXPECT_FALSE(kept);
}

TEST_F(SceneGraph, ACallbackMayRemoveItsOwnNode) {
    Button* button = Button::create(kWhite);
    button->setPosition(360, 640);
    WeakPtr<Button> weak = button;
    bool clicked = false;
    button->addClickEventListener([&clicked](Ref* sender) {
        static_cast<Node*>(sender)->removeFromParent();
        // Runs after the removal: the button must stay alive until its own callback has returned.
        clicked = true;
    });
    scene()->addChild(button);
    stage().tap(Vec2(360, 640));
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(weak);
}

TEST_F(SceneGraph, ATimerMayReplaceItsOwnSceneAndTheNewSceneRunsAtOnce) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    WeakPtr<Scene> old = scene();
    // Held, or it would be gone at the end of the first frame.
    const RefPtr<Scene> next = Scene::create();
    holder->scheduleOnce(
        [holder, next = next.get()](float) {
            // The change takes effect inside the callback, while a timer of the old scene is still
            // running, so that scene may be freed only when the frame is over.
            Director::getInstance()->replaceScene(next);
            EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
            // The old scene's node is still alive for the rest of this frame.
            EXPECT_EQ(holder->getParent(), holder->getScene());
        },
        0.1f, "swap");
    stage().advance(0.2f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old);
}

TEST_F(SceneGraph, AFrameInWhichNothingChangedIsNotDrawn) {
    Sprite* sprite = Sprite::create(kWhite);
    scene()->addChild(sprite);
    stage().frame();
    const auto drawn = Director::getInstance()->getDrawnFrames();
    stage().advance(0.5f);
    EXPECT_EQ(Director::getInstance()->getDrawnFrames(), drawn);

    sprite->setPosition(10, 10);
    stage().frame();
    EXPECT_EQ(Director::getInstance()->getDrawnFrames(), drawn + 1);

    // A running action changes the screen every frame.
    sprite->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    stage().advance(0.1f);
    // drawn + 6 includes the one frame drawn above, so the action must add at least five.
    EXPECT_GE(Director::getInstance()->getDrawnFrames(), drawn + 6);
    const auto afterAction = Director::getInstance()->getDrawnFrames();
    stage().advance(0.5f);
    // One more is allowed for drawing the action's last position.
    EXPECT_LE(Director::getInstance()->getDrawnFrames(), afterAction + 1);
}

TEST_F(SceneGraph, TheRunningSceneChangesAtOnceAndTouchesWaitForTheSlideToEnd) {
    // No RefPtr is needed here: next goes to the director before any frame ends.
    Scene* next = Scene::create();
    Button* button = Button::create(kWhite);
    button->setPosition(360, 640);
    int clicks = 0;
    button->addClickEventListener([&clicks](Ref*) { ++clicks; });
    next->addChild(button);
    WeakPtr<Scene> old = scene();
    int oldTimerFired = 0;
    // Due in the middle of the slide, so it would fire if the old scene still ran.
    scene()->scheduleOnce([&oldTimerFired](float) { ++oldTimerFired; }, 0.05f, "old");
    Director::getInstance()->replaceScene(next, Transition::slideInFromRight(0.2f));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(Director::getInstance()->isInTransition());

    stage().advance(0.1f);
    // Halfway through the 0.2 s slide the scene has half of the 720 width left to go; the 8 allows
    // for the steps of the clock.
    EXPECT_NEAR(next->getPositionX(), 360, 8);
    stage().tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 0);

    stage().advance(0.15f);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(next->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(old);
    // The old scene stopped when it was replaced: its timer never fired.
    EXPECT_EQ(oldTimerFired, 0);
    stage().tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneGraph, ActionsAndTimersWaitForTheRunningSceneAndStopWhenRemoved) {
    // Held, as frames pass while the node is in no scene.
    const RefPtr<Node> node = Node::create();
    int fired = 0;
    node->scheduleOnce([&fired](float) { ++fired; }, 0.1f, "later");
    node->runAction(MoveBy::create(0.1f, Vec2(50, 0)));
    // 0.3 s is three times what the timer and the move need, yet neither starts outside the
    // running scene. Both are kept and run once the node is added.
    stage().advance(0.3f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 0);

    scene()->addChild(node.get());
    stage().advance(0.3f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);

    node->scheduleOnce([&fired](float) { ++fired; }, 0.1f, "again");
    node->removeFromParent();
    // The timer set just before the removal is dropped, so the count stays at 1 although the node
    // itself is still held.
    stage().advance(0.3f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace stage::testing
