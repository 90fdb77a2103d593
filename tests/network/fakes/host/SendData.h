// Test stand-in for the offline host's loopback: keeps the packets it is given.
#pragma once

namespace game_protocol {
struct GameTransportPacket;
struct ServiceTransportPacket;
}  // namespace game_protocol

class SendData {
  public:
    static void sendPacket(game_protocol::ServiceTransportPacket* packet);
    static void sendGPacket(game_protocol::GameTransportPacket* packet);
    static void serviceId(game_protocol::ServiceTransportPacket* packet);
};
