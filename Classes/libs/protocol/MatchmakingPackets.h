// Joining a table chosen by the server from filters, and registering for tournaments and being
// seated in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/ParamPackets.h"
#include "wire/Packet.h"

namespace game_protocol {

struct FilteredJoinTableRequestPacket final : wire::Packet<FilteredJoinTableRequestPacket, 170> {
    int32_t seq = 0;
    int32_t gameid = 0;
    std::string address;
    std::vector<ParamFilter> filters;

    static constexpr auto fields() {
        return wire::fields(
            &FilteredJoinTableRequestPacket::seq, &FilteredJoinTableRequestPacket::gameid,
            &FilteredJoinTableRequestPacket::address, &FilteredJoinTableRequestPacket::filters);
    }
};

struct FilteredJoinTableResponsePacket final : wire::Packet<FilteredJoinTableResponsePacket, 171> {
    int32_t seq = 0;
    int32_t gameid = 0;
    std::string address;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&FilteredJoinTableResponsePacket::seq,
                            &FilteredJoinTableResponsePacket::gameid,
                            &FilteredJoinTableResponsePacket::address,
                            wire::byteEnum(&FilteredJoinTableResponsePacket::status));
    }
};

struct FilteredJoinCancelRequestPacket final : wire::Packet<FilteredJoinCancelRequestPacket, 172> {
    int32_t seq = 0;

    static constexpr auto fields() { return wire::fields(&FilteredJoinCancelRequestPacket::seq); }
};

struct FilteredJoinCancelResponsePacket final
    : wire::Packet<FilteredJoinCancelResponsePacket, 173> {
    int32_t seq = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&FilteredJoinCancelResponsePacket::seq,
                            wire::byteEnum(&FilteredJoinCancelResponsePacket::status));
    }
};

struct FilteredJoinTableAvailablePacket final
    : wire::Packet<FilteredJoinTableAvailablePacket, 174> {
    int32_t seq = 0;
    int32_t tableid = 0;
    int8_t seat = 0;

    static constexpr auto fields() {
        return wire::fields(&FilteredJoinTableAvailablePacket::seq,
                            &FilteredJoinTableAvailablePacket::tableid,
                            &FilteredJoinTableAvailablePacket::seat);
    }
};

struct MttRegisterRequestPacket final : wire::Packet<MttRegisterRequestPacket, 205> {
    int32_t tournamentid = 0;
    std::vector<Param> params;

    static constexpr auto fields() {
        return wire::fields(&MttRegisterRequestPacket::tournamentid,
                            &MttRegisterRequestPacket::params);
    }
};

struct MttRegisterResponsePacket final : wire::Packet<MttRegisterResponsePacket, 206> {
    int32_t tournamentid = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&MttRegisterResponsePacket::tournamentid,
                            wire::byteEnum(&MttRegisterResponsePacket::status));
    }
};

struct MttUnregisterRequestPacket final : wire::Packet<MttUnregisterRequestPacket, 207> {
    int32_t tournamentid = 0;

    static constexpr auto fields() {
        return wire::fields(&MttUnregisterRequestPacket::tournamentid);
    }
};

struct MttUnregisterResponsePacket final : wire::Packet<MttUnregisterResponsePacket, 208> {
    int32_t tournamentid = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&MttUnregisterResponsePacket::tournamentid,
                            wire::byteEnum(&MttUnregisterResponsePacket::status));
    }
};

struct MttSeatedPacket final : wire::Packet<MttSeatedPacket, 209> {
    int32_t tournamentid = 0;
    int32_t tableid = 0;
    int8_t seat = 0;

    static constexpr auto fields() {
        return wire::fields(&MttSeatedPacket::tournamentid, &MttSeatedPacket::tableid,
                            &MttSeatedPacket::seat);
    }
};

struct MttPickedUpPacket final : wire::Packet<MttPickedUpPacket, 210> {
    int32_t tournamentid = 0;
    int32_t tableid = 0;
    bool keepWatching = false;

    static constexpr auto fields() {
        return wire::fields(&MttPickedUpPacket::tournamentid, &MttPickedUpPacket::tableid,
                            &MttPickedUpPacket::keepWatching);
    }
};

struct NotifyRegisteredPacket final : wire::Packet<NotifyRegisteredPacket, 211> {
    std::vector<int32_t> tournaments;

    static constexpr auto fields() { return wire::fields(&NotifyRegisteredPacket::tournaments); }
};

}  // namespace game_protocol
