/*
 * Supplies each setting from an environment variable or, failing that, from a macro fixed at build
 * time. Every getter holds its value in a function-local static, which C++ initialises once even
 * when threads race, so the returned reference stays valid and unchanged. A variable must
 * therefore be set before the first call of its getter; later changes go unnoticed.
 */
#include "app/Settings.h"

#include <cstdlib>

// Build defaults; CMake may replace any of them.
#ifndef VELKOR_DEFAULT_LINKS_URL
#define VELKOR_DEFAULT_LINKS_URL "https://config.velkor-chess.invalid/cf_links.json"
#endif
#ifndef VELKOR_DEFAULT_REGISTER_URL
#define VELKOR_DEFAULT_REGISTER_URL "http://dis.velkor-chess.invalid/register"
#endif
#ifndef VELKOR_DEFAULT_UPDATE_INFO_URL
// Both placeholders are still in the text that updateInfoUrl returns. It must not serve as a
// printf format, because "%dis_id%" begins with a valid %d.
#define VELKOR_DEFAULT_UPDATE_INFO_URL \
    "http://dis.velkor-chess.invalid/getupdateinfo/%dis_id%/%dev_id%"
#endif
#ifndef VELKOR_DEFAULT_AVATAR_BASE_URL
#define VELKOR_DEFAULT_AVATAR_BASE_URL "https://avatar.velkor-chess.invalid/"
#endif
#ifndef VELKOR_DEFAULT_GRAPH_BASE_URL
#define VELKOR_DEFAULT_GRAPH_BASE_URL "https://graph.velkor-chess.invalid/"
#endif
#ifndef VELKOR_DEFAULT_GAME_SERVER_HOST
#define VELKOR_DEFAULT_GAME_SERVER_HOST "game.velkor-chess.invalid"
#endif
#ifndef VELKOR_DEFAULT_CLIENT_KEY
#define VELKOR_DEFAULT_CLIENT_KEY ""
#endif

namespace {

// An unset variable and an empty one both give the fallback. The result is a copy, as the storage
// behind getenv may change later.
std::string fromEnvironment(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : std::string(fallback);
}

}  // namespace

const std::string& Settings::linksUrl() {
    static const std::string value = fromEnvironment(kLinksUrlVar, VELKOR_DEFAULT_LINKS_URL);
    return value;
}

const std::string& Settings::registerUrl() {
    static const std::string value = fromEnvironment(kRegisterUrlVar, VELKOR_DEFAULT_REGISTER_URL);
    return value;
}

const std::string& Settings::updateInfoUrl() {
    static const std::string value =
        fromEnvironment(kUpdateInfoUrlVar, VELKOR_DEFAULT_UPDATE_INFO_URL);
    return value;
}

const std::string& Settings::avatarBaseUrl() {
    static const std::string value =
        fromEnvironment(kAvatarBaseUrlVar, VELKOR_DEFAULT_AVATAR_BASE_URL);
    return value;
}

const std::string& Settings::graphBaseUrl() {
    static const std::string value =
        fromEnvironment(kGraphBaseUrlVar, VELKOR_DEFAULT_GRAPH_BASE_URL);
    return value;
}

const std::string& Settings::gameServerHost() {
    static const std::string value =
        fromEnvironment(kGameServerHostVar, VELKOR_DEFAULT_GAME_SERVER_HOST);
    return value;
}

const std::string& Settings::clientKey() {
    // An empty variable is a deliberate choice here, not a missing one.
    static const std::string value = [] {
        // Only a null pointer, meaning unset, selects the build default; fromEnvironment would
        // also replace an empty value.
        const char* v = std::getenv(kClientKeyVar);
        return v ? std::string(v) : std::string(VELKOR_DEFAULT_CLIENT_KEY);
    }();
    return value;
}
