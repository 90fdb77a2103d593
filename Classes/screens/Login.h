// The sign-in over a game-server connection, which the start scene uses
// instead of the offline sign-in when packets go to a game server. Never added
// to the scene graph. Main thread only.
#pragma once

#include "scene/Node.h"

class Login : public stage::Node {
  public:
    ~Login() override;
    // Connects to the game server and signs in with the stored play-now account.
    void onPlayNow();
    // The handler of a social sign-in control.
    void onFace();

  private:
    bool formShown = false;
    bool registering = false;
    bool waiting = false;
};
