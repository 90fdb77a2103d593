// Test-only stand-in for the receive router, which the game library leaves
// open until the game screen it feeds is written; without it the library
// cannot be loaded. The bridge test loads the probe first, so the library
// finds this when it is bound.

#include "network/SocketReceive.h"

int SocketReceive::handlePacket(wire::ProtocolObject*) {
    return 1;
}

void SocketReceive::handleGameTransportPacketWithStr(std::string) {}
