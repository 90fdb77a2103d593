// Test-only stand-in for the receive router, used while the game screen that
// the real one hands its events to is not part of the library. Its entry of
// game-event texts writes the same log line as the real one.

#include "network/SocketReceive.h"
#include "services/Log.h"

int SocketReceive::handlePacket(wire::ProtocolObject*) {
    return 1;
}

void SocketReceive::handleGameTransportPacketWithStr(std::string text) {
    stage::log("GameTransportPacket: %s", text.c_str());
}
