// The lobby: queries and subscriptions, and the snapshots and updates of tables and tournaments
// that it lists, one at a time or in lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/ParamPackets.h"
#include "wire/Packet.h"

namespace game_protocol {

struct LobbyQueryPacket final : wire::Packet<LobbyQueryPacket, 142> {
    int32_t gameid = 0;
    std::string address;
    int32_t type = 0;

    static constexpr auto fields() {
        return wire::fields(&LobbyQueryPacket::gameid, &LobbyQueryPacket::address,
                            wire::byteEnum(&LobbyQueryPacket::type));
    }
};

struct TableSnapshotPacket final : wire::Packet<TableSnapshotPacket, 143> {
    int32_t tableid = 0;
    std::string address;
    std::string name;
    int16_t capacity = 0;
    int16_t seated = 0;
    std::vector<Param> params;

    static constexpr auto fields() {
        return wire::fields(&TableSnapshotPacket::tableid, &TableSnapshotPacket::address,
                            &TableSnapshotPacket::name, &TableSnapshotPacket::capacity,
                            &TableSnapshotPacket::seated, &TableSnapshotPacket::params);
    }
};

struct TableUpdatePacket final : wire::Packet<TableUpdatePacket, 144> {
    int32_t tableid = 0;
    int16_t seated = 0;
    std::vector<Param> params;
    std::vector<std::string> removedParams;

    static constexpr auto fields() {
        return wire::fields(&TableUpdatePacket::tableid, &TableUpdatePacket::seated,
                            &TableUpdatePacket::params, &TableUpdatePacket::removedParams);
    }
};

struct LobbySubscribePacket final : wire::Packet<LobbySubscribePacket, 145> {
    int32_t type = 0;
    int32_t gameid = 0;
    std::string address;

    static constexpr auto fields() {
        return wire::fields(wire::byteEnum(&LobbySubscribePacket::type),
                            &LobbySubscribePacket::gameid, &LobbySubscribePacket::address);
    }
};

struct LobbyUnsubscribePacket final : wire::Packet<LobbyUnsubscribePacket, 146> {
    int32_t type = 0;
    int32_t gameid = 0;
    std::string address;

    static constexpr auto fields() {
        return wire::fields(wire::byteEnum(&LobbyUnsubscribePacket::type),
                            &LobbyUnsubscribePacket::gameid, &LobbyUnsubscribePacket::address);
    }
};

struct TableRemovedPacket final : wire::Packet<TableRemovedPacket, 147> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&TableRemovedPacket::tableid); }
};

struct TournamentSnapshotPacket final : wire::Packet<TournamentSnapshotPacket, 148> {
    int32_t tournamentid = 0;
    std::string address;
    std::vector<Param> params;

    static constexpr auto fields() {
        return wire::fields(&TournamentSnapshotPacket::tournamentid,
                            &TournamentSnapshotPacket::address, &TournamentSnapshotPacket::params);
    }
};

struct TournamentUpdatePacket final : wire::Packet<TournamentUpdatePacket, 149> {
    int32_t tournamentid = 0;
    std::vector<Param> params;
    std::vector<std::string> removedParams;

    static constexpr auto fields() {
        return wire::fields(&TournamentUpdatePacket::tournamentid, &TournamentUpdatePacket::params,
                            &TournamentUpdatePacket::removedParams);
    }
};

struct TournamentRemovedPacket final : wire::Packet<TournamentRemovedPacket, 150> {
    int32_t tournamentid = 0;

    static constexpr auto fields() { return wire::fields(&TournamentRemovedPacket::tournamentid); }
};

struct LobbyObjectSubscribePacket final : wire::Packet<LobbyObjectSubscribePacket, 151> {
    int32_t type = 0;
    int32_t gameid = 0;
    std::string address;
    int32_t objectid = 0;

    static constexpr auto fields() {
        return wire::fields(
            wire::byteEnum(&LobbyObjectSubscribePacket::type), &LobbyObjectSubscribePacket::gameid,
            &LobbyObjectSubscribePacket::address, &LobbyObjectSubscribePacket::objectid);
    }
};

struct LobbyObjectUnsubscribePacket final : wire::Packet<LobbyObjectUnsubscribePacket, 152> {
    int32_t type = 0;
    int32_t gameid = 0;
    std::string address;
    int32_t objectid = 0;

    static constexpr auto fields() {
        return wire::fields(wire::byteEnum(&LobbyObjectUnsubscribePacket::type),
                            &LobbyObjectUnsubscribePacket::gameid,
                            &LobbyObjectUnsubscribePacket::address,
                            &LobbyObjectUnsubscribePacket::objectid);
    }
};

struct TableSnapshotListPacket final : wire::Packet<TableSnapshotListPacket, 153> {
    std::vector<TableSnapshotPacket> snapshots;

    static constexpr auto fields() { return wire::fields(&TableSnapshotListPacket::snapshots); }
};

struct TableUpdateListPacket final : wire::Packet<TableUpdateListPacket, 154> {
    std::vector<TableUpdatePacket> updates;

    static constexpr auto fields() { return wire::fields(&TableUpdateListPacket::updates); }
};

struct TournamentSnapshotListPacket final : wire::Packet<TournamentSnapshotListPacket, 155> {
    std::vector<TournamentSnapshotPacket> snapshots;

    static constexpr auto fields() {
        return wire::fields(&TournamentSnapshotListPacket::snapshots);
    }
};

struct TournamentUpdateListPacket final : wire::Packet<TournamentUpdateListPacket, 156> {
    std::vector<TournamentUpdatePacket> updates;

    static constexpr auto fields() { return wire::fields(&TournamentUpdateListPacket::updates); }
};

}  // namespace game_protocol
