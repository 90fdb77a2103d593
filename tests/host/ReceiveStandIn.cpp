// The receive router waits for the game screen; in these tests the recording
// handler of the fixture takes its place, so the router's own entries, which
// the shell's sources name, do nothing here.
#include "network/SocketReceive.h"

int SocketReceive::handlePacket(wire::ProtocolObject*) {
    return 0;
}

// The text is taken by value to match the declaration, whose body keeps it.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature is the shell's
void SocketReceive::handleGameTransportPacketWithStr(std::string) {}
