/*
 * Builds the popup with the current user's card and lets the user ask for another name. The
 * factory fills the card and keeps its name label; a callback from the card opens the editor,
 * whose text goes out as a request. The label changes only when updatePopup copies the name from
 * the user record into it.
 */
#include "screens/ProfileView.h"

#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/User.h"
#include "network/SocketSend.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "screens/PlayerCard.h"
#include "screens/PopupText.h"
#include "services/Log.h"
#include "widgets/Layout.h"

namespace {

constexpr int kEditorZ = 9;

// Dereferences without a check, so currentUser must be set before the popup is created or
// refreshed.
const User& user() {
    return *GamePlayManager::getInstance()->currentUser;
}

}  // namespace

ProfileView* ProfileView::createPop() {
    auto* popup = stage::make<ProfileView>();
    if (!popup) return nullptr;
    popup->initBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_profile"), true, true);
    popup->nameLabel = PlayerCard::build(popup->contentLayout, PlayerFacts::of(user()),
                                         [popup] { popup->openNameEditor(); });
    return popup;
}

void ProfileView::openNameEditor() {
    SoundManager::getInstance()->playSFX(res::kSoundTick, false);
    // The host's reply to the request refreshes the lobby and this popup.
    auto* editor = PopupText::create(
        ConfigLoader::CFS("txt_edit_name"), "", ConfigLoader::CFS("txt_ok"),
        [](const std::string& name) { SocketSend::sendEditName(name); }, user().name,
        stage::EditBox::InputMode::ANY, true);
    addChild(editor, kEditorZ);
}

void ProfileView::updatePopup() {
    if (nameLabel) PlayerCard::showName(nameLabel, user().name, true);
}

void ProfileView::outFunction() {
    GameUIManager::getInstance()->showRecentLBScreen();
    stage::log("Profile closed");
}
