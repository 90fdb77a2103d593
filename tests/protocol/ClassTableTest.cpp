// Every class of the protocol against the wire fields that the protocol gives it, written here
// independently of the classes' own field lists: a frame built from the table must load and save
// back byte for byte, and must fail to load when cut anywhere short.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/ProtocolObjectFactory.h"
#include "wire/StreamError.h"

namespace {

using wire::WireBuffer;

// One row of the table. The id is written as a single byte of the frame, so it must fit in 0 to
// 255. The kinds are separated by spaces and read by FrameBuilder, and the name serves only in
// failure messages.
struct ClassRow {
    int id;
    const char* name;
    const char* kinds;  // wire fields in order; "[x]" is an array of x, a name is a struct inline
};

// clang-format off
const ClassRow kClasses[] = {
    {0, "VersionPacket", "i32 i32 i32"},
    {1, "GameVersionPacket", "i32 i32 str"},
    {2, "GoodPacket", "i8 i32"},
    {3, "BadPacket", "i8 i8"},
    {4, "SystemMessagePacket", "i32 i32 str [i32]"},
    {5, "Param", "str i8 bytes"},
    {6, "ParamFilter", "Param i8"},
    {7, "PingPacket", "i32"},
    {10, "LoginRequestPacket", "str str i32 bytes"},
    {11, "LoginResponsePacket", "str i32 enum i32 str bytes"},
    {12, "LogoutPacket", "bool"},
    {13, "PlayerInfoPacket", "i32 str [Param]"},
    {14, "ForcedLogoutPacket", "i32 str"},
    {15, "SeatInfoPacket", "i32 i8 enum PlayerInfoPacket"},
    {16, "PlayerQueryRequestPacket", "i32"},
    {17, "PlayerQueryResponsePacket", "i32 str enum bytes"},
    {18, "SystemInfoRequestPacket", ""},
    {19, "SystemInfoResponsePacket", "i32 [Param]"},
    {30, "JoinRequestPacket", "i32 i8 [Param]"},
    {31, "JoinResponsePacket", "i32 i8 enum i32"},
    {32, "WatchRequestPacket", "i32"},
    {33, "WatchResponsePacket", "i32 enum"},
    {34, "UnwatchRequestPacket", "i32"},
    {35, "UnwatchResponsePacket", "i32 enum"},
    {36, "LeaveRequestPacket", "i32"},
    {37, "LeaveResponsePacket", "i32 enum i32"},
    {38, "TableQueryRequestPacket", "i32"},
    {39, "TableQueryResponsePacket", "i32 enum [SeatInfoPacket]"},
    {40, "CreateTableRequestPacket", "i32 i32 i8 [Param] [i32]"},
    {41, "CreateTableResponsePacket", "i32 i32 i8 enum i32"},
    {42, "InvitePlayersRequestPacket", "i32 [i32]"},
    {43, "NotifyInvitedPacket", "i32 str i32 i8"},
    {60, "NotifyJoinPacket", "i32 i32 str i8"},
    {61, "NotifyLeavePacket", "i32 i32"},
    {62, "NotifySeatedPacket", "i32 i8 i32 TableSnapshotPacket"},
    {63, "NotifyWatchingPacket", "i32"},
    {64, "KickPlayerPacket", "i32 i16"},
    {80, "TableChatPacket", "i32 i32 str"},
    {100, "GameTransportPacket", "i32 i32 bytes i32"},
    {101, "ServiceTransportPacket", "i32 i32 str i8 bytes i32"},
    {103, "LocalServiceTransportPacket", "i32 bytes"},
    {104, "MttTransportPacket", "i32 i32 bytes"},
    {105, "EncryptedTransportPacket", "i8 bytes"},
    {120, "JoinChatChannelRequestPacket", "i32"},
    {121, "JoinChatChannelResponsePacket", "i32 enum"},
    {122, "LeaveChatChannelPacket", "i32"},
    {123, "NotifyChannelChatPacket", "i32 i32 i32 str str"},
    {124, "ChannelChatPacket", "i32 i32 str"},
    {142, "LobbyQueryPacket", "i32 str enum"},
    {143, "TableSnapshotPacket", "i32 str str i16 i16 [Param]"},
    {144, "TableUpdatePacket", "i32 i16 [Param] [str]"},
    {145, "LobbySubscribePacket", "enum i32 str"},
    {146, "LobbyUnsubscribePacket", "enum i32 str"},
    {147, "TableRemovedPacket", "i32"},
    {148, "TournamentSnapshotPacket", "i32 str [Param]"},
    {149, "TournamentUpdatePacket", "i32 [Param] [str]"},
    {150, "TournamentRemovedPacket", "i32"},
    {151, "LobbyObjectSubscribePacket", "enum i32 str i32"},
    {152, "LobbyObjectUnsubscribePacket", "enum i32 str i32"},
    {153, "TableSnapshotListPacket", "[TableSnapshotPacket]"},
    {154, "TableUpdateListPacket", "[TableUpdatePacket]"},
    {155, "TournamentSnapshotListPacket", "[TournamentSnapshotPacket]"},
    {156, "TournamentUpdateListPacket", "[TournamentUpdatePacket]"},
    {170, "FilteredJoinTableRequestPacket", "i32 i32 str [ParamFilter]"},
    {171, "FilteredJoinTableResponsePacket", "i32 i32 str enum"},
    {172, "FilteredJoinCancelRequestPacket", "i32"},
    {173, "FilteredJoinCancelResponsePacket", "i32 enum"},
    {174, "FilteredJoinTableAvailablePacket", "i32 i32 i8"},
    {200, "ProbeStamp", "str i64"},
    {201, "ProbePacket", "i32 i32 [ProbeStamp]"},
    {205, "MttRegisterRequestPacket", "i32 [Param]"},
    {206, "MttRegisterResponsePacket", "i32 enum"},
    {207, "MttUnregisterRequestPacket", "i32"},
    {208, "MttUnregisterResponsePacket", "i32 enum"},
    {209, "MttSeatedPacket", "i32 i32 i8"},
    {210, "MttPickedUpPacket", "i32 i32 bool"},
    {211, "NotifyRegisteredPacket", "[i32]"},
};
// clang-format on

// Builds a frame from a row's field kinds, with values that differ from field to field and
// from the defaults, arrays of two elements and enum bytes above 127.
class FrameBuilder {
  public:
    // Lays out four bytes for the length, one for the class id, then the fields. The length counts
    // the whole frame, header included, and is filled in last because strings and byte fields vary
    // in size. A row of a single i32 gives 5 + 4 = 9, so its frame starts 00 00 00 09. The counter
    // is not reset between calls, so a row's values depend on the rows built before it.
    WireBuffer frame(const ClassRow& row) {
        bytes_ = {0, 0, 0, 0, static_cast<uint8_t>(row.id)};
        fieldsOf(row.kinds);
        const auto size = static_cast<uint32_t>(bytes_.size());
        // The highest byte goes first: i = 0 shifts by 24 and i = 3 by 0.
        for (int i = 0; i < 4; ++i)
            bytes_[static_cast<std::size_t>(i)] = uint8_t(size >> (24 - 8 * i));
        return bytes_;
    }

  private:
    // An empty list of kinds yields no words, so a packet without fields is its five header bytes
    // alone.
    void fieldsOf(const std::string& kinds) {
        std::istringstream words(kinds);
        for (std::string kind; words >> kind;) field(kind);
    }

    // Appends one field, calling itself for array elements and going back through fieldsOf for
    // structs. It returns void because the ASSERT macro below can only be used in such a function.
    void field(const std::string& kind) {
        if (kind.front() == '[') {
            // The count takes four bytes. With two elements, a class that reads an element at the
            // wrong size is already out of step at the second.
            number(2, 4);
            // Strips the brackets: "[Param]" has 7 characters, so 5 are taken from index 1.
            const std::string element = kind.substr(1, kind.size() - 2);
            field(element);
            field(element);
        } else if (kind == "bool") {
            // Only 0 and 1 are used, since another non-zero byte would load as true and be saved
            // back as 1, breaking the byte for byte comparison.
            bytes_.push_back(uint8_t(next() % 2));
        } else if (kind == "i8") {
            number(next(), 1);
        } else if (kind == "enum") {
            // Gives 128 to 227, so a class that took the byte as signed and widened it would show
            // a wrong value.
            number(128 + next() % 100, 1);
        } else if (kind == "i16") {
            // The top bit is set, so the value is negative as a signed 16-bit number. It fits in
            // two bytes while the counter is below 0x7F00.
            number(0x8100 + next(), 2);
        } else if (kind == "i32") {
            // The bytes differ from each other, so a wrong byte order shows: a counter of 5 gives
            // 01 02 03 05.
            number(0x01020300 + next(), 4);
        } else if (kind == "i64") {
            number(0xF102030405060700ull + next(), 8);
        } else if (kind == "str") {
            // The length is 1 to 3, never 0. If the counter stands at 4, next() gives 5, the
            // length is 1 + 5 % 3 = 3, and the letters come from 6, 7 and 8: 00 03 g h i.
            const uint64_t length = 1 + next() % 3;
            number(length, 2);
            for (uint64_t i = 0; i < length; ++i) bytes_.push_back(uint8_t('a' + next() % 26));
        } else if (kind == "bytes") {
            const uint64_t count = 1 + next() % 3;
            // Raw bytes carry a four-byte count, where a string has a two-byte length.
            number(count, 4);
            for (uint64_t i = 0; i < count; ++i) bytes_.push_back(uint8_t(next()));
        } else {
            const auto found = kStructs.find(kind);
            // A failure here leaves only this call: the test is marked as failed and the frame
            // goes on without the field. A misspelt kind in the table ends up here, with its name
            // printed.
            ASSERT_NE(found, kStructs.end()) << kind;
            // A struct inside a packet has no length or id of its own, just its fields.
            // SeatInfoPacket leads to PlayerInfoPacket and that to Param; the recursion ends
            // because no struct contains itself.
            fieldsOf(found->second);
        }
    }

    // Writes the lowest width bytes, highest first, and drops the rest: 0x8105 with a width of 2
    // becomes 81 05.
    void number(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bytes_.push_back(uint8_t(value >> (8 * i)));
    }

    // Counts from 1, so the first value already differs from a zero default.
    uint64_t next() { return ++counter_; }

    // The structs that other rows name. Each entry repeats the kinds of the row of the same name
    // in kClasses, so a change to one must be made in both.
    const std::map<std::string, std::string> kStructs = {
        {"Param", "str i8 bytes"},
        {"ParamFilter", "Param i8"},
        {"PlayerInfoPacket", "i32 str [Param]"},
        {"SeatInfoPacket", "i32 i8 enum PlayerInfoPacket"},
        {"TableSnapshotPacket", "i32 str str i16 i16 [Param]"},
        {"TableUpdatePacket", "i32 i16 [Param] [str]"},
        {"TournamentSnapshotPacket", "i32 str [Param]"},
        {"TournamentUpdatePacket", "i32 [Param] [str]"},
        {"ProbeStamp", "str i64"},
    };
    WireBuffer bytes_;
    uint64_t counter_ = 0;
};

// The factory hands back a raw pointer that the caller owns; the wrapper frees it and stays null
// for an unknown id.
std::unique_ptr<wire::ProtocolObject> create(int id) {
    return std::unique_ptr<wire::ProtocolObject>(game_protocol::ProtocolObjectFactory::create(id));
}

TEST(PacketClasses, ThereAreSeventySevenAndNoOtherIdMakesOne) {
    std::set<int> listed;
    for (const ClassRow& row : kClasses) listed.insert(row.id);
    // A set drops duplicates, so an id listed twice would also bring the count below 77.
    EXPECT_EQ(listed.size(), 77u);
    // Goes one past each end of a byte. An id cut down to eight bits would turn 256 into 0 and
    // wrongly make a VersionPacket.
    for (int id = -1; id <= 256; ++id) {
        const auto packet = create(id);
        if (listed.contains(id)) {
            ASSERT_NE(packet, nullptr) << id;
            EXPECT_EQ(packet->classId(), id);
        } else {
            EXPECT_EQ(packet, nullptr) << id;
        }
    }
}

TEST(PacketClasses, EachLoadsAndSavesExactlyItsWireFields) {
    FrameBuilder builder;
    for (const ClassRow& row : kClasses) {
        const WireBuffer frame = builder.frame(row);
        const auto packet = create(row.id);
        ASSERT_NE(packet, nullptr) << row.name;
        ASSERT_NO_THROW(packet->load(frame)) << row.name;
        // Compares the header too, so the saved length and class id must be right as well as the
        // fields.
        EXPECT_EQ(packet->save(), frame) << row.name;

        // A second object loads what the first one saved, which shows that the saved bytes are
        // enough to rebuild the packet.
        const auto fresh = create(row.id);
        fresh->load(packet->save());
        EXPECT_EQ(fresh->save(), frame) << row.name << " reloaded";
    }
}

TEST(PacketClasses, EachFailsToLoadWhenCutShortAnywhere) {
    FrameBuilder builder;
    for (const ClassRow& row : kClasses) {
        const WireBuffer frame = builder.frame(row);
        // Starts at 5 to keep the header whole, so each failure comes from the fields. A nine-byte
        // frame is cut to 5, 6, 7 and 8; a packet without fields has nothing to cut and skips the
        // loop.
        for (std::size_t size = 5; size < frame.size(); ++size) {
            // Each cut gets a new object, so nothing half loaded from the previous one can affect
            // it.
            const auto packet = create(row.id);
            const WireBuffer cut(frame.begin(), frame.begin() + static_cast<long>(size));
            EXPECT_THROW(packet->load(cut), wire::StreamError) << row.name << " cut to " << size;
        }
    }
}

TEST(PacketClasses, ADefaultObjectSavesAFrameThatLoadsBack) {
    for (const ClassRow& row : kClasses) {
        const WireBuffer frame = create(row.id)->save();
        ASSERT_GE(frame.size(), 5u) << row.name;
        EXPECT_EQ(frame[4], row.id) << row.name;
        // Each byte is widened before the shift, because a byte of 128 or more shifted by 24 would
        // not fit in a signed int.
        const uint32_t length = uint32_t(frame[0]) << 24 | uint32_t(frame[1]) << 16 |
                                uint32_t(frame[2]) << 8 | frame[3];
        EXPECT_EQ(length, frame.size()) << row.name;
        EXPECT_NO_THROW(create(row.id)->load(frame)) << row.name;
    }
}

// Whatever a peer sends, a load either fills the packet or fails with a stream error, and a
// packet that loaded saves to a frame that loads back to the same packet.
TEST(PacketClasses, AnyFrameEitherLoadsOrFailsCleanly) {
    // The fixed seed makes the engine give the same numbers on each run, so a failing round can be
    // repeated with the same library.
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> byte(0, 255);
    // Both ends are included, hence the - 1 to stay inside the table.
    std::uniform_int_distribution<std::size_t> row(0, std::size(kClasses) - 1);
    std::uniform_int_distribution<int> size(0, 48);
    int loadedCount = 0;
    for (int round = 0; round < 20000; ++round) {
        const ClassRow& chosen = kClasses[row(random)];
        // The length word is left at 0, which does not stop a load.
        WireBuffer frame{0, 0, 0, 0, static_cast<uint8_t>(chosen.id)};
        const int extra = size(random);
        for (int i = 0; i < extra; ++i) {
            // Mostly small bytes, so that counts and lengths often fit and nested fields are
            // reached; now and then anything.
            frame.push_back(
                static_cast<uint8_t>(random() % 4 == 0 ? byte(random) : byte(random) % 3));
        }
        const auto packet = create(chosen.id);
        try {
            // Only a StreamError counts as a refusal. Any other exception leaves the test body and
            // fails the test.
            packet->load(frame);
        } catch (const wire::StreamError&) {
            continue;
        }
        ++loadedCount;
        const WireBuffer saved = packet->save();
        const auto again = create(chosen.id);
        ASSERT_NO_THROW(again->load(saved)) << chosen.name;
        // The comparison is with the first save, not with the random frame, which has a zero
        // length word and may carry spare bytes at its end or a bool above 1.
        EXPECT_EQ(again->save(), saved) << chosen.name;
    }
    // Without this floor the test would pass even if every frame were refused and no packet were
    // ever saved.
    EXPECT_GT(loadedCount, 1000) << "the frames should often be well formed";
}

}  // namespace
