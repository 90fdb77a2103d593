// Frames written out by hand, checked byte for byte in both directions through the classes'
// named fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/LobbyPackets.h"
#include "protocol/LoginPackets.h"
#include "protocol/MatchmakingPackets.h"
#include "protocol/ParamPackets.h"
#include "protocol/ProtocolObjectFactory.h"
#include "protocol/SystemPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "wire/StreamError.h"

namespace {

using namespace game_protocol;
using wire::WireBuffer;

// Returns the concrete type, so a test can read the named fields directly, which the base class
// pointer from the factory would not allow. An exception from the load passes through to the
// caller.
template <class T>
T loaded(const WireBuffer& frame) {
    T packet;
    packet.load(frame);
    return packet;
}

TEST(WorkedFrames, Ping) {
    // Four length bytes, the id 7 and one i32 make 9, and the length counts itself.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x09, 0x07, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(PingPacket(1).save(), frame);
    const auto ping = loaded<PingPacket>(frame);
    EXPECT_EQ(ping.id, 1);
    EXPECT_EQ(ping.save(), frame);
}

TEST(WorkedFrames, SystemInfoRequestHasNoFields) {
    const WireBuffer frame{0x00, 0x00, 0x00, 0x05, 0x12};
    EXPECT_EQ(SystemInfoRequestPacket().save(), frame);
    // The two bytes after the header belong to no field; the load ignores them.
    EXPECT_NO_THROW(loaded<SystemInfoRequestPacket>({0, 0, 0, 7, 0x12, 0xAA, 0xBB}));
}

TEST(WorkedFrames, GameTransport) {
    // The length is 5 + 4 + 4 + (4 + 2) + 4 = 23, or 0x17, and the id 100 is 0x64. The payload's
    // count of 2 stands before its bytes 7B 7D.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x17, 0x64, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
                           0x07, 0x00, 0x00, 0x00, 0x02, 0x7B, 0x7D, 0x00, 0x00, 0x00, 0x00};
    GameTransportPacket packet;
    packet.tableid = 5;
    packet.pid = 7;
    packet.payload = {'{', '}'};
    packet.trailer = 0;
    EXPECT_EQ(packet.save(), frame);

    const auto back = loaded<GameTransportPacket>(frame);
    EXPECT_EQ(back.tableid, 5);
    EXPECT_EQ(back.pid, 7);
    EXPECT_EQ(back.payload, (WireBuffer{'{', '}'}));
    EXPECT_EQ(back.trailer, 0);

    // The two payload bytes fall away from 23, and the four count bytes stay.
    EXPECT_EQ(GameTransportPacket().save().size(), 21u) << "an empty payload is its count alone";
}

TEST(WorkedFrames, JoinAndLeaveReplies) {
    JoinResponsePacket join;
    join.tableid = 1;
    join.seat = 0;
    join.status = 0;
    join.code = 0;
    // The length is 5 + 4 + 1 + 1 + 4 = 15. The reply to a leave, below, has no seat byte and so
    // is one shorter.
    EXPECT_EQ(join.save(), (WireBuffer{0x00, 0x00, 0x00, 0x0F, 0x1F, 0x00, 0x00, 0x00, 0x01, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00}));

    LeaveResponsePacket leave;
    leave.tableid = 1;
    leave.status = 0;
    leave.code = 0;
    EXPECT_EQ(leave.save(), (WireBuffer{0x00, 0x00, 0x00, 0x0E, 0x25, 0x00, 0x00, 0x00, 0x01, 0x00,
                                        0x00, 0x00, 0x00, 0x00}));

    const auto refused =
        loaded<JoinResponsePacket>({0, 0, 0, 0x0F, 0x1F, 0, 0, 0, 9, 0xFE, 0xFF, 0, 0, 0, 3});
    EXPECT_EQ(refused.tableid, 9);
    // The seat is a signed byte, so 0xFE is -2, while the status byte 0xFF next to it is read as
    // unsigned.
    EXPECT_EQ(refused.seat, -2);
    EXPECT_EQ(refused.status, 255) << "enum bytes load unchanged, with no range check";
    EXPECT_EQ(refused.code, 3);
}

TEST(WorkedFrames, LoginRequest) {
    // The length is 5 + 3 + 2 + 4 + 5 = 19, or 0x13. The empty password still takes its two length
    // bytes, and 3000 is 0x0BB8.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x13, 0x0A, 0x00, 0x01, 0x75, 0x00, 0x00,
                           0x00, 0x00, 0x0B, 0xB8, 0x00, 0x00, 0x00, 0x01, 0x01};
    EXPECT_EQ(LoginRequestPacket("u", "", 3000, {0x01}).save(), frame);
    const auto back = loaded<LoginRequestPacket>(frame);
    EXPECT_EQ(back.user, "u");
    EXPECT_EQ(back.password, "");
    EXPECT_EQ(back.operatorid, 3000);
    EXPECT_EQ(back.credentials, WireBuffer{0x01});
}

TEST(WorkedFrames, LoginResponseFieldsInOrder) {
    const WireBuffer frame{0, 0, 0, 0x18, 0x0B, 0, 1,   'n', 0, 0, 0, 5, 1,
                           0, 0, 0, 2,    0,    2, 'o', 'k', 0, 0, 0, 1, '0'};
    auto fixed = frame;
    // A save writes the true size, so the length byte is taken from the vector for the last
    // comparison to hold: 5 + 3 + 4 + 1 + 4 + 4 + 5 = 26. The load does not depend on it.
    fixed[3] = static_cast<uint8_t>(frame.size());
    const auto reply = loaded<LoginResponsePacket>(fixed);
    EXPECT_EQ(reply.name, "n");
    EXPECT_EQ(reply.pid, 5);
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.code, 2);
    EXPECT_EQ(reply.message, "ok");
    EXPECT_EQ(reply.data, WireBuffer{'0'});
    EXPECT_EQ(reply.save(), fixed);
}

TEST(WorkedFrames, ForcedLogoutWithAnEmptyTextIsElevenBytes) {
    // The header's 5, the code's 4 and a zero length of 2 make 11.
    const WireBuffer frame{0, 0, 0, 0x0B, 0x0E, 0, 0, 0, 4, 0, 0};
    const auto logout = loaded<ForcedLogoutPacket>(frame);
    EXPECT_EQ(logout.code, 4);
    EXPECT_EQ(logout.message, "");
    EXPECT_EQ(logout.save(), frame);
}

TEST(WorkedFrames, ServiceTransport) {
    ServiceTransportPacket packet;
    packet.pid = 11111;
    packet.seq = 1;
    packet.contractName = "x";
    packet.idType = 1;
    packet.payload = {0x7B, 0x7D};
    packet.trailer = 0;
    // The length is 5 + 4 + 4 + 3 + 1 + 6 + 4 = 27, or 0x1B, and 11111 is 0x2B67. The name's
    // length takes two bytes, the payload's count four.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x1B, 0x65, 0x00, 0x00, 0x2B, 0x67,
                           0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x78, 0x01, 0x00,
                           0x00, 0x00, 0x02, 0x7B, 0x7D, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(packet.save(), frame);
    const auto back = loaded<ServiceTransportPacket>(frame);
    EXPECT_EQ(back.pid, 11111);
    EXPECT_EQ(back.seq, 1);
    EXPECT_EQ(back.contractName, "x");
    EXPECT_EQ(back.idType, 1);
    EXPECT_EQ(back.payload, (WireBuffer{0x7B, 0x7D}));

    // A two-byte length reaches 65535 at most. One more would wrap round to 0, so the save has to
    // throw instead of writing a frame that reads back wrongly.
    packet.contractName.assign(65536, 'c');
    EXPECT_THROW(packet.save(), wire::StreamError);
}

TEST(WorkedFrames, TableSnapshotListWithNoSnapshot) {
    // An empty array is only its four-byte count of zero, after the header with id 153, or 0x99.
    EXPECT_EQ(TableSnapshotListPacket().save(),
              (WireBuffer{0x00, 0x00, 0x00, 0x09, 0x99, 0x00, 0x00, 0x00, 0x00}));
}

TEST(WorkedFrames, ParamFilterCarriesItsParamInline) {
    ParamFilter filter;
    filter.param.key = "k";
    filter.param.type = 1;
    filter.param.value = {0x05};
    filter.op = 2;
    // The Param has a class id of its own, yet neither that nor a length appears inside the
    // filter: its key, type and value follow the header at once, and op is the last byte.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x0F, 0x06, 0x00, 0x01, 0x6B,
                           0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x02};
    EXPECT_EQ(filter.save(), frame);
    const auto back = loaded<ParamFilter>(frame);
    EXPECT_EQ(back.param.key, "k");
    EXPECT_EQ(back.param.type, 1);
    EXPECT_EQ(back.param.value, WireBuffer{0x05});
    EXPECT_EQ(back.op, 2);
}

TEST(WorkedFrames, TableQueryResponseNestsSeatAndPlayerWithTheTrueTotalLength) {
    TableQueryResponsePacket response;
    response.tableid = 3;
    response.status = 0;
    response.seats.resize(1);
    response.seats[0].tableid = 3;
    response.seats[0].seat = 1;
    response.seats[0].status = 0;
    response.seats[0].player.pid = 9;
    // The response's own part takes 5 + 4 + 1 + 4 = 14 bytes, the seat's fields 6 and the player 4
    // + 2 + 4 = 10, in all 30, or 0x1E. The player's name and parameters were left unset and show
    // as a zero length and a zero count.
    const WireBuffer frame{0x00, 0x00, 0x00, 0x1E, 0x27, 0x00, 0x00, 0x00, 0x03, 0x00,
                           0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00,
                           0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(response.save(), frame);

    const auto back = loaded<TableQueryResponsePacket>(frame);
    ASSERT_EQ(back.seats.size(), 1u);
    EXPECT_EQ(back.seats[0].seat, 1);
    EXPECT_EQ(back.seats[0].player.pid, 9);

    auto twoSeatsClaimed = frame;
    // The count of seats is in bytes 10 to 13, highest first. Setting byte 12 turns 00 00 00 01
    // into 00 00 02 01, which is 513 seats, far more than the remaining bytes can fill, so the
    // load throws.
    twoSeatsClaimed[12] = 2;
    EXPECT_THROW(loaded<TableQueryResponsePacket>(twoSeatsClaimed), wire::StreamError);
}

TEST(WorkedFrames, SmallerStructsAndArrays) {
    LogoutPacket logout;
    logout.leaveTables = true;
    EXPECT_EQ(logout.save(), (WireBuffer{0x00, 0x00, 0x00, 0x06, 0x0C, 0x01}));
    // A bool byte other than 0 or 1 is accepted: 2 loads as true.
    EXPECT_TRUE(loaded<LogoutPacket>({0, 0, 0, 6, 0x0C, 0x02}).leaveTables);

    NotifyRegisteredPacket registered;
    registered.tournaments = {1, 2};
    // The length is 5 + 4 + 2 * 4 = 17, or 0x11: the count comes first, then the elements with
    // nothing between them.
    EXPECT_EQ(registered.save(), (WireBuffer{0x00, 0x00, 0x00, 0x11, 0xD3, 0x00, 0x00, 0x00, 0x02,
                                             0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02}));

    ProbeStamp stamp;
    stamp.timestamp = 1;
    // The unset string gives the first two zero bytes after the id, and the timestamp fills the
    // other eight.
    EXPECT_EQ(stamp.save(), (WireBuffer{0x00, 0x00, 0x00, 0x0F, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x01}));

    auto watch = loaded<WatchResponsePacket>({0, 0, 0, 0x0A, 0x21, 0, 0, 0, 1, 9});
    EXPECT_EQ(watch.status, 9) << "outside its enumeration, yet loaded unchanged";
}

TEST(WorkedFrames, TheLengthWordIsNotCheckedOnLoad) {
    // The length word claims 256 bytes where there are 9, and the field still loads.
    const auto lying = loaded<PingPacket>({0x00, 0x00, 0x01, 0x00, 0x07, 0, 0, 0, 4});
    EXPECT_EQ(lying.id, 4);
    // Here the length is right for the packet, but one byte more follows; it is left unread.
    const auto trailing = loaded<PingPacket>({0x00, 0x00, 0x00, 0x09, 0x07, 0, 0, 0, 5, 0xEE});
    EXPECT_EQ(trailing.id, 5);
}

TEST(Factory, MakesTheFramesClassWithoutLoadingIt) {
    using game_protocol::ProtocolObjectFactory;
    std::unique_ptr<wire::ProtocolObject> ping(
        ProtocolObjectFactory::create(WireBuffer{0, 0, 0, 9, 0x07, 0, 0, 0, 1}));
    ASSERT_NE(dynamic_cast<PingPacket*>(ping.get()), nullptr);
    // The frame holds an id of 1, but the new object still has its default of 0: the factory picks
    // the class and leaves the load to the caller.
    EXPECT_EQ(dynamic_cast<PingPacket*>(ping.get())->id, 0);

    // The class id is the fifth byte, so a buffer of four names no class and gives null.
    EXPECT_EQ(ProtocolObjectFactory::create(WireBuffer{0, 0, 0, 4}), nullptr);
    // A senseless length does not matter here. The id 0xD3 is above 127 and must be read as
    // unsigned to give 211; as a signed byte it would be -45 and match no class.
    std::unique_ptr<wire::ProtocolObject> registered(
        ProtocolObjectFactory::create(WireBuffer{0xFF, 0xFF, 0xFF, 0xFF, 0xD3}));
    EXPECT_NE(dynamic_cast<NotifyRegisteredPacket*>(registered.get()), nullptr);
}

}  // namespace
