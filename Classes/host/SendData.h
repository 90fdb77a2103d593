// The outbound half of the loopback: takes a request packet that would have
// gone to a game server, reads its payload as JSON and hands it to the offline
// host. Every reply the host makes at once has passed the receive path before
// a call returns. Stateless; main thread only.
#pragma once

namespace game_protocol {
struct GameTransportPacket;
struct ServiceTransportPacket;
}  // namespace game_protocol

class SendData {
  public:
    // The caller keeps the packet; only its payload is read.
    static void sendPacket(game_protocol::ServiceTransportPacket* packet);
    static void sendGPacket(game_protocol::GameTransportPacket* packet);
    static void serviceId(game_protocol::ServiceTransportPacket* packet);
    // The sign-in of the offline profile.
    static void sentLogin();
};
