// STAND-IN until the popups are written: the end-of-game choice, a panel of
// three buttons: view the game, a new game with the colours swapped, or home.
// Main thread only.
#pragma once

#include <string>

#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/ChessView.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "screens/PopupBase.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"

class PopupFinish : public PopupBase {
  public:
    static PopupFinish* createPop() {
        auto* popup = stage::make<PopupFinish>();
        const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
        auto* dim = stage::Button::create(res::kBlankSquare, res::kBlankSquare, "");
        dim->setScale9Enabled(true);
        dim->setColor({0, 0, 0});
        dim->setOpacity(125);
        dim->setContentSize(visible);
        dim->setPosition(visible.width / 2, visible.height / 2);
        popup->addChild(dim, 1);
        auto* panel = stage::Button::create(res::kPopupBackground, res::kPopupBackground, "");
        panel->setScale9Enabled(true);
        panel->setContentSize({650, 700});
        panel->setPosition(visible.width / 2, visible.height / 2);
        popup->addChild(panel, 1);
        const char* images[] = {res::kButtonBrown, res::kButtonGreen, res::kButtonRed};
        const char* keys[] = {"txt_viewgame", "txt_newgame", "txt_home"};
        for (int i = 0; i < 3; ++i) {
            auto* button = stage::Button::create(images[i], "", "");
            button->setScale9Enabled(true);
            button->setContentSize({365, 98});
            button->setPosition(325, 700 - 82 - 89.0f - 179.0f * static_cast<float>(i));
            button->setTitleFontName(res::kFontRegular);
            button->setTitleFontSize(49);
            button->setTitleText(ConfigLoader::CFS(keys[i]));
            panel->addChild(button, 4);
            popup->buttons[i] = button;
            button->addClickEventListener([popup, i](stage::Ref*) { popup->choose(i); });
        }
        return popup;
    }

    void choose(int index) {
        SoundManager::getInstance()->btnClick();
        for (stage::Button* button : buttons) button->setTouchEnabled(false);
        auto* router = GameUIManager::getInstance();
        if (index == 0) {
            if (router->runningScene != SCENE_GAME) return;
            ChessView* game = router->getGameScene();
            if (!game) return;
            const stage::RefPtr<PopupFinish> keepAlive(this);
            game->handleViewGame(game->writeHistory());
            removeFromParent();
        } else if (index == 1) {
            auto* play = GamePlayManager::getInstance();
            play->gameId = 10000;
            auto& store = stage::UserDefault::getInstance();
            const int elo = store.getIntegerForKey("GAME_ELO", 100);
            const int time = store.getIntegerForKey("GAME_TIME", 180);
            const std::string name1 = store.getStringForKey("GAME_NAME1");
            const std::string name2 = store.getStringForKey("GAME_NAME2");
            const std::string team = store.getStringForKey("GAME_TEAM", "W") == "W" ? "B" : "W";
            store.setStringForKey("GAME_TEAM", team);
            if (play->playMode == PLAY_WITH_COMPUTER) {
                SocketSend::sendPlayNow(10000, elo, time, team);
            } else if (play->playMode == PLAY_WITH_FRIEND) {
                SocketSend::sendPlayNow(10000, time, name1, name2);
            }
        } else {
            router->showLobby();
        }
    }

    stage::Button* buttons[3] = {};
};
