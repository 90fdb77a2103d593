// Seats and tables: the player and seat records, joining, watching and leaving a table, table
// queries and creation, invitations, the notifications about other players, and table chat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/LobbyPackets.h"
#include "protocol/ParamPackets.h"
#include "wire/Packet.h"

namespace game_protocol {

// Also carried inside SeatInfoPacket, where its fields go inline without a header. With an empty
// nick and no details it still takes 4 + 2 + 4 = 10 bytes.
struct PlayerInfoPacket final : wire::Packet<PlayerInfoPacket, 13> {
    int32_t pid = 0;
    std::string nick;
    std::vector<Param> details;

    static constexpr auto fields() {
        return wire::fields(&PlayerInfoPacket::pid, &PlayerInfoPacket::nick,
                            &PlayerInfoPacket::details);
    }
};

// As an element of a table query response, a seat takes at least 4 + 1 + 1 + 10 = 16 bytes. That
// minimum caps what the reader reserves: 100 bytes left allow room for at most 6 seats, whatever
// the count says.
struct SeatInfoPacket final : wire::Packet<SeatInfoPacket, 15> {
    int32_t tableid = 0;
    int8_t seat = 0;
    // Only 0 to 255 survive the trip through byteEnum: -1 is written as 255 and comes back as 255,
    // and 256 comes back as 0.
    int32_t status = 0;
    // There is no presence flag. The player's fields are written for every seat, so a default
    // player travels as pid 0, an empty nick and a zero count.
    PlayerInfoPacket player;

    static constexpr auto fields() {
        return wire::fields(&SeatInfoPacket::tableid, &SeatInfoPacket::seat,
                            wire::byteEnum(&SeatInfoPacket::status), &SeatInfoPacket::player);
    }
};

struct JoinRequestPacket final : wire::Packet<JoinRequestPacket, 30> {
    int32_t tableid = 0;
    int8_t seat = 0;
    // An empty list still costs its four count bytes, so the shortest frame is 5 + 4 + 1 + 4 = 14
    // bytes.
    std::vector<Param> params;

    static constexpr auto fields() {
        return wire::fields(&JoinRequestPacket::tableid, &JoinRequestPacket::seat,
                            &JoinRequestPacket::params);
    }
};

struct JoinResponsePacket final : wire::Packet<JoinResponsePacket, 31> {
    int32_t tableid = 0;
    int8_t seat = 0;
    int32_t status = 0;  // 0 when the join succeeded
    // A full signed int32, so unlike status it keeps negative and large values.
    int32_t code = 0;

    static constexpr auto fields() {
        return wire::fields(&JoinResponsePacket::tableid, &JoinResponsePacket::seat,
                            wire::byteEnum(&JoinResponsePacket::status), &JoinResponsePacket::code);
    }
};

struct WatchRequestPacket final : wire::Packet<WatchRequestPacket, 32> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&WatchRequestPacket::tableid); }
};

// Unlike the join and leave responses, this one has no code field; status is the only outcome it
// carries.
struct WatchResponsePacket final : wire::Packet<WatchResponsePacket, 33> {
    int32_t tableid = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&WatchResponsePacket::tableid,
                            wire::byteEnum(&WatchResponsePacket::status));
    }
};

struct UnwatchRequestPacket final : wire::Packet<UnwatchRequestPacket, 34> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&UnwatchRequestPacket::tableid); }
};

struct UnwatchResponsePacket final : wire::Packet<UnwatchResponsePacket, 35> {
    int32_t tableid = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&UnwatchResponsePacket::tableid,
                            wire::byteEnum(&UnwatchResponsePacket::status));
    }
};

struct LeaveRequestPacket final : wire::Packet<LeaveRequestPacket, 36> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&LeaveRequestPacket::tableid); }
};

struct LeaveResponsePacket final : wire::Packet<LeaveResponsePacket, 37> {
    int32_t tableid = 0;
    int32_t status = 0;  // 0 when the leave succeeded
    int32_t code = 0;

    // Because status shrinks to one byte, code starts at byte 5 + 4 + 1 = 10 of the frame,
    // counting from 0.
    static constexpr auto fields() {
        return wire::fields(&LeaveResponsePacket::tableid,
                            wire::byteEnum(&LeaveResponsePacket::status),
                            &LeaveResponsePacket::code);
    }
};

struct TableQueryRequestPacket final : wire::Packet<TableQueryRequestPacket, 38> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&TableQueryRequestPacket::tableid); }
};

struct TableQueryResponsePacket final : wire::Packet<TableQueryResponsePacket, 39> {
    int32_t tableid = 0;
    int32_t status = 0;
    // The reader clears this list first, so a reused object does not mix old seats with new ones.
    // If a seat fails to decode, the seats before it and the partly read one stay in the list.
    std::vector<SeatInfoPacket> seats;

    // Each nested seat updates the length word with the size so far; this packet's own writer
    // finishes last and leaves the full size there.
    static constexpr auto fields() {
        return wire::fields(&TableQueryResponsePacket::tableid,
                            wire::byteEnum(&TableQueryResponsePacket::status),
                            &TableQueryResponsePacket::seats);
    }
};

struct CreateTableRequestPacket final : wire::Packet<CreateTableRequestPacket, 40> {
    // The one field shared with the create response, and so the value by which a response can be
    // matched to its request.
    int32_t seq = 0;
    int32_t gameid = 0;
    // A signed byte, so 127 is the largest number it can hold.
    int8_t seats = 0;
    std::vector<Param> params;
    std::vector<int32_t> invitees;

    // Two variable-length lists stand back to back with no marker between them; the second starts
    // where the first ends. Swapping them here would change saving and loading together, so a
    // round trip would still work while a peer using the old order would misread the frame.
    static constexpr auto fields() {
        return wire::fields(&CreateTableRequestPacket::seq, &CreateTableRequestPacket::gameid,
                            &CreateTableRequestPacket::seats, &CreateTableRequestPacket::params,
                            &CreateTableRequestPacket::invitees);
    }
};

struct CreateTableResponsePacket final : wire::Packet<CreateTableResponsePacket, 41> {
    int32_t seq = 0;
    int32_t tableid = 0;
    int8_t seat = 0;
    int32_t status = 0;
    int32_t code = 0;

    static constexpr auto fields() {
        return wire::fields(&CreateTableResponsePacket::seq, &CreateTableResponsePacket::tableid,
                            &CreateTableResponsePacket::seat,
                            wire::byteEnum(&CreateTableResponsePacket::status),
                            &CreateTableResponsePacket::code);
    }
};

struct InvitePlayersRequestPacket final : wire::Packet<InvitePlayersRequestPacket, 42> {
    int32_t tableid = 0;
    std::vector<int32_t> invitees;

    static constexpr auto fields() {
        return wire::fields(&InvitePlayersRequestPacket::tableid,
                            &InvitePlayersRequestPacket::invitees);
    }
};

struct NotifyInvitedPacket final : wire::Packet<NotifyInvitedPacket, 43> {
    int32_t inviter = 0;
    // Its length moves the fields behind it: with a three-byte name, tableid starts at byte 5 + 4
    // + 2 + 3 = 14.
    std::string inviterName;
    int32_t tableid = 0;
    int8_t seat = 0;

    static constexpr auto fields() {
        return wire::fields(&NotifyInvitedPacket::inviter, &NotifyInvitedPacket::inviterName,
                            &NotifyInvitedPacket::tableid, &NotifyInvitedPacket::seat);
    }
};

struct NotifyJoinPacket final : wire::Packet<NotifyJoinPacket, 60> {
    int32_t tableid = 0;
    int32_t pid = 0;
    // The player is given as a bare pid and nick, not as a PlayerInfoPacket, so no details come
    // with this notification.
    std::string nick;
    int8_t seat = 0;

    static constexpr auto fields() {
        return wire::fields(&NotifyJoinPacket::tableid, &NotifyJoinPacket::pid,
                            &NotifyJoinPacket::nick, &NotifyJoinPacket::seat);
    }
};

struct NotifyLeavePacket final : wire::Packet<NotifyLeavePacket, 61> {
    int32_t tableid = 0;
    int32_t pid = 0;

    static constexpr auto fields() {
        return wire::fields(&NotifyLeavePacket::tableid, &NotifyLeavePacket::pid);
    }
};

struct NotifySeatedPacket final : wire::Packet<NotifySeatedPacket, 62> {
    int32_t tableid = 0;
    int8_t seat = 0;
    int32_t tournamentid = 0;
    TableSnapshotPacket snapshot;

    static constexpr auto fields() {
        return wire::fields(&NotifySeatedPacket::tableid, &NotifySeatedPacket::seat,
                            &NotifySeatedPacket::tournamentid, &NotifySeatedPacket::snapshot);
    }
};

struct NotifyWatchingPacket final : wire::Packet<NotifyWatchingPacket, 63> {
    int32_t tableid = 0;

    static constexpr auto fields() { return wire::fields(&NotifyWatchingPacket::tableid); }
};

struct KickPlayerPacket final : wire::Packet<KickPlayerPacket, 64> {
    int32_t tableid = 0;
    // Sent as a signed int16 and not through byteEnum, so negative values and values above 255
    // arrive unchanged.
    int16_t reason = 0;

    static constexpr auto fields() {
        return wire::fields(&KickPlayerPacket::tableid, &KickPlayerPacket::reason);
    }
};

struct TableChatPacket final : wire::Packet<TableChatPacket, 80> {
    int32_t tableid = 0;
    int32_t pid = 0;
    // The string limit counts bytes, not characters: beyond 65535 bytes save() throws and does not
    // shorten the text. A two-byte message gives a frame of 5 + 4 + 4 + 2 + 2 = 17 bytes.
    std::string message;

    static constexpr auto fields() {
        return wire::fields(&TableChatPacket::tableid, &TableChatPacket::pid,
                            &TableChatPacket::message);
    }
};

}  // namespace game_protocol
