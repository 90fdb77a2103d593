/*
 * Builds the game scene's frame, with its background, bottom row of buttons and sliding menu, and
 * turns taps into requests. Hint and undo taps go straight out through SocketSend, while leaving,
 * offering a draw and resigning first ask a yes/no question; none of these handlers changes the
 * game itself. Saving is handled here, steered by viewMode and saveAtFinish. onClickMenu builds
 * the menu and sets menuLayer, and closeMenu relies on that pointer to know that a menu is open.
 * The seat look-ups answer with null or an empty text when nobody fits, so callers check the
 * result.
 */
#include "game/GameView.h"

#include <cstdio>
#include <utility>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/SavedGameRecord.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {

constexpr float kBottomRowY = 0.055f;
constexpr float kBottomRowDelay = 0.2f;
// The first button grows in 0.3 s and each later one takes 0.1 s longer, so after the shared 0.2 s
// delay they are full size at 0.5, 0.6, 0.7 and 0.8 s.
constexpr float kBottomRowFirstGrow = 0.3f;
constexpr float kBottomRowGrowStep = 0.1f;
constexpr stage::Vec2 kMenuButtonAt{0.1f, 0.94f};
constexpr float kMenuLeft = 10;
constexpr std::uint8_t kMenuDim = 80;
constexpr float kMenuOpenSeconds = 0.4f;
constexpr float kMenuCloseSeconds = 0.3f;
// Tied to the quarter height of an entry in onClickMenu and to the indices in entryEnabled; a
// change here needs both changed too.
constexpr int kMenuEntries = 4;
constexpr float kEntryIconX = 0.17f;
constexpr float kEntryTitleX = 0.37f;
constexpr float kEntryTitleSize = 25;
constexpr stage::Color3B kEntryTitle{64, 32, 10};
constexpr stage::Color3B kEntryTitleDisabled{96, 96, 96};
constexpr int kMenuZ = 9;

void toast(const std::string& text) {
    GameUIManager::getInstance()->showToast(text, 1.5f, 32, false, true);
}

// A yes/no question whose "yes" sends one request.
void confirm(const char* titleKey, const char* messageKey, void (*onYes)()) {
    // onYes is a plain function pointer, so only lambdas without captures fit and the dialog holds
    // no pointer to the scene. "No" does nothing.
    GameUIManager::getInstance()->showDialog2Btn(
        ConfigLoader::CFS(titleKey), ConfigLoader::CFS(messageKey), ConfigLoader::CFS("txt_yes"),
        onYes, ConfigLoader::CFS("txt_no"), [] {}, true);
}

}  // namespace

// One row of the menu table. The title is looked up by its key each time the menu is built, and
// the action runs on the scene that built it.
struct GameView::MenuEntry {
    const char* icon;
    const char* titleKey;
    void (GameView::*action)();
};

GameView* GameView::create() {
    return stage::make<GameView>();
}

GameView::~GameView() = default;

bool GameView::init() {
    if (!stage::Scene::init()) return false;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    auto* background = stage::Sprite::create(res::kBackground);
    const stage::Size picture = background->getContentSize();
    // Guards the division: a picture without a size keeps its own scale. Each axis is scaled by
    // itself, so the picture fills the screen even if its proportions change.
    if (picture.width > 0 && picture.height > 0) {
        background->setScale(visible.width / picture.width, visible.height / picture.height);
    }
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, 1);
    addBottomRow();
    addMenuButton();
    // Index 0 is the lower seat and index 1 the upper one.
    seatPositions = {{visible.width * 0.5f, visible.height * 0.16f},
                     {visible.width * 0.5f, visible.height * 0.88f}};
    players.clear();
    return true;
}

void GameView::addBottomRow() {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const char* images[] = {res::kButtonChat, res::kButtonEmotion, res::kButtonSuggest,
                            res::kButtonUndo};
    // The three arrays run in parallel: the same index gives a button's image, the member that
    // keeps it and its handler. Reordering one means reordering all.
    stage::Button** slots[] = {&btnChat, &btnEmo, &btnSuggest, &btnUndo};
    void (GameView::*handlers[])(stage::Ref*) = {&GameView::onClickChat, &GameView::onClickEmo,
                                                 &GameView::onClickSuggest, &GameView::onClickUndo};
    for (int i = 0; i < 4; ++i) {
        auto* button = stage::Button::create(images[i], "", "");
        // Disabled from the start, so a tap while the button grows sends no request; enabling is a
        // separate step.
        button->setEnabled(false);
        // Centres the buttons in four equal columns, at 12.5, 37.5, 62.5 and 87.5 percent of the
        // width.
        button->setPosition(visible.width * (0.25f * static_cast<float>(i) + 0.125f),
                            visible.height * kBottomRowY);
        button->setScale(0);
        button->runAction(stage::Sequence::create(
            stage::DelayTime::create(kBottomRowDelay),
            stage::EaseBackOut::create(stage::ScaleTo::create(
                kBottomRowFirstGrow + kBottomRowGrowStep * static_cast<float>(i), 1))));
        auto handler = handlers[i];
        button->addClickEventListener(
            [this, handler](stage::Ref* sender) { (this->*handler)(sender); });
        addChild(button, 4);
        *slots[i] = button;
    }
}

void GameView::addMenuButton() {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    btnMenu = stage::Button::create(res::kButtonOption, "", "");
    btnMenu->setPosition(visible.width * kMenuButtonAt.x, visible.height * kMenuButtonAt.y);
    btnMenu->addClickEventListener([this](stage::Ref*) {
        // The menu hangs from half a button height below the button's anchor point: with that
        // point at y 940 and a height of 80, the panel's top comes to y 900.
        const stage::Vec2 at = btnMenu->convertToWorldSpaceAR({0, 0});
        onClickMenu({at.x, at.y - btnMenu->getContentSize().height / 2});
    });
    addChild(btnMenu, 4);
}

void GameView::handleChatTable(json::Document&) {}

void GameView::showMessage(const std::string& text) {
    toast(text);
}

void GameView::leave() {
    GameUIManager::getInstance()->showLobby();
}

// The result points into players, which keeps ownership; it is the first match, or null.
Player* GameView::getPlByName(const std::string& name) const {
    for (const auto& player : players) {
        if (player->name == name) return player.get();
    }
    return nullptr;
}

Player* GameView::getPlByTeam(const std::string& team) const {
    for (const auto& player : players) {
        if (player->team == team) return player.get();
    }
    return nullptr;
}

std::string GameView::getTeam(const std::string& name) const {
    const Player* player = getPlByName(name);
    return player ? player->team : "";
}

// The pointer is only compared, not read, so one that is no longer in the list gives the empty
// text.
std::string GameView::getTeam(Player* player) const {
    for (const auto& seat : players) {
        if (seat.get() == player) return seat->team;
    }
    return "";
}

void GameView::onClickChat(stage::Ref*) {
    stage::log("On click chat");
    SoundManager::getInstance()->btnClick();
}

void GameView::onClickEmo(stage::Ref*) {
    stage::log("On click emo");
    SoundManager::getInstance()->btnClick();
}

// Only asks; the hint and the count that is left are shown by ChessView::handleSuggest.
void GameView::onClickSuggest(stage::Ref*) {
    stage::log("On click suggest");
    SoundManager::getInstance()->btnClick();
    SocketSend::sendSuggest();
}

void GameView::onClickUndo(stage::Ref*) {
    stage::log("On click undo");
    SoundManager::getInstance()->btnClick();
    SocketSend::sendUndo();
}

// The seat whose draw offers count: the user's own against the computer, the side to move between
// two friends, none in other modes. ChessView::handleDraw picks the seat for drawLeft by the same
// modes, so the two must stay in step.
Player* GameView::drawSeat() const {
    const int mode = GamePlayManager::getInstance()->playMode;
    if (mode == PLAY_WITH_COMPUTER) return myPlayer ? getPlByName(myPlayer->name) : nullptr;
    if (mode == PLAY_WITH_FRIEND) return getPlByTeam(turnTeam);
    return nullptr;
}

// The index is the entry's place in the kMenu table. Entry 0, leaving, falls to the default and
// can always be tapped.
bool GameView::entryEnabled(int index) const {
    switch (index) {
        case 1: {
            const Player* seat = drawSeat();
            // Without a seat there is no count to run out, so only a finished game blocks the
            // offer.
            return !(seat && seat->drawLeft <= 0) && viewMode != VIEW_FINISHED;
        }
        case 2:
            return viewMode != VIEW_FINISHED;
        case 3:
            // During play this entry switches saving on and off, so it stays open; it closes only
            // when a finished game already has saveAtFinish set.
            return !(viewMode == VIEW_FINISHED && saveAtFinish);
        default:
            return true;
    }
}

void GameView::onClickMenu(stage::Vec2 anchor) {
    static constexpr MenuEntry kMenu[kMenuEntries] = {
        {res::kIconLeave, "txt_out_game", &GameView::onMenuLeave},
        {res::kIconDraw, "txt_offer_draw", &GameView::onMenuOfferDraw},
        {res::kIconResign, "txt_resign", &GameView::onMenuResign},
        {res::kIconSave, "txt_save_game", &GameView::onMenuSave},
    };
    stage::log("On click menu");
    SoundManager::getInstance()->btnClick();
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    // Kept so that closeMenu can slide the panel out at the same height.
    menuAnchorY = anchor.y;

    auto* layer = stage::Layer::create();
    addChild(layer, kMenuZ);
    menuLayer = layer;
    // Covers the whole screen below the panel, so a tap beside the menu lands here and closes it.
    // It starts fully transparent and fades up to kMenuDim.
    menuDimmer = stage::Button::create(res::kBlankSquare, res::kBlankSquare, "");
    menuDimmer->setScale9Enabled(true);
    menuDimmer->setContentSize(visible);
    menuDimmer->setPosition(visible.width / 2, visible.height / 2);
    menuDimmer->setColor({0, 0, 0});
    menuDimmer->setOpacity(0);
    menuDimmer->addClickEventListener([this](stage::Ref*) { closeMenu(); });
    layer->addChild(menuDimmer, 1);

    menuPanel = stage::Sprite::create(res::kGameMenuBackground);
    menuPanel->setAnchorPoint({0, 1});
    const stage::Size panel = menuPanel->getContentSize();
    // With the anchor at the top left corner, x = -width puts the panel just outside the left
    // edge.
    menuPanel->setPosition(-panel.width, anchor.y);
    layer->addChild(menuPanel, 2);

    const stage::Size entry{panel.width, panel.height * 0.25f};
    for (int i = 0; i < kMenuEntries; ++i) {
        auto* button = stage::Button::create(res::kBlankSquare, "", "");
        button->setScale9Enabled(true);
        // The button's own picture is invisible at opacity 0; if opacity cascaded, its icon and
        // title would vanish with it.
        button->setCascadeOpacityEnabled(false);
        button->setOpacity(0);
        button->setAnchorPoint({0.5f, 1});
        button->setContentSize(entry);
        // Entries hang from the panel's top edge downwards: in a panel 400 high their tops lie at
        // 400, 300, 200 and 100.
        button->setPosition(panel.width * 0.5f,
                            panel.height - static_cast<float>(i) * entry.height);
        menuPanel->addChild(button, 4);
        auto* icon = stage::Sprite::create(kMenu[i].icon);
        icon->setPosition(entry.width * kEntryIconX, entry.height * 0.5f);
        button->addChild(icon, 5);
        // Judged once, while the menu is built. The touch setting below is what blocks the tap;
        // the grey title only shows it.
        const bool enabled = entryEnabled(i);
        auto* title = stage::Label::createWithTTF(ConfigLoader::CFS(kMenu[i].titleKey),
                                                  res::kFontBold, kEntryTitleSize);
        title->setColor(enabled ? kEntryTitle : kEntryTitleDisabled);
        title->setAnchorPoint({0, 0.5f});
        title->setPosition(entry.width * kEntryTitleX, entry.height * 0.5f);
        button->addChild(title, 5);
        button->setTouchEnabled(enabled);
        const auto action = kMenu[i].action;
        button->addClickEventListener([this, action](stage::Ref*) { (this->*action)(); });
    }

    menuDimmer->runAction(stage::FadeTo::create(kMenuOpenSeconds, kMenuDim));
    menuPanel->runAction(
        stage::EaseBackOut::create(stage::MoveTo::create(kMenuOpenSeconds, {kMenuLeft, anchor.y})));
}

void GameView::closeMenu() {
    stage::Layer* layer = menuLayer.get();
    if (!layer) return;
    // Cleared before the slide starts, so a second call during the animation returns at once and
    // does not start another one.
    menuLayer.reset();
    menuDimmer->setTouchEnabled(false);
    menuDimmer->runAction(stage::FadeOut::create(kMenuCloseSeconds));
    const float width = menuPanel->getContentSize().width;
    menuPanel->runAction(
        stage::EaseBackIn::create(stage::MoveTo::create(kMenuCloseSeconds, {-width, menuAnchorY})));
    // The entries stay on screen while the panel slides out, so their touch is switched off to
    // keep a late tap from running an action.
    for (stage::Node* entry : menuPanel->getChildren()) {
        if (auto* button = dynamic_cast<stage::Button*>(entry)) button->setTouchEnabled(false);
    }
    // Waits as long as the slide and the fade take, then removes the layer together with the
    // dimmer and the panel in it.
    layer->runAction(stage::Sequence::create(stage::DelayTime::create(kMenuCloseSeconds),
                                             stage::RemoveSelf::create()));
}

void GameView::onMenuLeave() {
    stage::log("Click out");
    closeMenu();
    // Yes only sends the request; the scene is not left here.
    confirm("txt_out_game", "txt_out_msg", [] { SocketSend::sendBackGame(); });
}

void GameView::onMenuOfferDraw() {
    stage::log("Click offer draw");
    closeMenu();
    confirm("txt_offer_draw", "txt_draw_msg", [] { SocketSend::sendOfferDraw(); });
}

void GameView::onMenuResign() {
    stage::log("Click resign");
    closeMenu();
    confirm("txt_resign", "txt_resign_msg", [] { SocketSend::sendResign(); });
}

// The menu may have been opened before the game ended, so the entry's state is
// judged again at the tap: a finished game that is already saved stays as it is.
void GameView::onMenuSave() {
    stage::log("Click save");
    closeMenu();
    if (viewMode != VIEW_FINISHED) {
        // Nothing is stored during play: the tap only flips the wish, so a second tap takes it
        // back.
        saveAtFinish = !saveAtFinish;
        toast(ConfigLoader::CFS(saveAtFinish ? "txt_enable_save" : "txt_disable_save"));
        return;
    }
    if (saveAtFinish || GameUIManager::getInstance()->runningScene != SCENE_GAME) return;
    // From here on the flag also marks the game as saved, which stops a second store and greys out
    // the entry when the menu is next built.
    saveAtFinish = true;
    storeSavedGame();
}

// Only a game that is on the disk is said to be saved: one that the store can
// keep in memory only is gone after a restart, and the player is told so.
void GameView::storeSavedGame() {
    const SavedGameRecord::Saved saved = SavedGameRecord::store(writeHistory());
    const char* said = "txt_game_save";
    // Number 0 means that nothing was stored, so it is tested before onDisk, which only tells
    // where a stored game lies.
    if (saved.number == 0) {
        said = "txt_game_not_saved";
    } else if (!saved.onDisk) {
        said = "txt_game_save_run";
    }
    toast(ConfigLoader::CFS(said));
}
