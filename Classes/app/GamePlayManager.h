// The play state that every part shares: the signed-in user, the current game
// id and play mode, the online login data and flags, and the delay gate of
// incoming game events. A plain record read and written directly. Created on
// first use, never destroyed; main thread only. A scene-graph node by kind,
// like the other app-wide holders, though it never joins a scene.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "scene/Node.h"

class User;

enum PLAY_MODE { PLAY_WITH_COMPUTER = 1, PLAY_WITH_FRIEND = 2 };

// One batch of incoming game-event texts held back for `delay` seconds.
struct DELAYEVT {
    std::deque<std::string> packets;
    float delay = 0;
};

class GamePlayManager : public stage::Node {
  public:
    static GamePlayManager* getInstance();

    // The per-frame pump of the delay gate: counts the first batch down and,
    // once its delay has run out, hands its oldest text to the receive path.
    // One text per call; an emptied batch stays at the front.
    void scheduleUpdateTime(float dt);

    // Its class belongs to the game screen, so readers include game/User.h.
    std::unique_ptr<User> currentUser;
    std::deque<DELAYEVT> delayEvents;
    int gameId = 0;
    int gameServerGameId = 0;
    int currentTableId = 0;
    std::string loginHost;
    std::string loginName;
    std::string loginPassword;
    std::string loginToken;
    std::string loginType;
    bool loginPending = false;
    bool loggedIn = false;
    bool socialLogin = false;
    bool playNowLogin = false;
    bool selectGameAfterLogin = false;
    bool inGame = false;
    int loginCount = 0;
    int networkErrorCode = 0;
    int playMode = PLAY_WITH_COMPUTER;
    bool autoMode = false;

    ~GamePlayManager() override;

  private:
    GamePlayManager();
};
