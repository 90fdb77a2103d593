// The packets that carry opaque payloads between a client and the server's games and services.
// Every game event and service event of the client travels in a game or service transport packet
// as UTF-8 JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/Packet.h"

namespace game_protocol {

struct GameTransportPacket final : wire::Packet<GameTransportPacket, 100> {
    int32_t tableid = 0;
    int32_t pid = 0;
    std::vector<uint8_t> payload;  // one game event as UTF-8 JSON
    int32_t trailer = 0;

    static constexpr auto fields() {
        return wire::fields(&GameTransportPacket::tableid, &GameTransportPacket::pid,
                            &GameTransportPacket::payload, &GameTransportPacket::trailer);
    }
};

struct ServiceTransportPacket final : wire::Packet<ServiceTransportPacket, 101> {
    int32_t pid = 0;
    int32_t seq = 0;
    std::string contractName;
    int8_t idType = 0;
    std::vector<uint8_t> payload;  // one service event as UTF-8 JSON
    int32_t trailer = 0;

    static constexpr auto fields() {
        return wire::fields(&ServiceTransportPacket::pid, &ServiceTransportPacket::seq,
                            &ServiceTransportPacket::contractName, &ServiceTransportPacket::idType,
                            &ServiceTransportPacket::payload, &ServiceTransportPacket::trailer);
    }
};

struct LocalServiceTransportPacket final : wire::Packet<LocalServiceTransportPacket, 103> {
    int32_t seq = 0;
    std::vector<uint8_t> payload;

    static constexpr auto fields() {
        return wire::fields(&LocalServiceTransportPacket::seq,
                            &LocalServiceTransportPacket::payload);
    }
};

struct MttTransportPacket final : wire::Packet<MttTransportPacket, 104> {
    int32_t tournamentid = 0;
    int32_t pid = 0;
    std::vector<uint8_t> payload;

    static constexpr auto fields() {
        return wire::fields(&MttTransportPacket::tournamentid, &MttTransportPacket::pid,
                            &MttTransportPacket::payload);
    }
};

struct EncryptedTransportPacket final : wire::Packet<EncryptedTransportPacket, 105> {
    int8_t function = 0;
    std::vector<uint8_t> payload;

    static constexpr auto fields() {
        return wire::fields(&EncryptedTransportPacket::function,
                            &EncryptedTransportPacket::payload);
    }
};

}  // namespace game_protocol
