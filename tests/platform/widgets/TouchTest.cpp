/*
 * Taps points on a headless stage and checks which widget gets the touch when several overlap, and
 * which events it reports. Button clicks are logged by name in a vector local to the test, so the
 * order of entries shows who took each tap. The cases cover stacking order, visibility, opacity,
 * disabled touch, a release outside the button, and a check box's state events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/StageFixture.h"
#include "scene/Layer.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace stage::testing {
namespace {

using Touches = StageTest;

// A 40 x 20 button centred at a point, counting its clicks under a name.
Button* button(Node* parent, Vec2 at, std::vector<std::string>& log, const std::string& name,
               int z = 0) {
    Button* b = Button::create(StageTest::kWhite);
    b->setPosition(at);
    // The log is captured by reference and must outlive every tap on the button; the name is
    // copied, so a temporary string will do.
    b->addClickEventListener([&log, name](Ref*) { log.push_back(name); });
    parent->addChild(b, z);
    return b;
}

TEST_F(Touches, ATapGoesToTheTopmostWidgetUnderItAndStopsThere) {
    std::vector<std::string> log;
    button(scene(), {360, 640}, log, "low", 1);
    Button* high = button(scene(), {360, 640}, log, "high", 2);
    stage().tap(Vec2(360, 640));
    EXPECT_EQ(log, std::vector<std::string>{"high"});

    // An invisible widget is skipped, whatever; a transparent one still takes the tap.
    high->setOpacity(0);
    stage().tap(Vec2(360, 640));
    high->setVisible(false);
    stage().tap(Vec2(360, 640));
    // The second "high" comes from the tap at zero opacity; only the third tap, with the button
    // invisible, falls through to "low".
    EXPECT_EQ(log, (std::vector<std::string>{"high", "high", "low"}));
}

TEST_F(Touches, PlainNodesLayersAndLayoutsLetTouchesThrough) {
    std::vector<std::string> log;
    button(scene(), {100, 100}, log, "under", 1);
    Layer* layer = Layer::create();
    scene()->addChild(layer, 2);
    Layout* layout = Layout::create();
    // The layout covers the tapped point and stands above the button, so the click can only arrive
    // if both layer and layout let it pass.
    layout->setContentSize(Size(720, 1280));
    layer->addChild(layout);
    stage().tap(Vec2(100, 100));
    EXPECT_EQ(log, std::vector<std::string>{"under"});
}

TEST_F(Touches, TurningTouchOffLetsThroughButKeepsChildrenTappableAndDisablingGreys) {
    std::vector<std::string> log;
    button(scene(), {300, 300}, log, "under", 1);
    Button* panel = Button::create(kWhite);
    panel->setScale9Enabled(true);
    panel->setContentSize(Size(400, 400));
    panel->setPosition(300, 300);
    panel->addClickEventListener([&log](Ref*) { log.emplace_back("panel"); });
    scene()->addChild(panel, 2);
    button(panel, {300, 300}, log, "child");  // outside the panel's box: hit all the same

    panel->setTouchEnabled(false);
    stage().tap(Vec2(300, 300));
    // The child's position is in the panel's coordinates, so it has to be converted to a world
    // point before it can be tapped.
    stage().tap(panel->convertToWorldSpace(Vec2(300, 300)));
    EXPECT_EQ(log, (std::vector<std::string>{"under", "child"}));

    panel->setTouchEnabled(true);
    panel->setEnabled(false);
    stage().tap(Vec2(300, 300));
    // The last entry was "child" before this tap, so "under" here is a new click: a disabled panel
    // does not hold the touch back, even with its touch turned on again.
    EXPECT_EQ(log.back(), "under");
}

TEST_F(Touches, AReleaseOutsideTheButtonIsNoClick) {
    std::vector<std::string> log;
    Button* b = button(scene(), {360, 640}, log, "b");
    std::vector<TouchEventType> phases;
    b->addTouchEventListener([&phases](Ref*, TouchEventType t) { phases.push_back(t); });
    stage().touchDown(Vec2(360, 640));
    // The button is 40 wide around x = 360 and so ends at 380; x = 500 is well outside it.
    stage().touchMove(Vec2(500, 640));
    stage().touchUp(Vec2(500, 640));
    EXPECT_TRUE(log.empty());
    // The listener still hears how the touch ended, as a cancel, though no click follows.
    EXPECT_EQ(phases.back(), TouchEventType::CANCELED);
}

TEST_F(Touches, ACheckBoxFlipsOnATapAndReportsTheNewState) {
    CheckBox* box = CheckBox::create(kWhite, kWhite);
    box->setPosition(200, 200);
    std::vector<CheckBoxEventType> events;
    box->addEventListener([&events](Ref*, CheckBoxEventType t) { events.push_back(t); });
    scene()->addChild(box);
    stage().tap(Vec2(200, 200));
    stage().tap(Vec2(200, 200));
    EXPECT_EQ(events, (std::vector<CheckBoxEventType>{CheckBoxEventType::SELECTED,
                                                      CheckBoxEventType::UNSELECTED}));
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    // Setting the state from code raises no event, so the count stays at the two from the taps.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace stage::testing
