/*
 * Copies fields from server replies into the user object that GamePlayManager shares, then has
 * GameUIManager update what is on screen. A login reply is JSON within JSON: its data text is
 * parsed a second time to reach the profile. After a login the code also stores the name, keeps
 * play-now credentials and reports which kind of sign-in succeeded.
 */
#include "network/HandleServicePacket.h"

#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "app/TrackingManager.h"
#include "app/Util.h"
#include "game/User.h"
#include "services/CredentialStore.h"
#include "services/Log.h"
#include "services/UserDefault.h"

void HandleServicePacket::handleDataLogin(const json::Value& document) {
    if (json::getString(document, "evt") != "0") return;
    const std::string data = json::getString(document, "data");
    stage::log("EVT 0:  %s", data.c_str());
    json::Document profile;
    // A profile that is not an object would blank the user; it is ignored instead.
    if (!json::parse(data, profile) || !profile.IsObject()) {
        stage::log("HandleDataLogin: the profile is not a JSON object");
        return;
    }

    auto* play = GamePlayManager::getInstance();
    // A reference to the shared user, so each assignment below is visible to the rest of the game
    // at once.
    User& user = *play->currentUser;
    user.vip = json::getInt(profile, "VIP");
    user.mvip = json::getInt(profile, "MVip");
    user.lq = json::getInt(profile, "LQ");
    user.avatarId = json::getInt(profile, "A");
    // Read as 64 bits because gold may pass the 32-bit limit of 2147483647.
    user.gold = json::getInt64(profile, "AG");
    user.avatarUrl = json::getString(profile, "Tinyurl");
    user.name = json::getString(profile, "Username");
    user.win = json::getInt(profile, "WIN");
    user.lose = json::getInt(profile, "LOSE");
    user.od = json::getInt(profile, "OD");
    // Must follow the two avatar fields above, since it is built from both of them.
    user.avatarPicture = Util::buildAvatar(user.avatarUrl, user.avatarId);
    play->gameServerGameId = json::getInt(profile, "gameid");

    auto& store = stage::UserDefault::getInstance();
    store.setValues({{store_keys::kUserName, user.name}, {store_keys::kConfigLoadCount, 0}});

    if (play->playNowLogin) {
        // Read before the name is stored below; afterwards the key would hold the new name and a
        // first sign-in would look like a returning one.
        const bool firstPlayNow = store.getStringForKey(store_keys::kPlayNowUser).empty();
        TrackingManager::SendTracking(
            firstPlayNow ? TRACKING_LOGIN_PLAYNOW_SUCCESS : TRACKING_CONTINUE_SUCCESS, "");
        store.setStringForKey(store_keys::kPlayNowUser, play->loginName);
        // The name goes to the plain preferences, but the password goes to the credential store.
        stage::CredentialStore::getInstance().setCredential(store_keys::kPlayNowPassword,
                                                            play->loginPassword);
    } else if (play->socialLogin) {
        TrackingManager::SendTracking(TRACKING_FACEBOOK_SUCCESS, "");
    } else if (!TrackingManager::isTracking(TRACKING_REGISTER_CLICK, false, "")) {
        TrackingManager::SendTracking(TRACKING_REGISTER_SUCCESS, "");
    } else {
        TrackingManager::SendTracking(TRACKING_LOGIN_SUCCESS, "");
    }

    // Comes last, once the profile is complete, so the scene does not update from half-filled
    // fields.
    GameUIManager::getInstance()->updateScene();
    stage::log("HandleDataLogin: Name %s | Ag %lld | ID %lld", user.name.c_str(),
               static_cast<long long>(user.gold), static_cast<long long>(user.pid));
    stage::log("HandleDataLogin: Login done");
}

void HandleServicePacket::handle(const json::Value& document) {
    if (json::getString(document, "evt") != "editname") return;
    // Here the name sits in the reply itself, not in a nested data text as it does for a login.
    GamePlayManager::getInstance()->currentUser->name = json::getString(document, "name");
    GameUIManager::getInstance()->updateScene();
    GameUIManager::getInstance()->updatePopup();
}

void HandleServicePacket::handleId(const json::Value&) {}

void HandleServicePacket::convertStringToArray(const std::string&) {}

void HandleServicePacket::handlerMailData(const json::Value&) {}

void HandleServicePacket::handlerMessageCmd(const json::Value&) {}

void HandleServicePacket::handlerListRoomCmd(const json::Value&) {}
