/*
 * Lays out four piece buttons in one row and turns a tap into a promotion request. The factory
 * runs initBase before buildView, which measures and fills contentLayout. Each button's listener
 * holds its own copy of the player name and piece letter, so a tap needs no lookup.
 */
#include "screens/PromotePopup.h"

#include <array>
#include <cstdio>

#include "app/ConfigLoader.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "network/SocketSend.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace {

// The order is left to right on screen. A letter both picks the picture and is the value sent, so
// the two cannot differ.
constexpr std::array<const char*, 4> kChoices = {"N", "B", "R", "Q"};
constexpr stage::Size kSlotSize{137, 90};
constexpr float kGap = 28;
constexpr float kPieceScale = 0.85f;
constexpr int kRowZ = 2;
constexpr int kSlotZ = 4;
constexpr int kPieceZ = 5;

}  // namespace

PromotePopup* PromotePopup::createPop(const std::string& playerName, const std::string& team) {
    auto* popup = stage::make<PromotePopup>();
    if (!popup) return nullptr;
    popup->initBase(kSize, ConfigLoader::CFS("txt_setting"), false, true);
    popup->buildView(playerName, team);
    return popup;
}

void PromotePopup::buildView(const std::string& playerName, const std::string& team) {
    const stage::Size area = contentLayout->getContentSize();
    auto* row = stage::Layout::create();
    row->setAnchorPoint({0.5f, 0.5f});
    row->setContentSize(area);
    row->setPosition(area.width / 2, area.height / 2);
    contentLayout->addChild(row, kRowZ);

    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const std::string letter = kChoices[i];
        char picture[64];
        std::snprintf(picture, sizeof picture, res::kPiecePattern, letter.c_str(), team.c_str());

        auto* slot =
            stage::Button::create(res::kOptionSelect1, res::kOptionSelected1, res::kOptionSelect1);
        slot->setScale9Enabled(true);
        slot->setContentSize(kSlotSize);
        slot->setAnchorPoint({0, 0.5f});
        // The left edges start half a gap in and advance by 137 + 28 = 165, giving 14, 179, 344
        // and 509. The last slot ends at 646, and half a gap after it makes the row 660 wide.
        slot->setPosition(kGap / 2 + (kSlotSize.width + kGap) * static_cast<float>(i),
                          area.height / 2);
        row->addChild(slot, kSlotZ);

        auto* piece = stage::Sprite::create(picture);
        piece->setScale(kPieceScale);
        piece->setPosition(kSlotSize.width / 2, kSlotSize.height / 2);
        slot->addChild(piece, kPieceZ);

        slot->addClickEventListener([this, playerName, letter](stage::Ref*) {
            SoundManager::getInstance()->btnClick();
            popOut();
            SocketSend::promoteChess(playerName, letter);
        });
    }
}
