// The requests that native code sends to the Java activity, and the handler of
// the events that the activity sends in. Requests are one compact JSON text
// {"functionName":n,"params":[...]} handed to the activity's callOut. Static
// functions; events are handled on the main thread.
#pragma once

#include "app/Export.h"

#include <string>
#include <vector>

enum ANDROID_FUNCTION {
    ANDROID_LOGIN = 1,
    ANDROID_SET_FB_APP_ID = 3,
    ANDROID_CHECK_INTERNET = 9,
    ANDROID_ON_CALL = 69,
    ANDROID_SEND_TAG_ONESIGNAL = 105,
    ANDROID_SET_WAKE_LOCK = 108,
    ANDROID_GET_FRIEND_INFO = 500,
    ANDROID_SHARE_REFERENCE_CODE = 502,
    ANDROID_PLAY_VOICE = 602,
};

enum ANDROID_EVENT {
    ANDROID_EVENT_SOCIAL_LOGIN = 0,
    ANDROID_EVENT_DEVICE_ID = 1,
    ANDROID_EVENT_INTERNET_STATE = 5,
    ANDROID_EVENT_CHECK_INTERNET = 9,
    ANDROID_EVENT_PACKAGE_ID = 16,
    ANDROID_EVENT_APP_VERSION = 17,
    ANDROID_EVENT_PUSH_PLAYER_ID = 202,
    ANDROID_EVENT_PUSH_TOKEN = 203,
};

class VELKOR_EXPORT JavaCall {
  public:
    // The request text of function `functionNumber` with its parameters.
    static std::string buildRequest(int functionNumber, const std::vector<std::string>& params);
    static void CallAndroid(int functionNumber, const std::vector<std::string>& params);

    // Asks the Java side to check the connection; returns the connection state
    // as last reported, read after the Java call returned.
    static bool checkInternetConnection();
    static void setPrivateFbAppId(std::string id);
    static void onCall(std::string text);
    static void sendTagOneSignal(std::string key, std::string value);
    static void setWakeLock(bool on);
    static void getFriendInfo(const std::string& id);
    static void sendShareRefrenceCode(std::string code);
    static void playVoice(std::string text);
    static void loginFace();
    static void sendInvite(const std::vector<std::string>&);
    static void pushNotiSendEmail(const std::string&);
    static void showVideo();

    // Acts on one event of the Java side. Main thread only.
    static void handlerCallC(int eventId, const std::string& text);
};
