/*
 * Checks when actions and timers fire and what state they leave, on a virtual clock that the tests
 * move by hand. The tests put nodes in the fixture's running scene, start actions or timers, then
 * move time with frame() for a single step or advance() for a span, and read the nodes or local
 * counters that the callbacks write by reference. Several tests use one long frame on purpose, as
 * it must give the same events as many short ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../scene/StageFixture.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Scheduler.h"

namespace stage::testing {
namespace {

using Actions = StageTest;

// All four events fall inside one frame of 1 s and must come out by due time: 0.1, 0.2, then the
// two at 0.3. That tie goes to a's action, as it was started before a's timer.
TEST_F(Actions, EventsAcrossNodesFireByDueTimeThenByOrderStartedHoweverLongTheFrame) {
    std::vector<std::string> order;
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    auto note = [&order](const std::string& what) {
        // The text is copied, since the string behind the parameter is a temporary that is gone
        // before the callback runs; order is shared by reference.
        return CallFunc::create([&order, what] { order.push_back(what); });
    };
    a->runAction(Sequence::create(DelayTime::create(0.3f), note("a at 0.3")));
    b->runAction(Sequence::create(DelayTime::create(0.1f), note("b at 0.1")));
    b->scheduleOnce([&order](float) { order.emplace_back("b timer at 0.2"); }, 0.2f, "t");
    a->scheduleOnce([&order](float) { order.emplace_back("a timer at 0.3"); }, 0.3f, "t");
    // One frame of a whole second.
    stage().frame(1.0f);
    const std::vector<std::string> expected = {"b at 0.1", "b timer at 0.2", "a at 0.3",
                                               "a timer at 0.3"};
    EXPECT_EQ(order, expected);
}

// The first timer fires at 0.5 and sets the second for 0.25 later, so that one is due at 0.75,
// still inside the same frame. Were its delay counted from the frame's end, firedAt would stay -1.
TEST_F(Actions, SomethingSetDuringAFrameTakesPartInItFromThatMoment) {
    Node* node = Node::create();
    scene()->addChild(node);
    double firedAt = -1;
    node->scheduleOnce(
        [node, &firedAt](float) {
            node->scheduleOnce(
                [&firedAt](float) { firedAt = Director::getInstance()->getTotalTime(); }, 0.25f,
                "second");
        },
        0.5f, "first");
    const double start = Director::getInstance()->getTotalTime();
    stage().frame(1.0f);
    EXPECT_NEAR(firedAt - start, 0.75, 1e-6);
}

// No duration means the next frame, not at once: the count is still 0 after both are set up. The
// second frame shows that each ran once and was then dropped.
TEST_F(Actions, AnActionOfNoDurationRunsOnTheNextFrame) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->runAction(CallFunc::create([&calls] { ++calls; }));
    node->scheduleOnce([&calls](float) { ++calls; }, 0, "now");
    EXPECT_EQ(calls, 0);
    stage().frame();
    EXPECT_EQ(calls, 2);
    stage().frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(Actions, ASequenceRunsItsStepsInTurnAndASpawnTogether) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(Sequence::create(
        MoveBy::create(0.2f, Vec2(100, 0)),
        Spawn::create(MoveBy::create(0.2f, Vec2(0, 50)), FadeTo::create(0.1f, 0))));
    stage().advance(0.1f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 255);
    // Now 0.25 s in, so the spawn has run for 0.05 of its 0.2 s: y is 50 * 0.05 / 0.2 = 12.5.
    stage().advance(0.15f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 12.5, 1e-3);
    // At 0.45 s the whole 0.4 s has passed: the spawn lasts as long as its longest part.
    stage().advance(0.2f);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, EasingBendsProgressByTheRate) {
    struct Case {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float expected;  // position of a 0..100 move at half time
    };
    const Case cases[] = {
        {"ease in 2: t^2",
         [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 25},
        {"ease out 2: t^(1/2)",
         [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         100 * std::sqrt(0.5f)},
        {"ease in 0.6: t^0.6",
         [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 0.6f); },
         100 * std::pow(0.5f, 0.6f)},
        // Back out at half time: u = -0.5, u^2 ((s + 1) u + s) + 1 with s = 1.70158.
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         100 * (0.25f * (2.70158f * -0.5f + 1.70158f) + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene()->addChild(node);
        node->runAction(c.make(MoveTo::create(1.0f, Vec2(100, 0))));
        // A single frame of 0.5 s lands on half of the 1 s move, where the cases give about 25,
        // 70.7, 66.0 and 108.8; the last is beyond the target of 100.
        stage().frame(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.expected, 1e-2);
        node->removeFromParent();
    }
}

// The back-out curve worked out above peaks at about 1.10, near 58% of the time. The 30 default
// frames must cover the whole 0.5 s, or the last check would read a scale still on its way back.
TEST_F(Actions, BackOutOvershootsItsEndBeforeSettling) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        stage().frame();
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

// Time left over from one round carries into the next. The clock stands at 0.999, 1.001, 4.501 and
// 5.001 s, and the ticks by then are the whole seconds passed: 0, 1, 4 and 5.
TEST_F(Actions, ARepeatedOneSecondTickKeepsTimeOverLongFrames) {
    Node* node = Node::create();
    scene()->addChild(node);
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([&ticks] { ++ticks; }))));
    stage().frame(0.999f);
    EXPECT_EQ(ticks, 0);
    stage().frame(0.002f);
    EXPECT_EQ(ticks, 1);
    // A stall of three and a half seconds still gives three ticks, not one.
    stage().frame(3.5f);
    EXPECT_EQ(ticks, 4);
    stage().advance(0.5f);
    EXPECT_EQ(ticks, 5);
}

TEST_F(Actions, AStepThatRemovesItsNodeEndsTheSequence) {
    // Weak, so that the test can see the node go: RemoveSelf takes it off its parent, and with no
    // other holder it is freed when the frame ends.
    WeakPtr<Node> node = Node::create();
    scene()->addChild(node.get());
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&after] { ++after; })));
    stage().advance(0.2f);
    EXPECT_FALSE(node);
    EXPECT_EQ(after, 0);
}

TEST_F(Actions, EachActionEndsInItsOwnState) {
    struct Case {
        const char* name;
        // A factory rather than a ready action: one made up front with nothing holding it would be
        // gone after the first case's frames.
        Action* (*make)();
        void (*check)(const Node&);
    };
    const Case cases[] = {
        {"rotate to ends on its angle", []() -> Action* { return RotateTo::create(0.2f, 350); },
         [](const Node& n) { EXPECT_NEAR(n.getRotation(), 350, 1e-3); }},
        {"rotate by adds", []() -> Action* { return RotateBy::create(0.2f, 400); },
         [](const Node& n) { EXPECT_NEAR(n.getRotation(), 400, 1e-3); }},
        {"scale by multiplies", []() -> Action* { return ScaleBy::create(0.2f, 3); },
         [](const Node& n) { EXPECT_NEAR(n.getScale(), 6, 1e-3); }},
        {"fade out", []() -> Action* { return FadeOut::create(0.2f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"tint to", []() -> Action* { return TintTo::create(0.2f, 10, 20, 30); },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(10, 20, 30)); }},
        {"repeat runs its action the given times",
         []() -> Action* { return Repeat::create(MoveBy::create(0.05f, Vec2(10, 0)), 3); },
         [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 30, 1e-3); }},
        {"hide, then place",
         []() -> Action* { return Sequence::create(Hide::create(), Place::create(Vec2(7, 8))); },
         [](const Node& n) {
             EXPECT_FALSE(n.isVisible());
             EXPECT_EQ(n.getPosition(), Vec2(7, 8));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        // Starting from 2 tells multiplying from setting: scale by 3 must end at 6, not at 3.
        node->setScale(2);
        scene()->addChild(node);
        node->runAction(c.make());
        stage().advance(0.5f);
        c.check(*node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->removeFromParent();
    }
}

// From 10 to 350 the long way is +340 and the short way -20, so half time gives 10 - 10 = 0. The
// long way would give 180.
TEST_F(Actions, RotateToTurnsTheShorterWay) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->setRotation(10);
    node->runAction(RotateTo::create(1.0f, 350));
    stage().frame(0.5f);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3);
}

// The amounts 1, 10 and 100 tell the three timers apart: fired is 10 only if the second alone ran.
TEST_F(Actions, StoppingAnActionOrAKeyedTimerCancelsIt) {
    Node* node = Node::create();
    scene()->addChild(node);
    int fired = 0;
    Action* move = node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->scheduleOnce([&fired](float) { fired += 1; }, 0.5f, "key");
    // Setting the key again replaces the timer.
    node->scheduleOnce([&fired](float) { fired += 10; }, 0.5f, "key");
    stage().advance(0.25f);
    node->stopAction(move);
    // About 25, a quarter of the move. It is compared exactly later, since a stopped action must
    // not move the node any more, not even to its end.
    const float x = node->getPositionX();
    stage().advance(1.0f);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(fired, 10);
    node->scheduleOnce([&fired](float) { fired += 100; }, 0.5f, "key");
    node->unschedule("key");
    EXPECT_FALSE(node->isScheduled("key"));
    stage().advance(1.0f);
    EXPECT_EQ(fired, 10);
}

// 0.5 s pass before the stop and 0.6 s after it, 1.1 s of game time in all, so the 1 s timer fires
// only then. The 5 s in between must not count.
TEST_F(Actions, GameTimeStandsStillWhileTheLoopIsStopped) {
    Node* node = Node::create();
    scene()->addChild(node);
    int fired = 0;
    node->scheduleOnce([&fired](float) { ++fired; }, 1.0f, "later");
    stage().advance(0.5f);
    Director::getInstance()->stopAnimation();
    const double frozen = Director::getInstance()->getTotalTime();
    stage().advance(5.0f);
    EXPECT_EQ(Director::getInstance()->getTotalTime(), frozen);
    EXPECT_EQ(fired, 0);
    Director::getInstance()->startAnimation();
    stage().advance(0.6f);
    EXPECT_EQ(fired, 1);
}

TEST_F(Actions, AGlobalTimerRunsEveryIntervalForItsOwner) {
    int ticks = 0;
    // Its address names the timer's owner, which need not be a node; cancelling must use the same
    // address.
    const int owner = 0;
    Director::getInstance()->getScheduler()->schedule([&ticks](float) { ++ticks; }, &owner, 0.1f,
                                                      false, "dispatch");
    stage().advance(1.0f);
    EXPECT_EQ(ticks, 10);
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(&owner);
    stage().advance(1.0f);
    EXPECT_EQ(ticks, 10);
}

}  // namespace
}  // namespace stage::testing
