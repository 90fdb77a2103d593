/*
 * Slides a titled panel in from either side of the screen and out again. The panel's position is
 * its middle, so an x of half its width beyond an edge hides it completely: on a screen 720 wide,
 * a 600 wide panel starts or ends at -300 or 1020. Sliding out ends the life of the whole screen,
 * not just of the panel.
 */
#include "screens/LobbyScreenBase.h"

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Director.h"
#include "widgets/Button.h"

namespace {

constexpr float kSlideInSeconds = 0.6f;
constexpr float kSlideOutSeconds = 0.5f;
constexpr float kSlideOutEaseRate = 0.6f;

stage::Size visible() {
    return stage::Director::getInstance()->getVisibleSize();
}

}  // namespace

void LobbyScreenBase::initScreenBase(const stage::Size& size, const std::string& title) {
    initBase(size, title, false, false);
    // Comes after initBase, which sets up the popup parts used here.
    dimLayer->setVisible(false);
}

void LobbyScreenBase::moveInLeft() {
    slideIn(-popupPanel->getContentSize().width / 2);
}

void LobbyScreenBase::moveInRight() {
    slideIn(visible().width + popupPanel->getContentSize().width / 2);
}

void LobbyScreenBase::moveOutLeft() {
    slideOut(-popupPanel->getContentSize().width / 2);
}

void LobbyScreenBase::moveOutRight() {
    slideOut(visible().width + popupPanel->getContentSize().width / 2);
}

void LobbyScreenBase::slideIn(float fromX) {
    popupPanel->setPosition(fromX, visible().height / 2);
    // EaseBackOut carries the panel a little past the centre before it settles there.
    popupPanel->runAction(stage::EaseBackOut::create(
        stage::MoveTo::create(kSlideInSeconds, {visible().width / 2, visible().height / 2})));
}

void LobbyScreenBase::slideOut(float toX) {
    auto* leave = stage::EaseIn::create(
        stage::Spawn::create(stage::MoveTo::create(kSlideOutSeconds, {toX, visible().height / 2}),
                             stage::FadeOut::create(kSlideOutSeconds)),
        kSlideOutEaseRate);
    // Ends a slide-in that is still running; otherwise both moves would set the panel's position
    // in the same frames.
    popupPanel->stopAllActions();
    popupPanel->runAction(leave);
    // Runs on the screen, not on the panel, so that RemoveSelf takes the screen away with
    // everything on it. The delay is taken from the slide itself and follows a change of its
    // length.
    runAction(stage::Sequence::create(stage::DelayTime::create(leave->getDuration()),
                                      stage::RemoveSelf::create()));
}
