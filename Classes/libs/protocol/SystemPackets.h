// Packets about the connection itself: versions, acknowledgements, system messages, the ping,
// system information and the timing probe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/ParamPackets.h"
#include "wire/Packet.h"

namespace game_protocol {

// The three int32 fields take 12 bytes, so a saved frame is 17 bytes with the five-byte header.
struct VersionPacket final : wire::Packet<VersionPacket, 0> {
    int32_t game = 0;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;

    static constexpr auto fields() {
        return wire::fields(&VersionPacket::game, &VersionPacket::majorVersion,
                            &VersionPacket::minorVersion);
    }
};

struct GameVersionPacket final : wire::Packet<GameVersionPacket, 1> {
    int32_t game = 0;
    int32_t operatorid = 0;
    std::string version;

    // The variable-length version goes last: for a three-byte text the frame is 5 + 4 + 4 + 2 + 3
    // = 18 bytes.
    static constexpr auto fields() {
        return wire::fields(&GameVersionPacket::game, &GameVersionPacket::operatorid,
                            &GameVersionPacket::version);
    }
};

// Fields are written one by one, so any padding the compiler puts after command stays off the
// wire: 1 + 4 bytes follow the header.
struct GoodPacket final : wire::Packet<GoodPacket, 2> {
    int8_t command = 0;
    int32_t extra = 0;

    static constexpr auto fields() {
        return wire::fields(&GoodPacket::command, &GoodPacket::extra);
    }
};

struct BadPacket final : wire::Packet<BadPacket, 3> {
    int8_t command = 0;
    // A plain int8_t is signed: a byte of 200 reads back as -56, where a byteEnum field would give
    // 200.
    int8_t error = 0;

    static constexpr auto fields() { return wire::fields(&BadPacket::command, &BadPacket::error); }
};

struct SystemMessagePacket final : wire::Packet<SystemMessagePacket, 4> {
    int32_t type = 0;
    int32_t level = 0;
    std::string message;
    std::vector<int32_t> recipients;

    static constexpr auto fields() {
        return wire::fields(&SystemMessagePacket::type, &SystemMessagePacket::level,
                            &SystemMessagePacket::message, &SystemMessagePacket::recipients);
    }
};

struct PingPacket final : wire::Packet<PingPacket, 7> {
    int32_t id = 0;

    // Declaring the int constructor suppresses the implicit default one, which a receiver needs to
    // have an object to load into.
    PingPacket() = default;
    explicit PingPacket(int pingId) : id(pingId) {}

    static constexpr auto fields() { return wire::fields(&PingPacket::id); }
};

struct SystemInfoRequestPacket final : wire::Packet<SystemInfoRequestPacket, 18> {
    // With an empty list save() still yields a whole frame: the length word 5, then class id 18.
    static constexpr auto fields() { return wire::fields(); }
};

struct SystemInfoResponsePacket final : wire::Packet<SystemInfoResponsePacket, 19> {
    int32_t players = 0;
    std::vector<Param> params;

    static constexpr auto fields() {
        return wire::fields(&SystemInfoResponsePacket::players, &SystemInfoResponsePacket::params);
    }
};

// Inside ProbePacket a stamp is written as bare fields without its class id, at least 2 + 8 = 10
// bytes.
struct ProbeStamp final : wire::Packet<ProbeStamp, 200> {
    std::string label;
    int64_t timestamp = 0;

    static constexpr auto fields() {
        return wire::fields(&ProbeStamp::label, &ProbeStamp::timestamp);
    }
};

struct ProbePacket final : wire::Packet<ProbePacket, 201> {
    int32_t id = 0;
    int32_t tableid = 0;
    // With 35 bytes left after a count of 1000, the reader reserves only 35 / 10 = 3 stamps, then
    // fails at the first incomplete one.
    std::vector<ProbeStamp> stamps;

    static constexpr auto fields() {
        return wire::fields(&ProbePacket::id, &ProbePacket::tableid, &ProbePacket::stamps);
    }
};

}  // namespace game_protocol
