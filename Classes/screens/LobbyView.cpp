/*
 * Builds the lobby: a dock of four buttons below, a header with avatar, name and gold above, and a
 * menu that rises from the dock's last button. init lays both bars out at their final places and
 * then lets them slide in. Taps lead to GameUIManager for popups and sub-screens, while the menu
 * lives in an overlay of its own until it is closed. What the header shows comes from the current
 * user, and updateScene reads it again.
 */
#include "screens/LobbyView.h"

#include <array>
#include <memory>
#include <vector>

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
#include "app/Util.h"
#include "game/User.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "screens/DimLayer.h"
#include "screens/TitledButton.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace {

constexpr float kFontSize = 25;
constexpr float kMenuFontSize = 30;
constexpr int kNameLength = 14;
constexpr float kEntranceRise = 200;
constexpr float kEntranceDelay = 0.2f;
constexpr float kEntranceSeconds = 0.4f;
constexpr float kEaseRate = 0.6f;
constexpr float kDockButtonY = 0.6f;
constexpr float kDockTitleDrop = 5;
// Shares of the visible screen, not of the button: on a 720 by 1280 screen the target is 180 by
// 192.
constexpr stage::Size kDockTouchShare{0.25f, 0.15f};
constexpr float kHeaderSideMargin = 60;
constexpr float kHeaderTopMargin = 20;
constexpr float kBarGap = 20;
// Room kept free at the ends of the header's bars; the gold bar's coin stands
// at its right end.
constexpr float kNameMargin = 10;
constexpr float kGoldMargin = 48;
constexpr float kHeaderButtonGap = 15;
// The distance between menu entries; it also separates the first one from the point the menu rises
// from.
constexpr float kMenuStep = 95;
constexpr float kMenuTitleGap = 12;
constexpr int kMenuTitleOutline = 2;
constexpr float kMenuSeconds = 0.2f;
constexpr std::uint8_t kMenuDim = 125;
constexpr int kBackgroundZ = 1;
constexpr int kBarZ = 2;
// Above the bars' 2, so that the overlay covers the dock and the header, which are its siblings in
// the scene.
constexpr int kMenuZ = 9;
constexpr int kButtonZ = 4;
constexpr int kIconZ = 5;
constexpr int kLabelZ = 6;

stage::Size visible() {
    return stage::Director::getInstance()->getVisibleSize();
}

// Dereferences the current user without a check, so one must be set before the lobby is built or
// refreshed.
User& user() {
    return *GamePlayManager::getInstance()->currentUser;
}

struct DockEntry {
    const char* textKey;
    const char* image;
    bool enabled;
    // Null where addDock chooses the handler itself: the menu button needs its own position, which
    // a plain member pointer cannot carry.
    void (LobbyView::*onTap)();
};

struct MenuEntry {
    const char* image;
    const char* textKey;
    bool enabled;
    // Runs before the click sound and the close; null for the inert entries.
    void (*action)();
    // Logged on a tap; null where nothing is to be logged.
    const char* logLine;
};

void openSetting() {
    GameUIManager::getInstance()->showPopup(POPUP_SETTING);
}

void openSaved() {
    GameUIManager::getInstance()->showPopup(POPUP_SAVED);
}

// The order is the order on screen from the bottom up: the first entry ends nearest to the dock.
constexpr std::array<MenuEntry, 5> kMenu = {{
    {res::kIconRank, "txt_rank", false, nullptr, "Click rank"},
    {res::kIconSetting, "txt_setting", true, &openSetting, nullptr},
    {res::kIconFriend, "txt_invite", false, nullptr, "Click invite"},
    {res::kIconSave, "txt_saved", true, &openSaved, nullptr},
    {res::kIconQuestion, "txt_help", false, nullptr, "Click help"},
}};

// The drop-up menu: a dimming overlay with its entries; it folds back into
// its origin and removes itself. The folding entries take no tap either: a
// second tap on one would open its popup again over the first, and they pass
// over the dock's button while they sink into it.
void closeShowMenu(stage::Button* overlay, const std::vector<stage::Button*>& entries,
                   stage::Vec2 origin) {
    // A second tap on the overlay while it fades would otherwise start another close with a second
    // removal.
    overlay->setTouchEnabled(false);
    overlay->runAction(stage::EaseOut::create(stage::FadeOut::create(kMenuSeconds), kEaseRate));
    for (stage::Button* entry : entries) {
        entry->setTouchEnabled(false);
        entry->runAction(
            stage::EaseOut::create(stage::Spawn::create(stage::MoveTo::create(kMenuSeconds, origin),
                                                        stage::FadeOut::create(kMenuSeconds)),
                                   kEaseRate));
    }
    // Waits as long as the fades and moves above, so they finish first. Removing the overlay takes
    // the entries with it, and their pointers must not be used after that.
    overlay->runAction(stage::Sequence::create(stage::DelayTime::create(kMenuSeconds),
                                               stage::RemoveSelf::create()));
}

}  // namespace

LobbyView* LobbyView::createScene() {
    auto* scene = new LobbyView();
    scene->init();
    scene->autorelease();
    return scene;
}

bool LobbyView::init() {
    if (!stage::Scene::init()) return false;
    addBackground();
    stage::Node* dock = addDock();
    stage::Node* header = addHeader();
    // The slides start from where the nodes stand, so they come after the layout. The negative
    // rise brings the dock up from below, the positive one brings the header down from above.
    slideIn(dock, -kEntranceRise);
    slideIn(header, kEntranceRise);
    return true;
}

void LobbyView::addBackground() {
    auto* background = stage::Sprite::create(res::kBackground);
    background->setContentSize(visible());
    background->setPosition(visible().width / 2, visible().height / 2);
    addChild(background, kBackgroundZ);
}

stage::Node* LobbyView::addDock() {
    // The position in this table is also the position on the dock, and the code below recognises
    // the menu button by its index 3. Moving an entry means adjusting that test too.
    static constexpr std::array<DockEntry, 4> kDock = {{
        {"txt_practice", res::kButtonPractice, true, &LobbyView::onClickPractice},
        {"txt_online_rank", res::kButtonOnlineRank, true, &LobbyView::onClickOnlineRank},
        {"txt_play_betting", res::kButtonPlayBet, false, nullptr},
        {"txt_show", res::kButtonShow, true, nullptr},
    }};

    auto* dock = stage::Sprite::create(res::kDock);
    // The buttons take the dock's colour but keep their own opacity: they
    // rise with it at full strength while the dock itself fades in.
    dock->setCascadeColorEnabled(true);
    dock->setAnchorPoint({0.5f, 0});
    dock->setPosition(visible().width / 2, 0);
    addChild(dock, kBarZ);
    const stage::Size dockSize = dock->getContentSize();

    for (std::size_t i = 0; i < kDock.size(); ++i) {
        const DockEntry& entry = kDock[i];
        auto* button = stage::Button::create(entry.image);
        button->setAnchorPoint({0.5f, 0});
        // Centres the buttons in four equal columns, at 12.5, 37.5, 62.5 and 87.5 percent of the
        // dock's width.
        button->setPosition(dockSize.width * (0.125f + 0.25f * static_cast<float>(i)),
                            dockSize.height * kDockButtonY);
        button->setTitleFontName(res::kFontRegular);
        button->setTitleFontSize(kFontSize);
        button->setTitleText(ConfigLoader::CFS(entry.textKey));
        stage::Label* title = button->getTitleLabel();
        title->setAnchorPoint({0.5f, 1});
        // A negative y inside the button hangs the caption below its lower edge.
        title->setPosition(button->getContentSize().width / 2, -kDockTitleDrop);
        screens::setCaptionedEnabled(button, entry.enabled);
        dock->addChild(button, kButtonZ);

        // A larger, invisible target around the button, so a thumb on its
        // caption counts too.
        auto* area = stage::Button::create(res::kBlankSquare);
        // Nine-slice scaling lets the blank image take the size set next instead of its own.
        area->setScale9Enabled(true);
        area->setContentSize(
            {visible().width * kDockTouchShare.width, visible().height * kDockTouchShare.height});
        area->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        // Opacity hides the area while it goes on taking taps, which hiding it by visibility would
        // stop.
        area->setOpacity(0);
        area->setEnabled(entry.enabled);
        button->addChild(area, kButtonZ);

        // One handler is shared by the button and the area around it, so a tap on either does the
        // same.
        std::function<void()> onTap;
        if (entry.onTap) {
            onTap = [this, fn = entry.onTap] { (this->*fn)(); };
        } else if (i == 3) {
            // The world position is worked out at the tap, not here, because the dock is still to
            // be moved by its entrance. It is the middle of the button's lower edge.
            onTap = [this, button] {
                onClickShow(button->convertToWorldSpace({button->getContentSize().width / 2, 0}));
            };
        } else {
            // An empty lambda rather than an unset function: calling an empty std::function
            // throws.
            onTap = [] {};
        }
        button->addClickEventListener([onTap](stage::Ref*) { onTap(); });
        area->addClickEventListener([onTap](stage::Ref*) { onTap(); });
    }
    return dock;
}

stage::Node* LobbyView::addHeader() {
    // The header is as tall as the avatar's frame image, which the avatar and the buttons are
    // lined up with.
    const float headerHeight = Util::getSizeRes(res::kAvatarFrame).height;
    auto* header = stage::Layout::create();
    header->setAnchorPoint({0.5f, 1});
    header->setContentSize({visible().width - kHeaderSideMargin, headerHeight});
    header->setPosition(visible().width / 2, visible().height - kHeaderTopMargin);
    addChild(header, kBarZ);

    avatar = Avatar::createWithFrame(0);
    avatar->change(user().avatarId);
    const stage::Size avatarSize = avatar->getSize();
    avatar->setPosition(avatarSize.width / 2, avatarSize.height / 2);
    avatar->onClickAvatar([this] { openProfile(); });
    header->addChild(avatar, kBarZ);

    // Adds one text bar to the right of the avatar, its left end at the avatar's width plus 20. y
    // is the bar's middle: with an avatar 120 high, gold stands at 30 and the name above it at 90.
    auto addBar = [&](float y) {
        auto* bar = stage::Sprite::create(res::kTextBackground);
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(avatarSize.width + kBarGap, y);
        header->addChild(bar, kBarZ);
        return bar;
    };
    stage::Sprite* goldBar = addBar(avatarSize.height * 0.25f);
    const stage::Size barSize = goldBar->getContentSize();
    auto* gold = stage::Sprite::create(res::kIconGold);
    gold->setAnchorPoint({1, 0.5f});
    gold->setPosition(barSize.width, barSize.height / 2);
    goldBar->addChild(gold, kIconZ);
    goldLabel = stage::Label::createWithTTF(StringUtil::longToString(user().gold),
                                            res::kFontRegular, kFontSize);
    goldLabel->setPosition(barSize.width / 2, barSize.height / 2);
    goldBar->addChild(goldLabel, kLabelZ);
    textfit::setTextWithin(goldLabel, goldLabel->getString(), kGoldMargin);

    stage::Sprite* nameBar = addBar(avatarSize.height * 0.75f);
    nameLabel = stage::Label::createWithTTF(StringUtil::cutString(user().name, kNameLength),
                                            res::kFontRegular, kFontSize);
    // The gold bar's size serves here as well, since addBar makes both bars from the same image.
    nameLabel->setPosition(barSize.width / 2, barSize.height / 2);
    nameBar->addChild(nameLabel, kLabelZ);
    textfit::setTextWithin(nameLabel, nameLabel->getString(), kNameMargin);

    auto* shop = stage::Button::create(res::kButtonShop);
    shop->setAnchorPoint({1, 0.5f});
    shop->setPosition(header->getContentSize().width, headerHeight / 2);
    header->addChild(shop, kButtonZ);
    auto* time = stage::Button::create(res::kButtonTime);
    time->setAnchorPoint({1, 0.5f});
    // Both buttons are anchored at their right ends, so this one is moved left by its own width
    // and the gap. The space between them is exactly 15 when the two images are equally wide.
    time->setPosition(shop->getPosition() +
                      stage::Vec2(-time->getContentSize().width - kHeaderButtonGap, 0));
    header->addChild(time, kButtonZ);
    return header;
}

// The first step takes no time: it shifts the node by rise and hides it. After the delay the
// opposite shift brings it back while it fades in, so it ends where the layout put it. The dock at
// y 0 goes to -200 and returns to 0; the two shifts must cancel out.
void LobbyView::slideIn(stage::Node* node, float rise) {
    node->runAction(stage::Sequence::create(
        stage::Spawn::create(stage::MoveBy::create(0, {0, rise}), stage::FadeOut::create(0)),
        stage::DelayTime::create(kEntranceDelay),
        stage::EaseIn::create(
            stage::Spawn::create(stage::MoveBy::create(kEntranceSeconds, {0, -rise}),
                                 stage::FadeIn::create(kEntranceSeconds)),
            kEaseRate)));
}

void LobbyView::openProfile() {
    GameUIManager::getInstance()->showPopup(POPUP_PROFILE);
    SoundManager::getInstance()->playSFX(res::kSoundTick, false);
}

void LobbyView::onClickPractice() {
    SoundManager::getInstance()->btnClick();
    GameUIManager::getInstance()->showLobbyScreen(LOBBY_PRACTICE);
}

void LobbyView::onClickOnlineRank() {
    SoundManager::getInstance()->btnClick();
    GameUIManager::getInstance()->showLobbyScreen(LOBBY_LESSON);
}

void LobbyView::onClickPlaybetting() {
    SoundManager::getInstance()->btnClick();
}

// Opens the menu: all entries start invisible at origin and rise to their places while the overlay
// darkens. origin is a world position that is used directly inside the overlay, so the overlay has
// to share the world's origin and scale.
void LobbyView::onClickShow(const stage::Vec2& origin) {
    SoundManager::getInstance()->btnClick();
    auto* overlay = screens::createDimLayer(kMenuDim);
    addChild(overlay, kMenuZ);

    // Shared because the listeners outlive this method: the overlay's and the five entries' each
    // hold the vector. It stores raw pointers, so it keeps no button alive and forms no ownership
    // cycle with the buttons that hold the listeners.
    auto entries = std::make_shared<std::vector<stage::Button*>>();
    for (const MenuEntry& entry : kMenu) {
        auto* button = stage::Button::create(entry.image);
        button->setPosition(origin);
        button->setOpacity(0);
        button->setTitleFontName(res::kFontRegular);
        button->setTitleFontSize(kMenuFontSize);
        button->setTitleText(ConfigLoader::CFS(entry.textKey));
        screens::setCaptionedEnabled(button, entry.enabled);
        // The caption ends just left of its icon, whatever its length, and is
        // outlined so that it reads over the dimmed panel behind it.
        stage::Label* title = button->getTitleLabel();
        title->setAnchorPoint({1, 0.5f});
        title->setPosition(-kMenuTitleGap, button->getContentSize().height / 2);
        title->enableOutline(stage::Color4B::BLACK, kMenuTitleOutline);
        overlay->addChild(button, kButtonZ);
        // Pushed in the order of kMenu, which the loops below rely on when they use one index for
        // both.
        entries->push_back(button);
    }

    // The overlay starts fully clear and fades to the menu's dimming of 125, not to full opacity.
    overlay->setOpacity(0);
    overlay->runAction(
        stage::EaseIn::create(stage::FadeTo::create(kMenuSeconds, kMenuDim), kEaseRate));
    for (std::size_t j = 0; j < entries->size(); ++j) {
        // j + 1 keeps the origin itself free: the first entry stops 95 above it, the fifth 475
        // above it.
        const stage::Vec2 target = origin + stage::Vec2(0, kMenuStep * static_cast<float>(j + 1));
        (*entries)[j]->runAction(
            stage::EaseIn::create(stage::Spawn::create(stage::MoveTo::create(kMenuSeconds, target),
                                                       stage::FadeIn::create(kMenuSeconds)),
                                  kEaseRate));
    }

    // The overlay owns the entries, so the raw pointers live as long as it.
    overlay->addClickEventListener(
        [overlay, entries, origin](stage::Ref*) { closeShowMenu(overlay, *entries, origin); });
    for (std::size_t j = 0; j < entries->size(); ++j) {
        // The listener keeps this reference after the method returns, which works because kMenu
        // has static storage; a local copy of the entry would dangle.
        const MenuEntry& entry = kMenu[j];
        (*entries)[j]->addClickEventListener([overlay, entries, origin, &entry](stage::Ref*) {
            if (entry.logLine) stage::log("%s", entry.logLine);
            // The popup opens while the menu is still there, and the menu then folds away.
            if (entry.action) entry.action();
            SoundManager::getInstance()->btnClick();
            closeShowMenu(overlay, *entries, origin);
        });
    }
    updateScene();
}

// Brings the header up to date after the user's avatar, name or gold has changed. A null widget is
// skipped.
void LobbyView::updateScene() {
    if (avatar) avatar->change(user().avatarId);
    if (nameLabel) textfit::setTextWithin(nameLabel, user().name, kNameMargin);
    if (goldLabel) {
        textfit::setTextWithin(goldLabel, StringUtil::longToString(user().gold), kGoldMargin);
    }
}
