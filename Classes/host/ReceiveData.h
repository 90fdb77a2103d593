// The inbound half of the loopback: wraps each reply of the offline host in
// the packet a game server would have sent and broadcasts it on the ordinary
// receive path. The packet lives only for the broadcast. Stateless; main
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/Json.h"

namespace wire {
class ProtocolObject;
}

class ReceiveData {
  public:
    static void receiveGamePacket(const json::Value& event, int32_t pid, int32_t tableid,
                                  int32_t trailer);
    static void receiveServicePacket(const json::Value& event, int32_t idType, int32_t pid,
                                     int32_t seq, const std::string& contractName, int32_t trailer);
    static void receiveLoginPacket(const json::Value& event, int32_t pid, int32_t code);
    static void receiveJoinPacket(int32_t tableid, int32_t code, int32_t seat);
    static void receiveLeavePacket(int32_t tableid, int32_t code);
    static void receiveSocket(wire::ProtocolObject* packet);
};
