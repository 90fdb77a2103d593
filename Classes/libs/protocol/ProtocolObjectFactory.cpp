#include "protocol/ProtocolObjectFactory.h"

#include <algorithm>
#include <array>

#include "protocol/ChatPackets.h"
#include "protocol/LobbyPackets.h"
#include "protocol/LoginPackets.h"
#include "protocol/MatchmakingPackets.h"
#include "protocol/ParamPackets.h"
#include "protocol/SystemPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"

namespace game_protocol {

namespace {

template <class... Classes>
struct ClassList {};

// Every class of the protocol; each brings its own id.
using AllClasses =
    ClassList<VersionPacket, GameVersionPacket, GoodPacket, BadPacket, SystemMessagePacket, Param,
              ParamFilter, PingPacket, LoginRequestPacket, LoginResponsePacket, LogoutPacket,
              PlayerInfoPacket, ForcedLogoutPacket, SeatInfoPacket, PlayerQueryRequestPacket,
              PlayerQueryResponsePacket, SystemInfoRequestPacket, SystemInfoResponsePacket,
              JoinRequestPacket, JoinResponsePacket, WatchRequestPacket, WatchResponsePacket,
              UnwatchRequestPacket, UnwatchResponsePacket, LeaveRequestPacket, LeaveResponsePacket,
              TableQueryRequestPacket, TableQueryResponsePacket, CreateTableRequestPacket,
              CreateTableResponsePacket, InvitePlayersRequestPacket, NotifyInvitedPacket,
              NotifyJoinPacket, NotifyLeavePacket, NotifySeatedPacket, NotifyWatchingPacket,
              KickPlayerPacket, TableChatPacket, GameTransportPacket, ServiceTransportPacket,
              LocalServiceTransportPacket, MttTransportPacket, EncryptedTransportPacket,
              JoinChatChannelRequestPacket, JoinChatChannelResponsePacket, LeaveChatChannelPacket,
              NotifyChannelChatPacket, ChannelChatPacket, LobbyQueryPacket, TableSnapshotPacket,
              TableUpdatePacket, LobbySubscribePacket, LobbyUnsubscribePacket, TableRemovedPacket,
              TournamentSnapshotPacket, TournamentUpdatePacket, TournamentRemovedPacket,
              LobbyObjectSubscribePacket, LobbyObjectUnsubscribePacket, TableSnapshotListPacket,
              TableUpdateListPacket, TournamentSnapshotListPacket, TournamentUpdateListPacket,
              FilteredJoinTableRequestPacket, FilteredJoinTableResponsePacket,
              FilteredJoinCancelRequestPacket, FilteredJoinCancelResponsePacket,
              FilteredJoinTableAvailablePacket, ProbeStamp, ProbePacket, MttRegisterRequestPacket,
              MttRegisterResponsePacket, MttUnregisterRequestPacket, MttUnregisterResponsePacket,
              MttSeatedPacket, MttPickedUpPacket, NotifyRegisteredPacket>;

using Maker = wire::ProtocolObject* (*)();
constexpr std::size_t kIdCount = 256;

template <class T>
wire::ProtocolObject* make() {
    return new T();
}

template <class... Classes>
constexpr std::array<Maker, kIdCount> makersById(ClassList<Classes...>) {
    std::array<Maker, kIdCount> makers{};
    ((makers[Classes::kClassId] = &make<Classes>), ...);
    return makers;
}

constexpr auto kMakers = makersById(AllClasses{});

template <class... Classes>
constexpr bool idsAreDistinct(ClassList<Classes...>) {
    std::array<int, kIdCount> seen{};
    ((++seen[Classes::kClassId]), ...);
    return std::ranges::all_of(seen, [](int count) { return count <= 1; });
}

static_assert(idsAreDistinct(AllClasses{}), "two classes share a class id");

constexpr std::size_t kClassIdOffset = 4;

}  // namespace

wire::ProtocolObject* ProtocolObjectFactory::create(int classId) {
    if (classId < 0 || classId >= static_cast<int>(kIdCount)) return nullptr;
    const Maker maker = kMakers[static_cast<std::size_t>(classId)];
    return maker != nullptr ? maker() : nullptr;
}

wire::ProtocolObject* ProtocolObjectFactory::create(const wire::WireBuffer& frame) {
    if (frame.size() <= kClassIdOffset) return nullptr;
    return create(static_cast<int>(frame[kClassIdOffset]));
}

}  // namespace game_protocol
