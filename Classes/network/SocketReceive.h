// The client's one packet handler: routes every broadcast packet, from the game server or the
// offline host, by class. The login reply signs the user in, the join reply opens the game
// screen, the leave reply closes it, service events go to the login-data handling, and game
// events pass the chat check and the delay gate on their way to the game-event dispatcher.
// Stateless; main thread, inside the broadcast.
#pragma once

#include <string>

#include "wire/PacketHandler.h"

namespace game_protocol {
struct ForcedLogoutPacket;
struct GameTransportPacket;
struct JoinResponsePacket;
struct LeaveResponsePacket;
struct LoginResponsePacket;
struct PingPacket;
struct ServiceTransportPacket;
}  // namespace game_protocol

class SocketReceive : public wire::PacketHandler {
  public:
    // Routes the packet; every packet counts as consumed.
    int handlePacket(wire::ProtocolObject* packet) override;

    // Hands one game-event text to the dispatcher at once, past the gate; also where delayed
    // texts are released.
    static void handleGameTransportPacketWithStr(std::string text);
    // 1 when the text is a chat event whose two named seats are both at the table.
    static int checkHandleEvtChat(const std::string& text);

    void handlePingPacket(game_protocol::PingPacket* packet);
    void handleLoginResponsePacket(game_protocol::LoginResponsePacket* packet);
    void handleForcedLogoutPacket(game_protocol::ForcedLogoutPacket* packet);
    void handleJoinResponsePacket(game_protocol::JoinResponsePacket* packet);
    void handleLeaveResponsePacket(game_protocol::LeaveResponsePacket* packet);
    void handleGameTransportPacket(game_protocol::GameTransportPacket* packet);
    void handleServiceTransportPacket(game_protocol::ServiceTransportPacket* packet);
};
