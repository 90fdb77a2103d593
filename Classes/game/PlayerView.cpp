/*
 * Builds a seat's panel around its avatar, then keeps it up to date while the game runs. initView
 * places the parts, mirrored for the top seat, and starts the entrance; the other methods change
 * the labels it made, so it has to run first. setTurn starts and stops the clock, whose tick
 * lowers the seconds and reports when they have run out. A change to a captured count goes through
 * its label's text and ends by renewing the total.
 */
#include "game/PlayerView.h"

#include <utility>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/GamePlayManager.h"
#include "app/ResourcePaths.h"
#include "app/StringUtil.h"
#include "network/SocketSend.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace {

constexpr int kNameLength = 12;
constexpr float kLabelSize = 25;
constexpr float kBarOverlap = 0.2f;  // of the avatar's width, tucked behind it
constexpr float kBoxShare = 0.8f;    // of a bar, away from the avatar
constexpr float kBarGap = 5;
constexpr float kNameMargin = 6;  // free at each end of the name's box
constexpr float kTallyWidth = 155;
constexpr float kTallyGap = 25;
constexpr stage::Color3B kTallySeparator{80, 165, 225};
constexpr float kTallyIconScale = 0.41f;
constexpr float kTurnGlowScale = 2.2f;
constexpr int kTurnMarkerZ = 1;
constexpr float kTurnAvatarScale = 1.1f;
constexpr float kTurnScaleSeconds = 0.2f;
constexpr float kEaseRate = 0.6f;
constexpr float kEntranceDelay = 0.2f;
constexpr float kEntranceSeconds = 0.5f;
constexpr float kEntranceSlide = 200;
constexpr float kAvatarStartAngle = -50;
constexpr float kClockStep = 1.0f;

stage::Label* label(const std::string& text, float size) {
    return stage::Label::createWithTTF(text, res::kFontRegular, size);
}

// A bar that starts hidden `offset` away from its place and fades and slides in.
stage::Action* entrance(float offset) {
    // The first step takes no time: it hides the node and moves it by -offset, and the last step
    // moves it back by the same amount. With an offset of 200 and a place at x = 120, it jumps to
    // -80, waits 0.2 s and slides to 120 in half a second. Both moves are relative, so the node
    // must have its final position before this runs. What lies inside the node fades along only
    // where opacity cascades.
    return stage::Sequence::create(
        stage::Spawn::create(stage::FadeOut::create(0), stage::MoveBy::create(0, {-offset, 0})),
        stage::DelayTime::create(kEntranceDelay),
        stage::Spawn::create(
            stage::EaseIn::create(stage::FadeIn::create(kEntranceSeconds), kEaseRate),
            stage::EaseIn::create(stage::MoveBy::create(kEntranceSeconds, {offset, 0}),
                                  kEaseRate)));
}

// The part of a bar that holds its texts: the 80 % away from the avatar.
stage::Layout* barBox(const stage::Size& bar, int side) {
    auto* box = stage::Layout::create();
    box->setContentSize({bar.width * kBoxShare, bar.height});
    box->setCascadeOpacityEnabled(true);
    // For a bar 200 wide the box is 160 wide. With side 1 it covers 40 to 200, with side -1 it
    // covers 0 to 160; the 40 left over lie at the avatar's end.
    if (side > 0) {
        box->setAnchorPoint({1, 0.5f});
        box->setPosition(bar.width, bar.height * 0.5f);
    } else {
        box->setAnchorPoint({0, 0.5f});
        box->setPosition(0, bar.height * 0.5f);
    }
    return box;
}

}  // namespace

PlayerView* PlayerView::createView(std::string name, int avatarId, const std::string& team,
                                   int time, bool isOpponent) {
    auto* view = stage::make<PlayerView>();
    view->initView(std::move(name), avatarId, time, team, isOpponent);
    return view;
}

PlayerView::~PlayerView() = default;

void PlayerView::initView(std::string name, int avatarId, int time, const std::string& team,
                          bool isOpponent) {
    // The sign that mirrors the panel: with 1 the bars lie to the right of the avatar and the
    // captured pieces to the left, with -1 the other way round.
    const int side = isOpponent ? -1 : 1;
    seconds = time;

    avatar = Avatar::createNoFrame(avatarId);
    if (!avatar) return;
    avatar->getAvatar()->setScale(1.0f);
    addChild(avatar, 5);
    const stage::Size face = avatar->getSize();

    auto* nameBar = stage::NineSliceSprite::create(res::kTextBackground);
    const stage::Size bar = nameBar->getContentSize();
    nameBar->setCascadeOpacityEnabled(true);
    // With an avatar 100 wide and a bar of 200 by 40, the centre goes to (120, -25), so the near
    // end of the bar starts at x = 20, behind the avatar, which has the higher z-order. The time
    // bar takes the same x and the opposite y, 25, which leaves 10 free between the two.
    nameBar->setPosition(side * (face.width * kBarOverlap + bar.width * 0.5f),
                         -(bar.height * 0.5f) - kBarGap);
    addChild(nameBar, 2);
    auto* nameBox = barBox(bar, side);
    nameBar->addChild(nameBox, 2);
    nameLabel = label("", kLabelSize);
    nameLabel->setPosition(nameBox->getContentSize().width * 0.5f,
                           nameBox->getContentSize().height * 0.5f);
    nameBox->addChild(nameLabel, 6);
    // The label starts empty and gets its first text here, so that the first name is cut and
    // fitted just like a later one.
    updateName(std::move(name));

    auto* timeBar = stage::NineSliceSprite::create(res::kTextBackground);
    timeBar->setCascadeOpacityEnabled(true);
    timeBar->setPosition(nameBar->getPositionX(), -nameBar->getPositionY());
    addChild(timeBar, 2);
    auto* timeBox = barBox(bar, side);
    timeBar->addChild(timeBox, 2);
    const stage::Size boxSize = timeBox->getContentSize();
    auto* caption = label(ConfigLoader::CFS("txt_time"), kLabelSize);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(15, boxSize.height * 0.5f);
    timeBox->addChild(caption, 6);
    timeLabel = label(StringUtil::intToTimerString(time), kLabelSize);
    timeLabel->setAnchorPoint({1, 0.5f});
    timeLabel->setPosition(boxSize.width - 15, boxSize.height * 0.5f);
    timeBox->addChild(timeLabel, 6);

    auto* tally = stage::Layout::create();
    tally->setContentSize({kTallyWidth, face.height});
    tally->setCascadeOpacityEnabled(true);
    tally->setAnchorPoint({0.5f, 0.5f});
    // The near edge of the box stays 25 from the avatar's edge: for a face 100 wide and side 1,
    // the centre is at -(50 + 77.5 + 25) = -152.5.
    tally->setPosition(-side * (face.width * 0.5f + kTallyWidth * 0.5f + kTallyGap), 0);
    addChild(tally, 2);
    auto* separator = stage::NineSliceSprite::create(res::kBlankSquare);
    separator->setColor(kTallySeparator);
    separator->setContentSize({kTallyWidth, 5});
    separator->setPosition(kTallyWidth * 0.5f, face.height * 0.5f);
    tally->addChild(separator, 2);
    const float separatorY = separator->getPositionY();
    totalLabel = label("0", 40);
    totalLabel->setAnchorPoint({0.5f, 0});
    // Half the separator's height of 5, plus 2 of free space above it.
    totalLabel->setPosition(kTallyWidth * 0.5f, separatorY + 2.5f + 2);
    tally->addChild(totalLabel, 6);
    // Both lists are refilled in the order of prisonTypes, one entry for each type. The look-ups
    // use an index into prisonTypes directly on prisonLabels, so the order and the length must
    // agree.
    prisonSprites.clear();
    prisonLabels.clear();
    // A seat captures the other side's pieces: team "W" shows black ones, and any other value
    // shows white ones, so a pawn taken by "B" uses the picture named "PW.png".
    const std::string capturedTeam = team != "W" ? "W" : "B";
    for (std::size_t i = 0; i < prisonTypes.size(); ++i) {
        const std::string picture =
            "img_portrait/game/chess/" + prisonTypes[i] + capturedTeam + ".png";
        auto* icon = stage::Sprite::create(picture);
        icon->setScale(kTallyIconScale);
        icon->setAnchorPoint({0.5f, 0});
        // Five columns of 155 / 5 = 31 each, with the icons centred at 15.5, 46.5, 77.5, 108.5 and
        // 139.5. The divisor 5 has to follow the number of types.
        icon->setPosition((kTallyWidth / 5) * (static_cast<float>(i) + 0.5f), separatorY - 40);
        tally->addChild(icon, 3);
        prisonSprites.push_back(icon);
        auto* count = label("0", 20);
        count->setAnchorPoint({0.5f, 1});
        count->setPosition(icon->getPosition() + stage::Vec2(0, -3));
        tally->addChild(count, 6);
        prisonLabels.push_back(count);
    }

    // Only the picture inside the avatar turns; setTurn scales the avatar node around it, so the
    // two actions work on different nodes.
    stage::Button* picture = avatar->getAvatar();
    picture->setRotation(kAvatarStartAngle);
    picture->runAction(stage::Sequence::create(
        stage::DelayTime::create(kEntranceDelay),
        stage::EaseIn::create(stage::RotateTo::create(kEntranceSeconds, 0), kEaseRate)));
    // The tally gets the opposite sign, so both groups slide outwards from the avatar. For side 1
    // the bars start 200 to the left of their place and the tally 200 to the right.
    const float slide = kEntranceSlide * static_cast<float>(side);
    nameBar->runAction(entrance(slide));
    timeBar->runAction(entrance(slide));
    tally->runAction(entrance(-slide));
}

void PlayerView::updateAvatar(int id) {
    avatar->change(id);
    avatar->getAvatar()->setScale(1.0f);
}

// Even cut short, a name of wide letters would run past its bar and under the
// avatar: it shrinks to stay inside its box.
void PlayerView::updateName(std::string name) {
    textfit::setTextWithin(nameLabel, StringUtil::cutString(std::move(name), kNameLength),
                           kNameMargin);
}

void PlayerView::onTouchAvatar(std::function<void()> action) {
    avatar->onClickAvatar(std::move(action));
}

void PlayerView::setTurn(bool on) {
    // The old glow goes first, so a second setTurn(true) does not stack another on top. The
    // pointer is cleared because the parent's release may destroy the sprite, and hasTurnMarker
    // reads it.
    if (turnMarker) {
        turnMarker->removeFromParent();
        turnMarker = nullptr;
    }
    if (on) {
        turnMarker = stage::Sprite::create(res::kIconGlow);
        const float glowWidth = turnMarker->getContentSize().width;
        if (glowWidth > 0) {
            // Sized by the avatar, whatever the picture's own width: an avatar 100 wide and a glow
            // 50 wide give 100 / 50 * 2.2 = 4.4, which draws the glow 220 wide. The check above
            // keeps a picture without width from dividing by zero.
            turnMarker->setScale(avatar->getSize().width / glowWidth * kTurnGlowScale);
        }
        turnMarker->setPosition(avatar->getPosition());
        turnMarker->setColor(res::COLOR_BLUE);
        // Behind the bars and the captured pieces too, which stay crisp in its light.
        addChild(turnMarker, kTurnMarkerZ);
        avatar->runAction(stage::EaseIn::create(
            stage::ScaleTo::create(kTurnScaleSeconds, kTurnAvatarScale), kEaseRate));
        countTime();
    } else {
        avatar->runAction(
            stage::EaseIn::create(stage::ScaleTo::create(kTurnScaleSeconds, 1.0f), kEaseRate));
        stopCount();
    }
}

// Sets the remaining time and its text together, and neither starts nor stops the clock; a running
// one goes on from the new value at its next tick.
void PlayerView::updateTime(int secondsLeft) {
    seconds = secondsLeft;
    timeLabel->setString(StringUtil::intToTimerString(secondsLeft));
}

void PlayerView::countTime() {
    // A second repeating action would take two seconds off for each one that passes. Restarting
    // also begins a new full second, while the remaining time stays as it was.
    if (clockAction) stopCount();
    clockAction = runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::DelayTime::create(kClockStep), stage::CallFunc::create([this] { tick(); }))));
}

void PlayerView::stopCount() {
    if (!clockAction) return;
    // The action is stopped while the reference still holds it; clearing the reference afterwards
    // is what makes isCounting false. tick also comes here from within this very action.
    stopAction(clockAction.get());
    clockAction.reset();
}

// The clock shows zero for one whole second before the end of time is reported.
void PlayerView::tick() {
    // From 2, the ticks show 1 and then 0, and the third tick falls through to the report.
    if (seconds != 0) {
        updateTime(seconds - 1);
        return;
    }
    // Stopped before the report, so that one run of the clock reports its end once. In the other
    // play modes the clock just stops at zero.
    stopCount();
    const int mode = GamePlayManager::getInstance()->playMode;
    if (mode == PLAY_WITH_COMPUTER || mode == PLAY_WITH_FRIEND) SocketSend::sendEndTime();
}

// Guards the methods that index prisonLabels with a position found in prisonTypes: equal sizes
// make each index found there valid here.
bool PlayerView::tallyComplete() const {
    if (prisonLabels.size() == prisonTypes.size()) return true;
    stage::log("Error size vector prison");
    return false;
}

// The match is exact, so a lower-case letter is unknown. An unknown type logs a line and gives -1,
// which callers must test before indexing.
int PlayerView::getIndexPrison(const std::string& type) const {
    for (std::size_t i = 0; i < prisonTypes.size(); ++i) {
        if (prisonTypes[i] == type) return static_cast<int>(i);
    }
    stage::log("Get index fail");
    return -1;
}

int PlayerView::getNumPrison(const std::string& type) const {
    const int index = getIndexPrison(type);
    if (index < 0 || index >= static_cast<int>(prisonLabels.size())) return 0;
    return StringUtil::stringToInt(prisonLabels[index]->getString());
}

void PlayerView::updatePrisoner(const std::string& type, int count) {
    if (!tallyComplete()) return;
    // An unknown type changes no counter, but the total is still renewed.
    const int index = getIndexPrison(type);
    if (index >= 0) prisonLabels[index]->setString(StringUtil::intToString(count));
    updateSumPrisoner();
}

void PlayerView::addPrisoner(const std::string& type) {
    if (!tallyComplete()) return;
    const int index = getIndexPrison(type);
    // The label's text is the stored value: "2" is read as 2 and written back as "3".
    if (index >= 0) prisonLabels[index]->setString(StringUtil::intToString(getNumPrison(type) + 1));
    updateSumPrisoner();
}

void PlayerView::subtractPrisoner(const std::string& type) {
    if (!tallyComplete()) return;
    const int index = getIndexPrison(type);
    if (index >= 0) prisonLabels[index]->setString(StringUtil::intToString(getNumPrison(type) - 1));
    updateSumPrisoner();
}

void PlayerView::updateSumPrisoner() {
    if (!tallyComplete()) return;
    // Added up afresh from the labels, so the total cannot drift from them. It counts pieces, not
    // their worth: two pawns and a queen make 3.
    int sum = 0;
    for (const stage::Label* count : prisonLabels)
        sum += StringUtil::stringToInt(count->getString());
    totalLabel->setString(StringUtil::intToString(sum));
}

int PlayerView::getSumPrisoner() const {
    // Current because the methods that change a counter end by renewing this label.
    return StringUtil::stringToInt(totalLabel->getString());
}
