// Turns user-flow events into analytics records and hands each kind over at
// most once per run (per game for the per-game kinds) to the analytics hook.
// Static functions over process-wide state; main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

enum TRACKING_TYPE {
    TRACKING_APP_LAUNCHER = 0,
    TRACKING_REGISTER_CLICK = 1,
    TRACKING_REGISTER_FAIL = 2,
    TRACKING_REGISTER_SUCCESS = 3,
    TRACKING_LOGIN_CLICK = 4,
    TRACKING_LOGIN_SUCCESS = 5,
    TRACKING_LOGIN_FAIL = 6,
    TRACKING_LOGIN_PLAYNOW_CLICK = 7,
    TRACKING_LOGIN_PLAYNOW_FAIL = 8,
    TRACKING_LOGIN_PLAYNOW_SUCCESS = 9,
    TRACKING_CONTINUE_CLICK = 10,
    TRACKING_CONTINUE_FAIL = 11,
    TRACKING_CONTINUE_SUCCESS = 12,
    TRACKING_FACEBOOK_CLICK = 13,
    TRACKING_FACEBOOK_FAIL = 14,
    TRACKING_FACEBOOK_SUCCESS = 15,
    TRACKING_USER_ACTIVE = 16,
    TRACKING_CLICK_PLAY_GAME = 17,
    TRACKING_JOIN_TABLE = 18,
    TRACKING_PLAY_GAME = 19,
    TRACKING_CLICK_SETTING_QUIT = 40,
    TRACKING_CLICK_BACK = 53,
    TRACKING_CLICK_PLAY_NOW = 58,
    TRACKING_CLICK_PLAY_NOW_SUCCESS = 59,
    TRACKING_CLICK_PLAY_NOW_FAIL = 60,
    TRACKING_CREATE_TABLE_FAIL_IN_GAME = 69,
    TRACKING_TYPE_COUNT = 70,
};

class TrackingManager {
  public:
    // Builds the record of `type` and hands it to the analytics hook unless
    // the type was already sent (or, per game, already sent for this game).
    // `text` is carried only by the failure kinds, and only when not empty.
    static void SendTracking(TRACKING_TYPE type, const std::string& text);
    // Whether `type` may still be sent; with `perGame`, whether `name` has not
    // yet been tracked with the current game id (and records it). False
    // before the first SendTracking of the run.
    static bool isTracking(TRACKING_TYPE type, bool perGame, const std::string& name);
    // Re-arms every type but the launch and forgets the tracked games.
    static void onReset();
    static std::string toStringTrackingType(TRACKING_TYPE type);

    static std::vector<bool> listBoolTracking;
    static std::map<std::string, std::vector<int>> listGameIDWithKey;
};
