/*
 * Builds the settings popup as a list of two blocks: the user's avatar, name and id beside two
 * buttons, then the option rows, which slide in. The factory calls initBase first, since both
 * blocks take their width from contentLayout. A table decides whether a row ends in a switch or an
 * arrow. The music and effects switches start from the SoundManager's state and flip it when a
 * touch ends.
 */
#include "screens/SettingView.h"

#include <array>
#include <cstdio>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "app/StringUtil.h"
#include "game/User.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "screens/FixedList.h"
#include "screens/TitledButton.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

enum class RowEnd { Switch, Arrow };

struct SettingRow {
    const char* icon;
    RowEnd end;
};

// Listed from top to bottom. The first two places are fixed, because initSettingLay finds the
// music and effects switches by index; moving these rows means changing the indexes there.
constexpr std::array<SettingRow, 7> kRows = {{
    {res::kIconSound, RowEnd::Switch},
    {res::kIconVolume, RowEnd::Switch},
    {res::kIconEmail, RowEnd::Switch},
    {res::kIconNote, RowEnd::Arrow},
    {res::kIconSocial, RowEnd::Arrow},
    {res::kIconInvited, RowEnd::Arrow},
    {res::kIconGift, RowEnd::Arrow},
}};

constexpr float kInfoHeight = 210;
// Shared equally by the rows: 590 / 7 gives each about 84.
constexpr float kSettingHeight = 590;
constexpr float kRowWidthShare = 0.83f;
constexpr float kFontSize = 25;
constexpr float kTitleHeight = 0.55f;
constexpr int kNameLength = 14;
constexpr float kAvatarX = 0.15f;
constexpr float kTextGap = 20;
constexpr float kEntranceDelay = 0.2f;
constexpr float kEntranceStep = 0.15f;
constexpr float kEaseRate = 0.6f;
constexpr int kRowZ = 2;
constexpr int kBackgroundZ = 1;
constexpr int kButtonZ = 4;
constexpr int kIconZ = 5;
constexpr int kLabelZ = 6;

stage::Layout* rowOf(float width, float height) {
    auto* row = stage::Layout::create();
    row->setContentSize({width, height});
    return row;
}

// The right-hand anchor keeps the switch flush with the end of the row, however wide its picture
// is.
stage::CheckBox* addSwitch(stage::Layout* row) {
    auto* toggle = stage::CheckBox::create(res::kSwitchOff, res::kSwitchOn);
    toggle->setAnchorPoint({1, 0.5f});
    toggle->setPosition(row->getContentSize().width, row->getContentSize().height / 2);
    row->addChild(toggle, kIconZ);
    return toggle;
}

// The click is played first, at the effects volume of that moment: turning
// effects off still clicks, turning them on clicks silently.
void bindSwitch(stage::CheckBox* toggle, bool on, void (SoundManager::*flip)()) {
    // The starting value must be the manager's present state. The listener only flips that state
    // and never sets it from the box, so a wrong start would leave the switch showing the
    // opposite.
    toggle->setSelected(on);
    toggle->addTouchEventListener([flip](stage::Ref*, stage::TouchEventType type) {
        if (type != stage::TouchEventType::ENDED) return;
        SoundManager::getInstance()->switchClick();
        (SoundManager::getInstance()->*flip)();
    });
}

}  // namespace

SettingView* SettingView::createPop() {
    auto* popup = stage::make<SettingView>();
    if (!popup) return nullptr;
    popup->initBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_setting"), true, true);
    const stage::Size area = popup->contentLayout->getContentSize();
    auto* list = screens::createFixedList(area);
    popup->contentLayout->addChild(list, kRowZ);
    list->pushBackCustomItem(popup->initInfoLay());
    list->pushBackCustomItem(popup->initSettingLay());
    return popup;
}

void SettingView::outFunction() {
    GameUIManager::getInstance()->showRecentLBScreen();
}

stage::Widget* SettingView::initInfoLay() {
    const User& user = *GamePlayManager::getInstance()->currentUser;
    const float width = contentLayout->getContentSize().width;
    auto* row = rowOf(width, kInfoHeight);

    auto* avatar = Avatar::createWithFrame(0);
    avatar->change(user.avatarId);
    avatar->setPosition(width * kAvatarX, kInfoHeight / 2);
    row->addChild(avatar, kIconZ);
    const stage::Size a = avatar->getSize();
    // The labels are children of the avatar, so their positions count from it and they move with
    // it. With an avatar 100 wide, the text begins 50 + 20 = 70 to its right.
    auto addText = [&](const std::string& text, float y) {
        auto* label = stage::Label::createWithTTF(text, res::kFontRegular, kFontSize);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(a.width / 2 + kTextGap, y);
        avatar->addChild(label, kLabelZ);
        return label;
    };
    stage::Label* name = addText(StringUtil::cutString(user.name, kNameLength), a.height * 0.25f);
    char id[32];
    std::snprintf(id, sizeof id, "ID: %d", user.pid);
    stage::Label* number = addText(id, -a.height * 0.25f);

    auto* logout = screens::createTitledButton(res::kButtonRed, ConfigLoader::CFS("txt_logout"),
                                               res::kFontRegular, kFontSize, kTitleHeight);
    logout->setPosition(width * 0.75f, kInfoHeight * 0.7f);
    screens::setCaptionedEnabled(logout, false);
    row->addChild(logout, kButtonZ);

    auto* quit = screens::createTitledButton(res::kButtonBrown, ConfigLoader::CFS("txt_quit_game"),
                                             res::kFontRegular, kFontSize, kTitleHeight);
    quit->setScale9Enabled(true);
    // Takes the size of the button above so that the two match, whatever the sizes of their
    // pictures.
    quit->setContentSize(logout->getContentSize());
    // The title was placed for the picture's own height, so it has to be placed again after the
    // resize.
    quit->getTitleLabel()->setPositionY(quit->getContentSize().height * kTitleHeight);
    quit->setPosition(width * 0.75f, kInfoHeight * 0.3f);
    screens::setCaptionedEnabled(quit, false);
    row->addChild(quit, kButtonZ);

    // The name and the id end short of the buttons, in smaller letters when
    // they are long.
    const float textLeft = avatar->getPositionX() + a.width / 2 + kTextGap;
    // The button's position is its centre, hence the half width. For example, with a popup 600
    // wide, an avatar 100 wide and a button 200 wide, the text starts at 90 + 50 + 20 = 160 and
    // the buttons at 450 - 100 = 350, which leaves 350 - 20 - 160 = 170 for a label.
    const float buttonsLeft = logout->getPositionX() - logout->getContentSize().width / 2;
    for (stage::Label* label : {name, number}) {
        textfit::shrinkToWidth(label, buttonsLeft - kTextGap - textLeft);
    }
    return row;
}

stage::Widget* SettingView::initSettingLay() {
    const float width = contentLayout->getContentSize().width;
    auto* layout = rowOf(width, kSettingHeight);
    const stage::Size rowSize{width * kRowWidthShare, kSettingHeight / kRows.size()};

    for (std::size_t i = 0; i < kRows.size(); ++i) {
        auto* row = rowOf(rowSize.width, rowSize.height);
        // Lets the entrance fade of the row reach its background, icon and switch as well.
        row->setCascadeOpacityEnabled(true);
        row->setAnchorPoint({0.5f, 0.5f});
        // Heights count from the bottom, so the first row is placed highest: its centre is half a
        // row below 590, at about 548, and the last one's is at about 42.
        row->setPosition(width / 2,
                         kSettingHeight - rowSize.height * (static_cast<float>(i) + 0.5f));
        layout->addChild(row, kRowZ);

        auto* background = stage::NineSliceSprite::create(res::kItemBackground);
        // The background is as wide as the popup while the row is only 0.83 of that, so the icon
        // and the switch or arrow sit inset by 0.085 of the width on either side.
        background->setContentSize({width, rowSize.height});
        background->setPosition(rowSize.width / 2, rowSize.height / 2);
        row->addChild(background, kBackgroundZ);

        auto* icon = stage::Sprite::create(kRows[i].icon);
        icon->setAnchorPoint({0, 0.5f});
        icon->setPosition(0, rowSize.height / 2);
        row->addChild(icon, kIconZ);

        if (kRows[i].end == RowEnd::Switch) {
            stage::CheckBox* toggle = addSwitch(row);
            if (i == 0) musicSwitch = toggle;
            if (i == 1) soundSwitch = toggle;
        } else {
            auto* arrow = stage::Sprite::create(res::kIconArrow);
            arrow->setAnchorPoint({1, 0.5f});
            arrow->setPosition(rowSize.width, rowSize.height / 2);
            row->addChild(arrow, kButtonZ);
        }

        // Rows start together but arrive one after another: the first takes 0.15 s, the seventh 7
        // * 0.15 = 1.05 s.
        const float seconds = static_cast<float>(i + 1) * kEntranceStep;
        // Keeps the row unseen during the delay. The zero-length move then puts it one popup width
        // to the left, and the timed move brings it back by the same amount, so it ends where it
        // was placed above.
        row->setOpacity(0);
        row->runAction(stage::Sequence::create(
            stage::DelayTime::create(kEntranceDelay),
            stage::Spawn::create(stage::MoveBy::create(0, {-width, 0}), stage::FadeOut::create(0)),
            stage::EaseIn::create(stage::Spawn::create(stage::FadeIn::create(seconds),
                                                       stage::MoveBy::create(seconds, {width, 0})),
                                  kEaseRate)));
    }

    SoundManager* sound = SoundManager::getInstance();
    // Both pointers are set in the loop above, so this must follow it, and the first two rows must
    // stay switches.
    bindSwitch(soundSwitch, sound->getSoundState(), &SoundManager::soundToggle);
    bindSwitch(musicSwitch, sound->getMusicState(), &SoundManager::musicToggle);
    return layout;
}
