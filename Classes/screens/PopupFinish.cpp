/*
 * Builds three stacked buttons and turns the one that is tapped into the next step after a game.
 * createPop sets up the base panel and then fills its content layout; each click handler plays the
 * sound, locks the buttons and runs its action. Viewing works on the running game scene and closes
 * the popup, while a new game is requested over the socket from the settings kept in GameSetup and
 * the mode left in GamePlayManager.
 */
#include "screens/PopupFinish.h"

#include <array>
#include <vector>

#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/ChessView.h"
#include "network/SocketSend.h"
#include "scene/Ref.h"
#include "screens/FixedList.h"
#include "screens/GameSetup.h"
#include "screens/TitledButton.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr float kButtonWidthShare = 0.6f;
constexpr float kButtonHeightShare = 0.55f;
constexpr int kListZ = 2;
constexpr int kButtonZ = 4;

}  // namespace

PopupFinish* PopupFinish::createPop() {
    auto* popup = stage::make<PopupFinish>();
    if (!popup) return nullptr;
    // initBase has to come before buildView, which takes its measurements from contentLayout and
    // adds the list to it.
    popup->initBase(kSize, "Finish", false, true);
    popup->buildView();
    return popup;
}

void PopupFinish::buildView() {
    const stage::Size area = contentLayout->getContentSize();
    auto* list = screens::createFixedList(area);
    contentLayout->addChild(list, kListZ);

    const std::array<std::pair<const char*, const char*>, 3> rows = {{
        {res::kButtonBrown, "txt_viewgame"},
        {res::kButtonGreen, "txt_newgame"},
        {res::kButtonRed, "txt_home"},
    }};
    // Three equal rows fill the area. An area of 600 by 600 gives rows of 600 by 200 and, with the
    // shares above, buttons of 360 by 110.
    const stage::Size rowSize{area.width, area.height / 3};
    // The handlers run long after buildView has returned, so the vector is shared: each copy of
    // lockAll keeps the same list alive.
    auto buttons = std::make_shared<std::vector<stage::Button*>>();
    for (const auto& [image, title] : rows) {
        auto* row = stage::Layout::create();
        row->setContentSize(rowSize);
        list->pushBackCustomItem(row);
        auto* button = screens::createSizedButton(
            image, {rowSize.width * kButtonWidthShare, rowSize.height * kButtonHeightShare},
            ConfigLoader::CFS(title), res::kFontRegular);
        button->setPosition(rowSize.width / 2, rowSize.height / 2);
        row->addChild(button, kButtonZ);
        buttons->push_back(button);
    }

    // The buttons are children of this popup, so the lock's raw pointers live
    // as long as the handlers that hold it.
    auto lockAll = [buttons] {
        for (stage::Button* button : *buttons) button->setTouchEnabled(false);
    };
    (*buttons)[0]->addClickEventListener([this, lockAll](stage::Ref*) {
        SoundManager::getInstance()->btnClick();
        lockAll();
        onViewGame();
    });
    (*buttons)[1]->addClickEventListener([lockAll](stage::Ref*) {
        SoundManager::getInstance()->btnClick();
        lockAll();
        onNewGame();
    });
    (*buttons)[2]->addClickEventListener([lockAll](stage::Ref*) {
        SoundManager::getInstance()->btnClick();
        lockAll();
        onHome();
    });
}

void PopupFinish::onEnter() {
    PopupBase::onEnter();
    // Done on entering because createPop has no parent yet to search for the toast.
    keepToastClear();
}

// The note that the game was saved opens with this choice. Left where toasts
// rise, it would cross all three buttons; it rises from the screen's bottom
// edge instead and fades out before it reaches the lowest of them.
void PopupFinish::keepToastClear() {
    stage::Node* parent = getParent();
    stage::Node* toast = parent ? parent->getChildByTag(TAG_TOAST) : nullptr;
    if (!toast) return;
    // For a toast anchored at its centre, half its height puts its lower edge at the parent's zero
    // line: 80 high means y = 40.
    toast->setPositionY(toast->getContentSize().height / 2);
}

void PopupFinish::onViewGame() {
    auto* router = GameUIManager::getInstance();
    if (router->runningScene != SCENE_GAME) return;
    ChessView* game = router->getGameScene();
    if (!game) return;
    // The history is written first and its result handed to the viewer; the popup closes only
    // after the game has taken over.
    game->handleViewGame(game->writeHistory());
    popOut();
}

void PopupFinish::onNewGame() {
    auto* play = GamePlayManager::getInstance();
    play->gameId = GameSetup::kGameId;
    const int elo = GameSetup::storedElo();
    const int time = GameSetup::storedTime();
    const std::string name1 = GameSetup::storedName1();
    const std::string name2 = GameSetup::storedName2();
    // The swapped side is stored again at once, so rematches alternate: white, then black, then
    // white.
    const std::string team = GameSetup::otherTeam(GameSetup::storedTeamText());
    GameSetup::storeTeam(team);
    if (play->playMode == PLAY_WITH_COMPUTER) {
        stage::log("Play with: Elo %d | Time %d | Team %s", elo, time, team.c_str());
        SocketSend::sendPlayNow(GameSetup::kGameId, elo, time, team);
        play->playMode = PLAY_WITH_COMPUTER;
    } else if (play->playMode == PLAY_WITH_FRIEND) {
        stage::log("Play with: Time %d | Player1: %s | Player2: %s", time, name1.c_str(),
                   name2.c_str());
        // This overload takes the time second and then two names, whereas the computer's takes
        // Elo, time and team.
        SocketSend::sendPlayNow(GameSetup::kGameId, time, name1, name2);
        play->playMode = PLAY_WITH_FRIEND;
    }
}

void PopupFinish::onHome() {
    GameUIManager::getInstance()->showLobby();
}
