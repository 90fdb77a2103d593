/*
 * Shows a player's card in a closeable, animated popup, with an empty edit callback to keep it
 * read only.
 */
#include "screens/PlayerInfo.h"

#include "app/ConfigLoader.h"
#include "app/ResourcePaths.h"
#include "scene/Ref.h"
#include "screens/PlayerCard.h"

PlayerInfo* PlayerInfo::createPop(const Player* player) {
    auto* popup = stage::make<PlayerInfo>();
    if (!popup) return nullptr;
    popup->initBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_info"), true, true);
    // Needs initBase first, which creates contentLayout. A null player gives default facts: no
    // name, and zeros elsewhere.
    popup->nameLabel = PlayerCard::build(popup->contentLayout,
                                         player ? PlayerFacts::of(*player) : PlayerFacts{}, {});
    return popup;
}
