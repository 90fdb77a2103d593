// What the app gives its client: the receive router, and the game server that the configuration
// names.
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/Settings.h"
#include "network/Socket.h"
#include "network/SocketReceive.h"
#include "wire/PacketManager.h"

bool Socket::init() {
    static SocketReceive* const router = new SocketReceive();
    wire::PacketManager::getInstance()->addHandler(router);
    startNetworkThread();
    return true;
}

std::string Socket::configuredHost() {
    const std::string& chosen = GameConfigManager::getInstance()->serverHostOverride;
    return chosen.empty() ? Settings::gameServerHost() : chosen;
}

int Socket::currentGameId() {
    return GamePlayManager::getInstance()->gameId;
}
