// The receive router waits for the game screen; in these tests the recording
// handler of the fixture takes its place, so the router's own entries, which
// the shell's sources name, do nothing here.
#include "network/SocketReceive.h"

int SocketReceive::handlePacket(wire::ProtocolObject*) {
    return 0;
}

void SocketReceive::handleGameTransportPacketWithStr(std::string) {}
