// Where the game reaches the outside world: the configuration endpoints, the
// avatar and graph hosts, the game-server host and the client key. Each has a
// build default (hosts under ".invalid", so a fresh build contacts nobody; an
// empty client key) that an environment variable of the same purpose
// overrides. Read once per process; safe on any thread.
#pragma once

#include <string>

class Settings {
  public:
    // The HTTPS address of the links document.
    static const std::string& linksUrl();
    // First-run registration endpoint and update-info template of the links
    // document; the template holds "%dis_id%" and "%dev_id%".
    static const std::string& registerUrl();
    static const std::string& updateInfoUrl();
    // Base of remote avatar pictures and of the social graph's picture
    // addresses; both end in "/".
    static const std::string& avatarBaseUrl();
    static const std::string& graphBaseUrl();
    // Built-in host of the game server, used unless an override is set.
    static const std::string& gameServerHost();
    // Key the client presents to the game server.
    static const std::string& clientKey();

    // The environment variables, for documentation and tests.
    static constexpr const char* kLinksUrlVar = "VELKOR_LINKS_URL";
    static constexpr const char* kRegisterUrlVar = "VELKOR_REGISTER_URL";
    static constexpr const char* kUpdateInfoUrlVar = "VELKOR_UPDATE_INFO_URL";
    static constexpr const char* kAvatarBaseUrlVar = "VELKOR_AVATAR_BASE_URL";
    static constexpr const char* kGraphBaseUrlVar = "VELKOR_GRAPH_BASE_URL";
    static constexpr const char* kGameServerHostVar = "VELKOR_GAME_SERVER_HOST";
    static constexpr const char* kClientKeyVar = "VELKOR_CLIENT_KEY";
};
