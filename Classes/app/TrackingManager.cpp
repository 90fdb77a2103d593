/*
 * Sends tracking events and holds back repeats until onReset(). SendTracking() checks a flag for
 * the kind, builds the full event name, collects the values that the kind's group calls for and
 * hands the record to V2Utils. A record holds the name, the device id, further values, and last a
 * comma-separated list of keys for the values after the name. The flags and the per-game lists are
 * static and have no lock.
 */
#include "app/TrackingManager.h"

#include <array>
#include <string_view>

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/V2Utils.h"
#include "game/User.h"
#include "services/Log.h"

// One flag per kind, indexed by its enum value; true means it may still be sent. The list stays
// empty until the first SendTracking().
std::vector<bool> TrackingManager::listBoolTracking;
// Game ids already noted by isTracking(), under the full event name.
std::map<std::string, std::vector<int>> TrackingManager::listGameIDWithKey;

namespace {

// Indexed by TRACKING_TYPE, so the order must follow the enum. A missing entry would leave a null
// pointer at the end, which toStringTrackingType() cannot turn into a string. A trailing "_" makes
// fullEventName() add the game id.
constexpr std::array<const char*, TRACKING_TYPE_COUNT> kBaseNames = {
    "AppLauncher", "RegisterClick", "RegisterFail", "RegisterSuccess", "LoginClick", "LoginSuccess",
    "LoginFail", "LoginPlayNowClick", "LoginPlayNowFail", "LoginPlayNowSuccess", "ContinueClick",
    "ContinueFail", "ContinueSuccess", "FacebookClick", "FacebookFail", "FacebookSuccess",
    "UserActive", "ClickPlayGame_", "JoinTable_", "PlayGame_", "ClickChatWorld", "ClickTopRick",
    "ClickProfile", "ClickRename", "ClickBank", "ClickFriend", "ClickShareFB",
    "ClickShareMesFriend", "ClickShareLine", "ClickMailBox", "ClickFreeChip", "ClickVideo",
    "ClickInvite", "ClickFeedback", "ClickCode", "ClickUrl", "ClickDt", "ClickSetting_Button",
    "ClickSetting_Group", "ClickSetting_Fanpage", "ClickSetting_Quit",
    // Kinds that nothing sends.
    "Spare41", "Spare42", "Spare43", "Spare44", "Spare45", "Spare46", "Spare47", "Spare48",
    "Spare49", "Spare50", "Spare51", "Spare52", "ClickBack_", "ClickCreateInTable_",
    "ClickChangeTable_", "ClickGuide_", "KickNotEnoughChip_", "ClickPlayNow", "ClickPlayNowSuccess",
    "ClickPlayNowFail", "ClickPlayNow_", "ClickPlayNowSuccess_", "ClickPlayNowFail_",
    "ClickCreateTable", "CreateTableSuccess", "CreateTableFail", "ClickCreateTable_",
    "CreateTableSuccess_", "CreateTableFail_"};

// Decides which values follow the ids in a record: a message, the player's vip and gold, or the
// game id. perGame also consults the list of games first.
enum class Group { none, message, profile, game, perGame };

// The numbers are positions in kBaseNames, so moving a name there means changing them here and in
// carriesPlayerId(). For example, 2 is "RegisterFail", which takes a message, and 3 is
// "RegisterSuccess", which takes the profile values.
Group groupOf(int type) {
    switch (type) {
        case 2:
        case 6:
        case 8:
        case 11:
        case 14:
            return Group::message;
        case 3:
        case 5:
        case 9:
        case 12:
        case 15:
            return Group::profile;
        case 16:
        case 58:
        case 59:
        case 60:
        case 64:
        case 65:
        case 66:
            return Group::game;
        case 17:
        case 18:
        case 19:
        case 55:
        case 56:
        case 57:
        case 61:
        case 62:
        case 63:
        case 67:
        case 68:
        case 69:
            return Group::perGame;
        default:
            return Group::none;
    }
}

// The kinds that are sent before a player id is known carry none.
bool carriesPlayerId(int type) {
    switch (type) {
        case 0:
        case 1:
        case 4:
        case 6:
        case 7:
        case 10:
        case 60:
            return false;
        default:
            return true;
    }
}

// With package id "abc" and game 8, "JoinTable_" becomes "ANDROID_abc_JoinTable_8".
std::string fullEventName(TRACKING_TYPE type) {
    std::string name = TrackingManager::toStringTrackingType(type);
    if (!name.empty() && name.back() == '_') {
        name += std::to_string(GamePlayManager::getInstance()->gameId);
    }
    return "ANDROID_" + GameConfigManager::getInstance()->packageId + "_" + name;
}

}  // namespace

std::string TrackingManager::toStringTrackingType(TRACKING_TYPE type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= TRACKING_TYPE_COUNT) return {};
    return kBaseNames[static_cast<std::size_t>(index)];
}

void TrackingManager::SendTracking(TRACKING_TYPE type, const std::string& text) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= TRACKING_TYPE_COUNT) return;
    // Opens every kind on the first call; a list that has been filled is never empty again, so
    // this does not undo a flag cleared later.
    if (listBoolTracking.empty()) listBoolTracking.assign(TRACKING_TYPE_COUNT, true);
    if (!listBoolTracking[static_cast<std::size_t>(index)]) return;

    const std::string name = fullEventName(type);
    stage::log("==LOG Event Tracking:   %s", name.c_str());

    const auto* play = GamePlayManager::getInstance();
    std::vector<std::string> record{name, GameConfigManager::getInstance()->deviceId};
    // Each key is added together with its value and in the same order, so the two stay aligned.
    // The event name has no key.
    std::string keys = "deviceId,";
    if (carriesPlayerId(index)) {
        // The current user must exist by now for each kind that carries the id, as it is read
        // without a null test.
        record.push_back(std::to_string(play->currentUser->pid));
        keys += "userID,";
    }
    switch (groupOf(index)) {
        case Group::message:
            // An empty message adds neither value nor key, which keeps the two lists equal in
            // length.
            if (!text.empty()) {
                record.push_back(text);
                keys += "msg,";
            }
            break;
        case Group::profile:
            record.push_back(std::to_string(play->currentUser->vip));
            record.push_back(std::to_string(play->currentUser->gold));
            keys += "vip,ag,";
            break;
        case Group::perGame:
            // The question has an effect: a yes also notes the game, so it must be asked once per
            // send. A no leaves before the flag below is cleared.
            if (!isTracking(type, true, name)) return;
            [[fallthrough]];
        case Group::game:
            record.push_back(std::to_string(play->gameId));
            keys += "gameID,";
            break;
        case Group::none:
            break;
    }
    // Removes the comma after the last key; "deviceId," is always there, so the text is never
    // empty.
    keys.pop_back();
    record.push_back(keys);

    // Closes this kind for later calls; the early returns above leave the flag as it was.
    listBoolTracking[static_cast<std::size_t>(index)] = false;
    V2Utils::sendLogEvent(record);
}

// Gives false for each kind until SendTracking() has filled the flags. Without `perGame` it only
// reads the flag, and `name` is not used.
bool TrackingManager::isTracking(TRACKING_TYPE type, bool perGame, const std::string& name) {
    const int index = static_cast<int>(type);
    if (index < 0 || static_cast<std::size_t>(index) >= listBoolTracking.size()) return false;
    if (!perGame) return listBoolTracking[static_cast<std::size_t>(index)];

    const int gameId = GamePlayManager::getInstance()->gameId;
    // The lookup creates an empty list for a name not seen before, so the first game under it is
    // accepted.
    auto& games = listGameIDWithKey[name];
    for (const int id : games) {
        if (id == gameId) return false;
    }
    games.push_back(gameId);
    return true;
}

void TrackingManager::onReset() {
    // Starts at 1, so kind 0, "AppLauncher", stays closed once sent for as long as the process
    // runs. With the flags still empty the loop does nothing.
    for (std::size_t i = 1; i < listBoolTracking.size(); ++i) listBoolTracking[i] = true;
    listGameIDWithKey.clear();
}
