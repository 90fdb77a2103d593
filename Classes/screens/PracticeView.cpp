/*
 * Lets the player set up a practice game on two pages, one against the computer and one against a
 * friend, and sends the request to start it. initView builds the pages and the mode tabs, then
 * loads the stored time and team and lets updateMode paint them. Taps change level, gameTime, team
 * or vsComputer first and restyle the widgets from those members afterwards. onClickPlay reads the
 * same members, stores them through GameSetup and sends the message for the chosen mode.
 */
#include "screens/PracticeView.h"

#include <cstdio>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "app/StringUtil.h"
#include "board/BoardTypes.h"
#include "network/SocketSend.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "screens/FixedList.h"
#include "screens/GameSetup.h"
#include "screens/TitledButton.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"
#include "widgets/PageView.h"

namespace {

// The rows of each page add up to exactly this height: 145 + 290 + 165 + 125 for the computer, and
// 20 + 290 + 35 + 165 + 40 + 50 + 125 for a friend. A change to one row has to be balanced by
// another on both pages that use it.
constexpr float kPageHeight = 725;
constexpr float kEloRowHeight = 145;
constexpr float kTimeRowHeight = 290;
constexpr float kTeamRowHeight = 165;
constexpr float kPlayRowHeight = 125;
constexpr float kNameRowHeight = 40;
constexpr float kModeRowHeight = 90;

constexpr stage::Size kLevelListSize{250, 70};
constexpr float kLevelListHeightShare = 0.56f;
constexpr float kLevelItemWidth = 100;
// A spacer, an item and a spacer make 75 + 100 + 75 = 250, the width of the list. That is what
// lets the first and the last level reach the middle.
constexpr float kLevelSpacerWidth = 75;
constexpr float kLevelFontSize = 40;
constexpr float kLevelChosenScale = 1.6f;
constexpr float kLevelRestyleSeconds = 0.2f;
constexpr float kLevelScrollSeconds = 0.2f;
constexpr float kLevelFirstCentreDelay = 0.4f;
// Half the list's height, so the Elo text hangs directly from the list's lower edge: the centre is
// at 145 * 0.56 = 81.2 and the text's top at 46.2.
constexpr float kEloDrop = 35;
constexpr float kArrowOffset = 125;
constexpr stage::Color4B kIdleText{130, 130, 130, 255};
constexpr stage::Color3B kIdleTitle{130, 130, 130};
constexpr stage::Color3B kChosenTitle{225, 150, 0};

constexpr float kRowInset = 30;
constexpr float kTimeGap = 25;
constexpr float kTimeRowGap = 11;
constexpr float kTimeTopShare = 0.84f;
constexpr float kTimeNudge = 5;
constexpr float kTitleFontSize = 30;
constexpr float kSmallFontSize = 25;
constexpr float kPlayFontSize = 40;
constexpr float kPlayTitleHeight = 0.57f;
constexpr int kNameLength = 18;
constexpr float kSelectorSeconds = 0.1f;
constexpr float kEaseRate = 0.6f;
constexpr float kToastSeconds = 1.5f;
constexpr int kToastFontSize = 32;

constexpr int kListZ = 2;
constexpr int kButtonZ = 4;
constexpr int kIconZ = 5;
constexpr int kLabelZ = 6;

void tick() {
    SoundManager::getInstance()->playSFX(res::kSoundTick, false);
}

stage::Layout* rowOf(float width, float height) {
    auto* row = stage::Layout::create();
    row->setContentSize({width, height});
    return row;
}

stage::Label* rowTitle(stage::Layout* row, const std::string& key) {
    auto* title =
        stage::Label::createWithTTF(ConfigLoader::CFS(key), res::kFontRegular, kTitleFontSize);
    title->setAnchorPoint({0, 1});
    title->setPosition(kRowInset, row->getContentSize().height);
    row->addChild(title, kLabelZ);
    return title;
}

// The same picture serves as normal and pressed image, so a button being held down keeps showing
// its chosen or idle state.
void restyle(stage::Button* button, const char* image) {
    button->loadTextures(image, image);
}

}  // namespace

PracticeView* PracticeView::createView() {
    auto* view = stage::make<PracticeView>();
    if (!view) return nullptr;
    view->initScreenBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_practice"));
    view->initView();
    return view;
}

// Index 0 gives the player word followed by 1. The number is what keeps the two defaults apart,
// and onClickPlay refuses equal names.
std::string PracticeView::defaultName(int index) {
    char name[128];
    std::snprintf(name, sizeof name, "%s%d", ConfigLoader::CFS("txt_player").c_str(), index + 1);
    return name;
}

void PracticeView::initView() {
    // The row builders append to these groups, so a rebuild would otherwise leave pointers to
    // earlier buttons in them.
    timeButtonGroups.clear();
    teamButtonGroups.clear();
    const stage::Size area = contentLayout->getContentSize();

    auto* outer = screens::createFixedList(area);
    contentLayout->addChild(outer, kListZ);

    pageView = stage::PageView::create();
    // The size must be set before the pages are built, because pageOf copies it for the page and
    // its list.
    pageView->setContentSize({area.width, kPageHeight});
    // The computer page has to be built first: updateMode takes the first team group as the one
    // that can be chosen from.
    pageView->addPage(initCompLay());
    pageView->addPage(initFriendLay());
    outer->pushBackCustomItem(pageView);
    outer->pushBackCustomItem(initModeLay());

    gameTime = GameSetup::storedTime();
    team = GameSetup::storedTeam();
    // Comes last since it needs both the stored values and the finished button groups. It also
    // plays the tick once as the view is built.
    updateMode();
}

stage::Widget* PracticeView::pageOf(const std::vector<stage::Widget*>& rows) {
    const stage::Size size = pageView->getContentSize();
    auto* page = rowOf(size.width, size.height);
    auto* list = screens::createFixedList(size);
    for (stage::Widget* row : rows) list->pushBackCustomItem(row);
    page->addChild(list, kListZ);
    return page;
}

stage::Widget* PracticeView::initCompLay() {
    // A braced list is evaluated from left to right, so the rows are created in the order in which
    // they are shown.
    return pageOf(
        {initEloLay(), initTimeLay(kTimeRowHeight), initTeamLay(kTeamRowHeight), initPlayLay()});
}

stage::Widget* PracticeView::initFriendLay() {
    // Built ahead of the other rows so that back() below is this page's team group and not the
    // computer page's.
    stage::Widget* teamRow = initTeamLay(kTeamRowHeight);
    // The colour is shown on this page but not chosen here.
    for (stage::Button* button : teamButtonGroups.back()) {
        restyle(button, res::kOptionSelect1);
        button->setTouchEnabled(false);
    }
    stage::Widget* page = pageOf({initEmptyLay(20), initTimeLay(kTimeRowHeight), initEmptyLay(35),
                                  teamRow, initNameLay(), initEmptyLay(50), initPlayLay()});
    playerNames.assign({defaultName(0), defaultName(1)});
    return page;
}

stage::Widget* PracticeView::initEmptyLay(float height) {
    return rowOf(contentLayout->getContentSize().width, height);
}

stage::Widget* PracticeView::initEloLay() {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, kEloRowHeight);
    const stage::Vec2 centre{cw / 2, kEloRowHeight * kLevelListHeightShare};

    levelList = stage::ListView::create();
    levelList->setDirection(stage::ScrollDirection::HORIZONTAL);
    levelList->setContentSize(kLevelListSize);
    levelList->setAnchorPoint({0.5f, 0.5f});
    levelList->setPosition(centre);
    levelList->setScrollBarEnabled(false);
    // The list can't be dragged, which leaves the two step methods as the way to move it and keeps
    // the centred number equal to level.
    levelList->setTouchEnabled(false);
    row->addChild(levelList, kListZ);

    levelLabels.clear();
    // Besides centring the first number, this spacer takes index 0. With levels starting at 1,
    // level n is therefore list item n, as centreLevel expects.
    levelList->pushBackCustomItem(rowOf(kLevelSpacerWidth, kLevelListSize.height));
    for (int n = GameSetup::kMinLevel; n <= GameSetup::kMaxLevel; ++n) {
        auto* item = rowOf(kLevelItemWidth, kLevelListSize.height);
        auto* label =
            stage::Label::createWithTTF(StringUtil::intToString(n), res::kFontBold, kLevelFontSize);
        label->setTextColor(kIdleText);
        label->setPosition(kLevelItemWidth / 2, kLevelListSize.height / 2);
        item->addChild(label, kLabelZ);
        levelLabels.push_back(label);
        levelList->pushBackCustomItem(item);
    }
    levelList->pushBackCustomItem(rowOf(kLevelSpacerWidth, kLevelListSize.height));

    eloLabel = stage::Label::createWithTTF("", res::kFontRegular, kSmallFontSize);
    eloLabel->setAnchorPoint({0.5f, 1});
    eloLabel->setPosition(centre + stage::Vec2(0, -kEloDrop));
    row->addChild(eloLabel, kLabelZ);

    // Each arrow gets an invisible button at the same spot that runs the same step, so a tap near
    // the arrow counts too. The areas are as wide as the list and, with centred anchors, stand 125
    // to either side of its middle. They thus meet there, and tapping the right half of the list
    // steps up while the left half steps down.
    auto addArrow = [&](const char* image, float anchorX, float dx, void (PracticeView::*step)()) {
        auto* arrow = stage::Button::create(image);
        arrow->setAnchorPoint({anchorX, 0.5f});
        arrow->setPosition(centre + stage::Vec2(dx, 0));
        row->addChild(arrow, kButtonZ);
        auto* area = stage::Button::create(res::kBlankSquare);
        area->setScale9Enabled(true);
        area->setContentSize({kLevelListSize.width, kLevelListSize.height * 2});
        area->setPosition(arrow->getPosition());
        area->setOpacity(0);
        row->addChild(area, kButtonZ);
        arrow->addClickEventListener([this, step](stage::Ref*) { (this->*step)(); });
        area->addClickEventListener([this, step](stage::Ref*) { (this->*step)(); });
    };
    addArrow(res::kButtonNext, 0, kArrowOffset, &PracticeView::stepLevelUp);
    addArrow(res::kButtonPrevious, 1, -kArrowOffset, &PracticeView::stepLevelDown);

    selectEloLevel();
    level = GameSetup::storedLevel();
    // The scroll to the stored level is put off by 0.4 seconds, and the restyling then follows it
    // so that the enlarged number is the centred one.
    row->runAction(stage::Sequence::create(stage::DelayTime::create(kLevelFirstCentreDelay),
                                           stage::CallFunc::create([this] {
                                               centreLevel();
                                               selectEloLevel();
                                           })));
    return row;
}

void PracticeView::centreLevel() {
    // Takes the list index, which counts the leading spacer; levelLabels has no spacer and is
    // indexed with level - 1.
    levelList->scrollToItem(level, {0.5f, 0.5f}, {0.5f, 0.5f}, kLevelScrollSeconds);
}

// Derives elo from level and then shows both, so elo is not set anywhere else in this class. It
// needs eloLabel and levelLabels to be filled and level to lie within the range of labels.
void PracticeView::selectEloLevel() {
    elo = GameSetup::eloOfLevel(level);
    char text[128];
    std::snprintf(text, sizeof text, "%s: %d",
                  StringUtil::upperStr(ConfigLoader::CFS("txt_elo")).c_str(), elo);
    eloLabel->setString(text);
    for (stage::Label* label : levelLabels) {
        label->runAction(stage::ScaleTo::create(kLevelRestyleSeconds, 1.0f));
        label->setTextColor(kIdleText);
    }
    stage::Label* chosen = levelLabels[static_cast<std::size_t>(level - 1)];
    // The loop has just started a shrink on this label as well. It must be stopped, or two scale
    // actions would pull the number towards 1.0 and 1.6 at once.
    chosen->stopAllActions();
    chosen->runAction(stage::ScaleTo::create(kLevelRestyleSeconds, kLevelChosenScale));
    chosen->setTextColor(stage::Color4B::WHITE);
}

void PracticeView::stepLevelUp() {
    // At the top level the number stays put, but the list is still centred and the tick still
    // sounds.
    if (level < GameSetup::kMaxLevel) ++level;
    centreLevel();
    selectEloLevel();
    tick();
}

void PracticeView::stepLevelDown() {
    if (level > GameSetup::kMinLevel) --level;
    centreLevel();
    selectEloLevel();
    tick();
}

stage::Widget* PracticeView::initTimeLay(float height) {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, height);
    rowTitle(row, "txt_game_time");

    std::vector<stage::Button*> group;
    for (std::size_t i = 0; i < GameSetup::gameTimeChoices.size(); ++i) {
        char title[64];
        // Choices are kept in seconds and shown in whole minutes: 600 reads 10 with the minute
        // suffix.
        std::snprintf(title, sizeof title, "%d%s", GameSetup::gameTimeChoices[i] / 60,
                      ConfigLoader::CFS("txt_min").c_str());
        auto* button = screens::createTitledButton(res::kOptionSelect2, title, res::kFontRegular,
                                                   kTitleFontSize, 0.5f);
        button->setTitleColor(kIdleTitle);
        button->setAnchorPoint({0, 1});
        const stage::Size size = button->getContentSize();
        const std::size_t lineIndex = i / 3;
        const auto column = static_cast<float>(i % 3);
        const auto line = static_cast<float>(lineIndex);
        // The anchor is the upper left corner, so lines go down from 84 percent of the row's
        // height. With buttons 180 by 60 in a row 290 high, choice 4 stands at x = 30 + 205 - 5 =
        // 230 and y = 243.6 - 71 = 172.6.
        button->setPosition(kRowInset + (size.width + kTimeGap) * column - kTimeNudge,
                            height * kTimeTopShare - (size.height + kTimeRowGap) * line);
        const int index = static_cast<int>(i);
        button->addClickEventListener([this, index](stage::Ref*) { selectGameTime(index); });
        row->addChild(button, kButtonZ);
        group.push_back(button);
    }
    // Both pages have a time row, and each adds its own group so that updateMode can keep the two
    // in step.
    timeButtonGroups.push_back(group);
    return row;
}

void PracticeView::selectGameTime(int index) {
    gameTime = GameSetup::gameTimeChoices[static_cast<std::size_t>(index)];
    updateMode();
}

stage::Widget* PracticeView::initTeamLay(float height) {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, height);
    rowTitle(row, "txt_color");

    auto addSide = [&](float share, const char* picture, void (PracticeView::*select)()) {
        auto* button = stage::Button::create(res::kOptionSelect1);
        button->setPosition(cw * share, height / 2);
        auto* piece = stage::Sprite::create(picture);
        piece->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(piece, kIconZ);
        button->addClickEventListener([this, select](stage::Ref*) { (this->*select)(); });
        row->addChild(button, kButtonZ);
        return button;
    };
    stage::Button* white = addSide(0.3f, res::kOptionChessWhite, &PracticeView::selectWhite);
    stage::Button* black = addSide(0.7f, res::kOptionChessBlack, &PracticeView::selectBlack);
    // White comes before black; updateMode relies on this order when it addresses sides[0] and
    // sides[1].
    teamButtonGroups.push_back({white, black});
    return row;
}

void PracticeView::selectWhite() {
    team = kWhite;
    updateMode();
}

void PracticeView::selectBlack() {
    team = kBlack;
    updateMode();
}

stage::Widget* PracticeView::initNameLay() {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, kNameRowHeight);
    playerNames.clear();
    for (int i = 0; i < 2; ++i) {
        auto* background = stage::NineSliceSprite::create(res::kTextBackground);
        const stage::Size size = background->getOriginalSize();
        auto* box = stage::EditBox::create(size, background);
        // Gives 0.3 and 0.7 of the width, the same shares as the colour buttons, so the first name
        // stands under white and the second under black.
        box->setPosition(cw * (0.3f + 0.4f * static_cast<float>(i)), kNameRowHeight / 2);
        box->setFont(res::kFontBold, kTitleFontSize);
        box->setFontColor(stage::Color3B::WHITE);
        box->setTextHorizontalAlignment(stage::TextHAlignment::CENTER);
        const std::string placeholder = defaultName(i);
        box->setPlaceHolder(placeholder);
        box->setPlaceholderFontColor(stage::Color3B::WHITE);
        box->setPlaceholderFont(res::kFontBold, kTitleFontSize);
        box->setMaxLength(kNameLength);
        box->setInputMode(stage::EditBox::InputMode::SINGLE_LINE);
        box->setReturnType(stage::EditBox::KeyboardReturnType::SEND);
        box->setInputFlag(stage::EditBox::InputFlag::SENSITIVE);
        box->setDelegate(this);
        // The tag is the player's index, by which editBoxReturn finds the entry to change.
        box->setTag(i);
        row->addChild(box, kLabelZ);
        playerNames.push_back(placeholder);
    }
    return row;
}

void PracticeView::editBoxReturn(stage::EditBox* box) {
    const int index = box->getTag();
    // Guards the vector access against a tag that matches no player.
    if (index < 0 || static_cast<std::size_t>(index) >= playerNames.size()) return;
    const std::string& text = box->getText();
    // An emptied box goes back to the numbered default, so a stored name is never blank because of
    // an edit: index 1 becomes the player word followed by 2.
    playerNames[static_cast<std::size_t>(index)] =
        text.empty() ? ConfigLoader::CFS("txt_player") + StringUtil::intToString(index + 1) : text;
}

void PracticeView::editBoxTextChanged(stage::EditBox* box, const std::string& text) {
    textfit::fitEditText(box, text, res::kFontBold, kTitleFontSize);
}

stage::Widget* PracticeView::initPlayLay() {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, kPlayRowHeight);
    auto* play = screens::createTitledButton(res::kButtonBrown, ConfigLoader::CFS("txt_play"),
                                             res::kFontRegular, kPlayFontSize, kPlayTitleHeight);
    play->setPosition(cw / 2, kPlayRowHeight / 2);
    play->addClickEventListener([this](stage::Ref*) { onClickPlay(); });
    row->addChild(play, kButtonZ);
    return row;
}

stage::Widget* PracticeView::initModeLay() {
    const float cw = contentLayout->getContentSize().width;
    auto* row = rowOf(cw, kModeRowHeight);
    auto* background = stage::Sprite::create(res::kOptionSelect);
    background->setPosition(cw / 2, kModeRowHeight / 2);
    row->addChild(background, kListZ);
    const stage::Size size = background->getContentSize();

    selector = stage::Sprite::create(res::kOptionSelected);
    selector->setPosition(size.width * 0.25f, size.height / 2);
    background->addChild(selector, kListZ);

    tabPositions.clear();
    const std::array<const char*, 2> titles = {"txt_with_com", "txt_with_friend"};
    for (int i = 0; i < 2; ++i) {
        auto* tab = stage::Button::create(res::kBlankSquare);
        tab->setScale9Enabled(true);
        tab->setContentSize({size.width / 2, size.height * 2});
        // The centres of the two halves, at 0.25 and 0.75 of the width. They are kept in
        // tabPositions because the selector moves to the same points.
        const stage::Vec2 position{size.width * (0.25f + 0.5f * static_cast<float>(i)),
                                   size.height / 2};
        tab->setPosition(position);
        // The blank picture is made invisible by the zero opacity below; without switching the
        // cascade off, the title would vanish with it.
        tab->setCascadeOpacityEnabled(false);
        tab->setOpacity(0);
        tab->setTitleFontName(res::kFontRegular);
        tab->setTitleFontSize(kTitleFontSize);
        tab->setTitleText(ConfigLoader::CFS(titles[static_cast<std::size_t>(i)]));
        tab->addClickEventListener([this, i](stage::Ref*) { selectMode(i); });
        background->addChild(tab, kButtonZ);
        tabPositions.push_back(position);
    }
    // Swiping changes the mode as well as the tabs do. The listener needs pageView, so this row is
    // built after it.
    pageView->addEventListener([this](stage::Ref*, stage::PageViewEventType type) {
        if (type == stage::PageViewEventType::TURNING) onPageTurn();
    });
    return row;
}

void PracticeView::moveSelector(int index) {
    // A tap and a page turn can both ask for a move in quick succession. Ending the earlier one
    // keeps two moves from competing for the position.
    selector->stopAllActions();
    selector->runAction(stage::EaseIn::create(
        stage::MoveTo::create(kSelectorSeconds, tabPositions[static_cast<std::size_t>(index)]),
        kEaseRate));
}

void PracticeView::selectMode(int index) {
    // Tapping the tab of the current mode does nothing, not even the sound.
    if ((index == 0) == vsComputer) return;
    moveSelector(index);
    // Set before the scroll starts, so the new mode already holds while the page is still moving.
    // A page turn event for the same page then just confirms it.
    vsComputer = index == 0;
    pageView->scrollToPage(index);
    SoundManager::getInstance()->btnClick();
}

void PracticeView::onPageTurn() {
    const int index = pageView->getCurrentPageIndex();
    moveSelector(index);
    vsComputer = index == 0;
}

// Repaints the time and team buttons from gameTime and team, so a select method has to change its
// member before calling this.
void PracticeView::updateMode() {
    tick();
    const int chosen = GameSetup::timeIndex(gameTime);
    if (chosen < 0) {
        stage::log("Time index error");
        return;
    }
    // The time is common to both modes, so the groups of both pages are painted alike.
    for (const auto& group : timeButtonGroups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            const bool on = static_cast<int>(i) == chosen;
            restyle(group[i], on ? res::kOptionSelected2 : res::kOptionSelect2);
            group[i]->setTitleColor(on ? kChosenTitle : kIdleTitle);
        }
    }
    if (teamButtonGroups.empty()) return;
    // The computer page's group. The friend page's buttons keep the idle picture that
    // initFriendLay gave them.
    const std::vector<stage::Button*>& sides = teamButtonGroups.front();
    // Any value other than "B" is shown as white.
    const bool black = team == "B";
    restyle(sides[0], black ? res::kOptionSelect1 : res::kOptionSelected1);
    restyle(sides[1], black ? res::kOptionSelected1 : res::kOptionSelect1);
}

void PracticeView::onClickPlay() {
    SoundManager::getInstance()->btnClick();
    auto* play = GamePlayManager::getInstance();
    play->gameId = GameSetup::kGameId;
    // Runs for both modes and before the names are compared, so these settings are kept even when
    // the names are refused. Against a friend the default Elo is stored in place of the one shown
    // on the other page.
    GameSetup::store(level, vsComputer ? elo : GameSetup::kDefaultElo, gameTime, team);
    if (vsComputer) {
        stage::log("Play with: Elo %d | Time %d | Team %s", elo, gameTime, team.c_str());
        SocketSend::sendPlayNow(GameSetup::kGameId, elo, gameTime, team);
        // PopupFinish::onNewGame reads this mode later to decide which kind of game to ask for
        // again.
        play->playMode = PLAY_WITH_COMPUTER;
        return;
    }
    const std::string name1 = !playerNames.empty() ? playerNames[0] : defaultName(0);
    const std::string name2 = playerNames.size() > 1 ? playerNames[1] : defaultName(1);
    stage::log("Play with: Time %d | Player1: %s | Player2: %s", gameTime, name1.c_str(),
               name2.c_str());
    // Equal names end the attempt here: nothing is sent, the stored names stay as they were and
    // playMode is unchanged. The comparison is exact, so "Anna" and "anna" pass as two players.
    if (name1 == name2) {
        GameUIManager::getInstance()->showToast(ConfigLoader::CFS("txt_name_coincide"),
                                                kToastSeconds, kToastFontSize, false, true);
        return;
    }
    // Stored once they are known to differ, which gives a rematch from PopupFinish two distinct
    // names to send.
    GameSetup::storeNames(name1, name2);
    SocketSend::sendPlayNow(GameSetup::kGameId, gameTime, name1, name2);
    play->playMode = PLAY_WITH_FRIEND;
}
