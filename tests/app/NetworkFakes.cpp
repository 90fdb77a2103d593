// Test-only stand-ins for the network callees that are not written yet.
#include "support/NetworkFakes.h"
#include "network/LoginManager.h"
#include "network/Socket.h"
#include "network/SocketReceive.h"

NetworkCalls& networkCalls() {
    static NetworkCalls calls;
    return calls;
}

void SocketReceive::handleGameTransportPacketWithStr(std::string text) {
    networkCalls().handled.push_back(std::move(text));
}

void LoginManager::reconnect() {
    ++networkCalls().reconnects;
}

Socket* Socket::getInstance() {
    ++networkCalls().socketCreations;
    return nullptr;
}
