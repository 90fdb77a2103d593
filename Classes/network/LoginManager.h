// The sign-in flows of the game-server connection: the login and registration requests, the
// play-now sign-in with a stored or a new guest account, and the login again after a stay in the
// background. Static operations; main thread. Connecting blocks the main thread.
#pragma once

#include <string>

class LoginManager {
  public:
    // Connects to the game server and asks to log in with the current account.
    static void loginGame(std::string host);
    // Asks to register the current account on the open connection; true when it was sent.
    static bool regGame();
    // Logs in with the stored guest account, or makes and registers a new one.
    static void playNow();
    // Logs in again unless a login is already waiting for its answer.
    static void reconnect();
    // Works out from the stored login whether it is a social account, then logs in afresh.
    static void receivedDataLogin();
};
