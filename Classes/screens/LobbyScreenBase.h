// STAND-IN until the lobby sub-screens is written: a lobby sub-screen with its panel and its four
// slides, which the screen router drives. Main thread only.
#pragma once

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ResourcePaths.h"
#include "scene/Director.h"
#include "scene/Layer.h"

// init creates the panel, so it has to succeed before a slide is called. A slide in moves just the
// panel, while a slide out also removes this layer and its children.
class LobbyScreenBase : public stage::Layer {
  public:
    bool init() override {
        if (!stage::Layer::init()) return false;
        panel = stage::Node::create();
        panel->setContentSize(res::POPUP_SIZE);
        // The middle anchor is what makes half the panel's width beyond an edge enough to hide it.
        panel->setAnchorPoint({0.5f, 0.5f});
        addChild(panel);
        return true;
    }

    void moveInLeft() { moveIn(-res::POPUP_SIZE.width / 2); }
    void moveInRight() { moveIn(visible().width + res::POPUP_SIZE.width / 2); }
    void moveOutLeft() { moveOut(-res::POPUP_SIZE.width / 2); }
    void moveOutRight() { moveOut(visible().width + res::POPUP_SIZE.width / 2); }

    // Null until init has run; afterwards a child of this layer, which keeps it alive.
    stage::Node* panel = nullptr;

  private:
    static stage::Size visible() { return stage::Director::getInstance()->getVisibleSize(); }

    // Puts the panel at its start at once, wherever it stood, then moves it to the centre with a
    // slight overshoot.
    void moveIn(float fromX) {
        panel->setPosition(fromX, visible().height / 2);
        panel->runAction(stage::EaseBackOut::create(
            stage::MoveTo::create(0.6f, {visible().width / 2, visible().height / 2})));
    }

    void moveOut(float toX) {
        panel->runAction(stage::EaseIn::create(
            stage::Spawn::create(stage::MoveTo::create(0.5f, {toX, visible().height / 2}),
                                 stage::FadeOut::create(0.5f)),
            0.6f));
        // The 0.5 s here must match the move and the fade above: a shorter delay would cut the
        // slide off, a longer one would leave an empty layer behind.
        runAction(
            stage::Sequence::create(stage::DelayTime::create(0.5f), stage::RemoveSelf::create()));
    }
};
