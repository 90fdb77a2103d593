/*
 * Builds a player's card as three fixed-height rows in a list that fills the caller's content
 * area. The rows are made from a PlayerFacts copy, so the card needs no Player once the facts are
 * taken. Whether an edit callback is given decides between the editable and the read-only look.
 * Labels are centred from their parent's content size, so each parent gets its size before its
 * label is made.
 */
#include "screens/PlayerCard.h"

#include <cstdint>
#include <cstdio>

#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/ResourcePaths.h"
#include "app/StringUtil.h"
#include "game/Player.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "screens/FixedList.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr stage::Size kBoxSize{276, 40};
constexpr float kBoxGap = 10;
// Room kept free at the ends of a box: a little, or the width of the button or
// coin that stands there.
constexpr float kTextMargin = 8;
// Taken off for the edit button, the plus or the coin, so that text shrinks before it runs under
// them.
constexpr float kButtonMargin = 44;
constexpr float kAvatarX = 0.24f;
constexpr float kBoxX = 0.65f;
constexpr float kFontSize = 25;
constexpr float kBigFontSize = 30;
constexpr int kNameLength = 14;
constexpr int kListZ = 2;
constexpr int kButtonZ = 4;
constexpr int kIconZ = 5;
constexpr int kLabelZ = 6;

stage::Layout* rowOf(float width, float height) {
    auto* row = stage::Layout::create();
    row->setContentSize({width, height});
    return row;
}

stage::Label* centredLabel(const std::string& text, float size, stage::Node* parent) {
    auto* label = stage::Label::createWithTTF(text, res::kFontRegular, size);
    label->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    label->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    parent->addChild(label, kLabelZ);
    return label;
}

stage::NineSliceSprite* textBox(stage::Node* row, const stage::Vec2& position) {
    auto* box = stage::NineSliceSprite::create(res::kTextBackground);
    box->setContentSize(kBoxSize);
    box->setPosition(position);
    row->addChild(box, kListZ);
    return box;
}

}  // namespace

// The values follow the declaration order of PlayerFacts. Several neighbours are plain ints, so a
// swapped pair would still compile and show wrong numbers.
PlayerFacts PlayerFacts::of(const Player& player) {
    return {player.name, player.avatarId, player.pid, player.gold, player.win, player.lose};
}

// `content` must already have its final size, since the list and the row widths are taken from it.
// The order of the pushes is the order of the rows. The returned label belongs to the name box, so
// it is good only while the card exists.
stage::Label* PlayerCard::build(stage::Layout* content, const PlayerFacts& facts,
                                const std::function<void()>& onEdit) {
    const stage::Size area = content->getContentSize();
    auto* list = screens::createFixedList(area);
    content->addChild(list, kListZ);
    stage::Label* nameLabel = nullptr;
    list->pushBackCustomItem(initInfoLay(area.width, facts, onEdit, &nameLabel));
    list->pushBackCustomItem(initRateLay(area.width, facts.win, facts.lose));
    list->pushBackCustomItem(initAchieLay(area.width, facts.win, facts.lose));
    return nameLabel;
}

// Writes the new label through `nameLabel`, which must not be null. Across the row, avatar and
// boxes stand at shares of the width: at 1000 wide, the avatar is at 240 and the boxes are at 650.
stage::Widget* PlayerCard::initInfoLay(float width, const PlayerFacts& facts,
                                       const std::function<void()>& onEdit,
                                       stage::Label** nameLabel) {
    auto* row = rowOf(width, kInfoHeight);
    auto* avatar = Avatar::createWithFrame(0);
    avatar->change(facts.avatarId);
    avatar->setPosition(width * kAvatarX, kInfoHeight / 2);
    row->addChild(avatar, kListZ);

    // The three boxes are centred on the row's middle, one step of 50 apart: name at 110 + 40 + 10
    // = 160, id at 110, gold at 60.
    const stage::Vec2 nameAt{width * kBoxX, kInfoHeight / 2 + kBoxSize.height + kBoxGap};
    const stage::Vec2 step{0, kBoxSize.height + kBoxGap};

    stage::NineSliceSprite* nameBox = textBox(row, nameAt);
    *nameLabel = centredLabel("", kFontSize, nameBox);
    // The label starts empty and gets its text through showName, so the first name is fitted by
    // the same rule as a later one. The cut to kNameLength happens here and not in showName, so a
    // caller that shows a new name has to cut it itself.
    showName(*nameLabel, StringUtil::cutString(facts.name, kNameLength), static_cast<bool>(onEdit));
    if (onEdit) {
        auto* edit = stage::Button::create(res::kButtonEdit);
        edit->setAnchorPoint({1, 0.5f});
        edit->setPosition(kBoxSize.width, kBoxSize.height / 2);
        // The callback is copied into the listener, because a tap comes long after the caller's
        // reference may have ended.
        edit->addClickEventListener([onEdit](stage::Ref*) { onEdit(); });
        nameBox->addChild(edit, kButtonZ);
    }

    stage::NineSliceSprite* idBox = textBox(row, nameAt - step);
    char id[32];
    std::snprintf(id, sizeof id, "ID: %d", facts.pid);
    centredLabel(id, kFontSize, idBox);

    stage::NineSliceSprite* goldBox = textBox(row, nameAt - step * 2);
    auto* coin = stage::Sprite::create(res::kIconGold);
    coin->setAnchorPoint({0, 0.5f});
    coin->setPosition(0, kBoxSize.height / 2);
    goldBox->addChild(coin, kIconZ);
    if (onEdit) {
        auto* plus = stage::Button::create(res::kButtonPlus);
        plus->setAnchorPoint({1, 0.5f});
        plus->setPosition(kBoxSize.width, kBoxSize.height / 2);
        // The plus is only a sign: it has no listener and takes no touches.
        plus->setTouchEnabled(false);
        goldBox->addChild(plus, kButtonZ);
    }
    // The wide margin applies on a read-only card too, because the coin stands in the box either
    // way.
    textfit::setTextWithin(centredLabel("", kFontSize, goldBox),
                           StringUtil::longToString(facts.gold), kButtonMargin);
    return row;
}

void PlayerCard::showName(stage::Label* label, const std::string& name, bool editable) {
    textfit::setTextWithin(label, name, editable ? kButtonMargin : kTextMargin);
}

// Three wins and one loss give 3 * 100 / 4 = 75. The test for zero games avoids 0 / 0, which would
// print as "nan" in the ring.
float PlayerCard::winRate(int win, int lose) {
    // Records near the top of their range would overflow an int when added.
    const std::int64_t games = std::int64_t{win} + lose;
    if (games == 0) return 0;
    return static_cast<float>(win) * 100.0f / static_cast<float>(games);
}

stage::Widget* PlayerCard::initRateLay(float width, int win, int lose) {
    auto* row = rowOf(width, kRateHeight);
    auto* ring = stage::Sprite::create(res::kProfileCircle);
    ring->setPosition(width / 2, kRateHeight / 2);
    row->addChild(ring, kListZ);
    char text[160];
    // The doubled percent sign prints a single one, so a rate of 75 reads "75.00%" above the
    // caption. snprintf cuts a caption that is too long for the buffer instead of writing past it.
    std::snprintf(text, sizeof text, "%.2f%%\n%s", static_cast<double>(winRate(win, lose)),
                  ConfigLoader::CFS("txt_win_rate").c_str());
    centredLabel(text, kBigFontSize, row);
    return row;
}

stage::Widget* PlayerCard::initAchieLay(float width, int win, int lose) {
    auto* row = rowOf(width, kAchievementHeight);
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d\n\n%s: %d", ConfigLoader::CFS("txt_win").c_str(), win,
                  ConfigLoader::CFS("txt_lose").c_str(), lose);
    centredLabel(text, kBigFontSize, row);
    return row;
}
