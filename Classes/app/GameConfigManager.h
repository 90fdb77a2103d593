// What describes the device and the installation: the identifiers that the
// Android side delivers, the values learned from the remote configuration and
// the switch that sends packets to the game server instead of the offline
// host. A plain record that other parts read and write directly. Created on
// first use, never destroyed; main thread only (the Android bridge hands its
// writes to the main thread). A scene-graph node by kind, like the other
// app-wide holders, though it never joins a scene.
#pragma once

#include "app/Export.h"

#include <string>

#include "scene/Node.h"

class VELKOR_EXPORT GameConfigManager : public stage::Node {
  public:
    static GameConfigManager* getInstance();

    // Apply the stored effect and music switches as volumes.
    void soundConfig();
    void musicConfig();
    void soundConfigOnGame();

    // Asks the Android side to check the connection; its answer arrives later
    // as an event. Answers true whatever the last reported state.
    bool checkInternetConnection();

    std::string deviceId;
    std::string packageId;
    std::string appVersion;
    std::string avatarUrlTemplate;
    std::string distributionId;
    // Where the game-server client connects instead of the configured host and the game
    // server's fixed port, when set; for tools and tests.
    std::string serverHostOverride;
    int serverPortOverride = 0;
    bool isInternetConnected = false;
    bool defaultLanguageEn = true;
    bool sendViaSocket = false;

  private:
    GameConfigManager() = default;
};
