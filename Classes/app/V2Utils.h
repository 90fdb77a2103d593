// Hooks of the platform: social sign-in and sharing, push messages, friends,
// voice, rating, links, analytics and digests. In this build only opening a
// link and the MD5 digest do something; the others are the places where a
// build with those services plugs them in. Static functions; main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

class V2Utils {
  public:
    static void openURL(const std::string& url);
    // MD5 of the bytes of `s` as 32 lower-case hexadecimal digits.
    static std::string stringToMd5(std::string s);

    static void onFacebookLogin();
    static void onFacebookShare();
    static void onFacebookFanpage();
    static void onFacebookGroup();
    static void captureScreenshot(const std::string&);
    static void onFacebookInvite(const std::string&);
    static void onRate();
    static void onFeedback();
    static void initOneSignal(const std::string&);
    static void sendTagOneSignal(const std::string&, const std::string&);
    static void getFriendInfo(const std::string&);
    static void sendInviteFriend(const std::vector<std::string>&);
    static void playVoiceChat(const std::string&);
    static void startRecord();
    static void stopRecord();
    static void sendShareRefrenceCode(const std::string&);
    static void showVideo();
    static void updateApp();
    static void onCall(const std::string&);
    // Receives each analytics record; goes nowhere unless a receiver is set.
    static void sendLogEvent(const std::vector<std::string>& record);

    // Where an analytics back end (or a test) receives the records; an empty
    // function restores the silent default.
    using LogEventReceiver = std::function<void(const std::vector<std::string>&)>;
    static void setLogEventReceiver(LogEventReceiver receiver);
};
