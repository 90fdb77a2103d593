// What the app gives its client: the receive router, the game server that the configuration
// names, and where a failed receive is reported.
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/Settings.h"
#include "network/Socket.h"
#include "network/SocketReceive.h"
#include "services/MainThread.h"
#include "wire/PacketManager.h"

namespace {
// What the play state shows after a receive on the connection failed.
constexpr int kReadErrorCode = 1000;
}  // namespace

bool Socket::init() {
    static auto* const router = new SocketReceive();
    wire::PacketManager::getInstance()->addHandler(router);
    startNetworkThread();
    return true;
}

std::string Socket::configuredHost() {
    const std::string& chosen = GameConfigManager::getInstance()->serverHostOverride;
    return chosen.empty() ? Settings::gameServerHost() : chosen;
}

int Socket::configuredPort() {
    const int chosen = GameConfigManager::getInstance()->serverPortOverride;
    return chosen > 0 ? chosen : kGameServerPort;
}

int Socket::currentGameId() {
    return GamePlayManager::getInstance()->gameId;
}

void Socket::reportReadError() {
    // The play state belongs to the main thread, so the code is written there.
    stage::runOnMainThread(
        [] { GamePlayManager::getInstance()->networkErrorCode = kReadErrorCode; });
}
