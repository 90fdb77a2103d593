/*
 * Turns requests into JSON texts for the Java activity and acts on the events that come back. The
 * request methods go through CallAndroid, which builds the text and passes it to
 * InterfaceJNI::callOut. Answers do not come back as results of that call: they arrive as events,
 * which store their text in GameConfigManager or UserDefault, where other code reads them.
 */
#include "app/JavaCall.h"

#include <utility>

#include "app/GameConfigManager.h"
#include "app/HandlerAndroidCallC.h"
#include "app/InterfaceJNI.h"
#include "app/Json.h"
#include "app/StoreKeys.h"
#include "app/StringUtil.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

// The texts of these events are credentials; their log line leaves them out.
bool isSecretEvent(int eventId) {
    // This only decides what the log shows; the event itself is still handled with its full text.
    // A new event that carries a credential has to be added here.
    return eventId == ANDROID_EVENT_SOCIAL_LOGIN || eventId == ANDROID_EVENT_PUSH_TOKEN;
}

}  // namespace

// The parameters travel as JSON strings in the given order, numbers and switches included:
// setWakeLock(true) gives {"functionName":108,"params":["1"]}. Without parameters the list is
// still present, as [].
std::string JavaCall::buildRequest(int functionNumber, const std::vector<std::string>& params) {
    json::Document request;
    request.SetObject();
    auto& allocator = request.GetAllocator();
    request.AddMember("functionName", functionNumber, allocator);
    json::Value list(rapidjson::kArrayType);
    for (const auto& param : params) list.PushBack(json::stringValue(param, allocator), allocator);
    request.AddMember("params", list, allocator);
    return json::write(request);
}

void JavaCall::CallAndroid(int functionNumber, const std::vector<std::string>& params) {
    // The named string keeps the characters behind c_str() alive until callOut returns.
    const std::string text = buildRequest(functionNumber, params);
    InterfaceJNI::callOut(text.c_str());
    stage::log("Call Android done");
}

bool JavaCall::checkInternetConnection() {
    stage::log("Check Internet connection Android JavaCall");
    CallAndroid(ANDROID_CHECK_INTERNET, {});
    stage::log("Check Internet connection Before return");
    // The flag is written when handlerCallC gets ANDROID_EVENT_INTERNET_STATE. If that event comes
    // after this read, the result is still the earlier state.
    const bool connected = GameConfigManager::getInstance()->isInternetConnected;
    stage::log("Return %s", connected ? "true" : "false");
    return connected;
}

void JavaCall::setPrivateFbAppId(std::string id) {
    CallAndroid(ANDROID_SET_FB_APP_ID, {std::move(id)});
}

void JavaCall::onCall(std::string text) {
    CallAndroid(ANDROID_ON_CALL, {std::move(text)});
}

void JavaCall::sendTagOneSignal(std::string key, std::string value) {
    CallAndroid(ANDROID_SEND_TAG_ONESIGNAL, {std::move(key), std::move(value)});
}

void JavaCall::setWakeLock(bool on) {
    CallAndroid(ANDROID_SET_WAKE_LOCK, {on ? "1" : "0"});
}

void JavaCall::getFriendInfo(const std::string& id) {
    // An empty id sends an empty list, "params":[], and not a list with one empty text, [""].
    if (id.empty()) {
        CallAndroid(ANDROID_GET_FRIEND_INFO, {});
    } else {
        CallAndroid(ANDROID_GET_FRIEND_INFO, {id});
    }
}

void JavaCall::sendShareRefrenceCode(std::string code) {
    CallAndroid(ANDROID_SHARE_REFERENCE_CODE, {std::move(code)});
}

void JavaCall::playVoice(std::string text) {
    CallAndroid(ANDROID_PLAY_VOICE, {std::move(text)});
}

void JavaCall::loginFace() {}
void JavaCall::sendInvite(const std::vector<std::string>&) {}
void JavaCall::pushNotiSendEmail(const std::string&) {}
void JavaCall::showVideo() {}

void JavaCall::handlerCallC(int eventId, const std::string& text) {
    stage::log("=========>ANDROID_CALL_C____%d_____%s", eventId,
               isSecretEvent(eventId) ? "(not shown)" : text.c_str());
    auto* config = GameConfigManager::getInstance();
    switch (eventId) {
        case ANDROID_EVENT_SOCIAL_LOGIN:
            HandlerAndroidCallC::LoginFacebook(text);
            break;
        case ANDROID_EVENT_DEVICE_ID:
            config->deviceId = text;
            break;
        case ANDROID_EVENT_INTERNET_STATE:
            // Connected means a text that converts to exactly 1; a "0" or a "2" both store false.
            config->isInternetConnected = StringUtil::stringToInt(text) == 1;
            break;
        case ANDROID_EVENT_CHECK_INTERNET:
            config->checkInternetConnection();
            break;
        case ANDROID_EVENT_PACKAGE_ID:
            config->packageId = text;
            break;
        case ANDROID_EVENT_APP_VERSION:
            config->appVersion = text;
            break;
        case ANDROID_EVENT_PUSH_PLAYER_ID:
            stage::UserDefault::getInstance().setStringForKey(store_keys::kPushPlayerId, text);
            break;
        case ANDROID_EVENT_PUSH_TOKEN:
            stage::UserDefault::getInstance().setStringForKey(store_keys::kPushToken, text);
            break;
        // An unknown event id has been logged above and changes nothing.
        default:
            break;
    }
}
