// STAND-IN until the popups are written: the promotion choice, a panel of four
// buttons (knight, bishop, rook, queen in the player's colour) that sends the
// choice to the host and closes. Main thread only.
#pragma once

#include <string>

#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "screens/PopupBase.h"
#include "widgets/Button.h"

class PromotePopup : public PopupBase {
  public:
    static PromotePopup* createPop(std::string name, std::string team) {
        auto* popup = stage::make<PromotePopup>();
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
        panel->setContentSize({689, 350});
        panel->setPosition(visible.width / 2, visible.height / 2);
        popup->addChild(panel, 1);
        const char* letters[] = {"N", "B", "R", "Q"};
        for (int i = 0; i < 4; ++i) {
            auto* button = stage::Button::create(res::kOptionSelect1, res::kOptionSelected1,
                                                 res::kOptionSelect1);
            button->setScale9Enabled(true);
            button->setContentSize({137, 90});
            button->setAnchorPoint({0, 0.5f});
            button->setPosition(21 + 14 + 165.0f * static_cast<float>(i), 175 - 40);
            auto* piece = stage::Sprite::create(std::string("img_portrait/game/chess/") +
                                                letters[i] + team + ".png");
            piece->setScale(0.85f);
            piece->setPosition(68.5f, 45);
            button->addChild(piece, 5);
            const std::string letter = letters[i];
            button->addClickEventListener([popup, name, letter](stage::Ref*) {
                SoundManager::getInstance()->btnClick();
                popup->removeFromParent();
                SocketSend::promoteChess(name, letter);
            });
            panel->addChild(button, 4);
        }
        return popup;
    }
};
