#include "screens/SavedView.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/GameUIManager.h"
#include "app/Json.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "app/StoredValues.h"
#include "game/ChessView.h"
#include "game/SavedGameRecord.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr float kRowsPerPage = 5.5f;
constexpr float kInset = 30;
constexpr float kLabelGap = 40;
constexpr float kLabelWidthShare = 0.85f;
// Room kept free above and below a row's label.
constexpr float kLabelMargin = 10;
constexpr float kFontSize = 32;
constexpr float kReplayDelay = 0.7f;
constexpr int kListZ = 2;
constexpr int kBackgroundZ = 1;
constexpr int kTapZ = 4;
constexpr int kIconZ = 5;

// A row has room for three lines of its label, and even of the narrowest
// letters no more than fifty fit on a line: this holds more than a row can
// show. The save time that the game writes takes one line; a longer stored
// text is cut before it is laid out, which would take seconds for a megabyte,
// and then cut to the lines that the row has room for.
constexpr std::size_t kShownSaveTimeBytes = 160;

// The save time as written, without the line break that ends it.
std::string saveTimeOf(const std::string& record) {
    json::Document document;
    std::string when;
    if (json::parse(record, document)) {
        when = stored::cutText(json::getString(document, "dateTime"), kShownSaveTimeBytes,
                               "save time of a game");
    }
    while (!when.empty() && (when.back() == '\n' || when.back() == ' ')) when.pop_back();
    return when;
}

void openReplay(const std::string& record) {
    SoundManager::getInstance()->btnClick();
    auto* router = GameUIManager::getInstance();
    router->showGame();
    ChessView* game = router->getGameScene();
    if (!game) return;
    game->runAction(stage::Sequence::create(stage::DelayTime::create(kReplayDelay),
                                            stage::CallFunc::create([game, record] {
                                                game->handleViewGame(record);
                                                game->saveAtFinish = true;
                                            })));
}

}  // namespace

SavedView* SavedView::createPop() {
    auto* popup = stage::make<SavedView>();
    if (!popup) return nullptr;
    popup->initBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_saved"), true, true);
    const stage::Size area = popup->contentLayout->getContentSize();
    popup->rowHeight = area.height / kRowsPerPage;

    auto* list = stage::ListView::create();
    list->setDirection(stage::ScrollDirection::VERTICAL);
    list->setContentSize(area);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(area.width / 2, area.height / 2);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(true);
    popup->contentLayout->addChild(list, kListZ);

    const int count = SavedGameRecord::count();
    stage::log("Count save %d", count);
    for (int n = 0; n <= count; ++n) {
        const std::string record = SavedGameRecord::load(n);
        if (!record.empty()) list->pushBackCustomItem(popup->initItem(record));
    }
    return popup;
}

void SavedView::outFunction() {
    GameUIManager::getInstance()->showRecentLBScreen();
}

stage::Widget* SavedView::initItem(const std::string& record) {
    const float width = contentLayout->getContentSize().width;
    auto* row = stage::Layout::create();
    row->setContentSize({width, rowHeight});

    auto* background = stage::NineSliceSprite::create(res::kItemBackground);
    background->setContentSize(row->getContentSize());
    background->setPosition(width / 2, rowHeight / 2);
    row->addChild(background, kBackgroundZ);

    auto* tapArea = stage::Button::create(res::kBlankSquare);
    tapArea->setScale9Enabled(true);
    tapArea->setContentSize(row->getContentSize());
    tapArea->setPosition(width / 2, rowHeight / 2);
    tapArea->setOpacity(0);
    tapArea->addClickEventListener([record](stage::Ref*) { openReplay(record); });
    row->addChild(tapArea, kTapZ);

    auto* icon = stage::Sprite::create(res::kIconSave);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(kInset, rowHeight / 2);
    row->addChild(icon, kIconZ);
    const float iconWidth = icon->getContentSize().width;

    auto* label = stage::Label::createWithTTF("", res::kFontRegular, kFontSize);
    label->setHorizontalAlignment(stage::TextHAlignment::LEFT);
    label->setMaxLineWidth((width - iconWidth - kLabelGap) * kLabelWidthShare);
    // However long the stored text, it stays on its own row.
    textfit::cutToHeight(label, saveTimeOf(record), rowHeight - 2 * kLabelMargin);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(kInset + iconWidth + kInset, rowHeight / 2);
    row->addChild(label, kIconZ);
    return row;
}
