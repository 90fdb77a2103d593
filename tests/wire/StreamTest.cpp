/*
 * Checks the wire format from both ends: what the output stream writes, what the input stream
 * reads back, and which condition a failed read or write reports. Most tests work on bare field
 * bytes, which encoded gets by cutting off the header and fieldsOnly reads without expecting one.
 * Failures are compared by the text of the violated condition, so rewording a check in the streams
 * changes the expected strings here. The last tests cover byte order and the enumeration
 * converters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wire/FieldList.h"
#include "wire/PacketInputStream.h"
#include "wire/PacketOutputStream.h"

namespace {

using wire::PacketInputStream;
using wire::PacketOutputStream;
using wire::StreamError;
using wire::WireBuffer;

// The field bytes written after the 5-byte header of class id 0.
template <class T>
WireBuffer encoded(const T& value) {
    // The header is a 4-byte size and the class id byte. The fields are copied out because `frame`
    // refers to data of the local stream.
    PacketOutputStream out(0);
    out << value;
    const WireBuffer& frame = out.packet();
    return WireBuffer(frame.begin() + 5, frame.end());
}

PacketInputStream fieldsOnly(WireBuffer bytes) {
    return PacketInputStream(std::move(bytes), false);
}

// The condition text of the StreamError that `read` throws, or "" when it throws none.
template <class Read>
std::string failedCondition(Read read) {
    // Other exception types are not caught and fail the test. A result of "" therefore means that
    // the read went through.
    try {
        read();
    } catch (const StreamError& error) {
        return error.condition();
    }
    return "";
}

// A record with several members, so that a vector of them is costly to reserve.
struct Record {
    std::string first;
    std::string second;
    std::vector<int32_t> numbers;
    int64_t stamp = 0;

    // The order of this list is the order on the wire. The shortest record takes 16 bytes: two
    // empty strings of 2, an empty array of 4 and a stamp of 8.
    static constexpr auto fields() {
        return wire::fields(&Record::first, &Record::second, &Record::numbers, &Record::stamp);
    }
};

TEST(PacketOutputStream, WritesNumbersBigEndianInTwosComplement) {
    EXPECT_EQ(encoded(true), (WireBuffer{0x01}));
    EXPECT_EQ(encoded(false), (WireBuffer{0x00}));
    EXPECT_EQ(encoded(int8_t{-1}), (WireBuffer{0xFF}));
    EXPECT_EQ(encoded(int16_t{-2}), (WireBuffer{0xFF, 0xFE}));
    // 3000 is 0x0BB8, so the two high bytes are zero and come first.
    EXPECT_EQ(encoded(int32_t{3000}), (WireBuffer{0x00, 0x00, 0x0B, 0xB8}));
    EXPECT_EQ(encoded(int64_t{1}), (WireBuffer{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(encoded(int64_t{-2}), (WireBuffer{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(PacketOutputStream, WritesStringsWithTheirLengthUpTo65535Bytes) {
    EXPECT_EQ(encoded(std::string()), (WireBuffer{0x00, 0x00}));
    EXPECT_EQ(encoded(std::string("ab")), (WireBuffer{0x00, 0x02, 'a', 'b'}));

    const WireBuffer longest = encoded(std::string(65535, 'x'));
    // Two length bytes, both 0xFF for 65535, come before the text.
    ASSERT_EQ(longest.size(), 65537u);
    EXPECT_EQ(longest[0], 0xFF);
    EXPECT_EQ(longest[1], 0xFF);
    EXPECT_EQ(longest.back(), 'x');

    PacketOutputStream out(0);
    // One byte more no longer fits the 16-bit length and has to be refused, not cut short.
    EXPECT_EQ(failedCondition([&] { out << std::string(65536, 'x'); }), "value.size() <= 65535u");
}

TEST(PacketOutputStream, WritesEmptyArraysAsAZeroCount) {
    EXPECT_EQ(encoded(std::vector<uint8_t>{}), (WireBuffer{0, 0, 0, 0}));
    EXPECT_EQ(encoded(std::vector<Record>{}), (WireBuffer{0, 0, 0, 0}));
    EXPECT_EQ(encoded(std::vector<uint8_t>{7, 8}), (WireBuffer{0, 0, 0, 2, 7, 8}));
}

TEST(PacketOutputStream, FinishStoresTheSizeSoFarEachTimeItRuns) {
    PacketOutputStream out(0x12);
    // The size field stays zero until finish fills it in.
    EXPECT_EQ(out.packet(), (WireBuffer{0, 0, 0, 0, 0x12}));
    EXPECT_EQ(out.finish(), 5);
    EXPECT_EQ(out.packet(), (WireBuffer{0, 0, 0, 5, 0x12}));
    // Fields can still be added after finish, but the stored size is then out of date until finish
    // runs again: 5 + 4 = 9.
    out << int32_t{1};
    EXPECT_EQ(out.finish(), 9);
    EXPECT_EQ(out.packet(), (WireBuffer{0, 0, 0, 9, 0x12, 0, 0, 0, 1}));

    // A reset drops the fields and the stored size and starts a new header with the given class
    // id.
    out.reset(7);
    EXPECT_EQ(out.packet(), (WireBuffer{0, 0, 0, 0, 7}));
}

TEST(PacketInputStream, ReadsTheHeaderAndNeedsAtLeastFiveBytes) {
    PacketInputStream in({0, 0, 0, 5, 0x12}, true);
    EXPECT_EQ(in.totalLength(), 5u);
    EXPECT_EQ(in.classId(), 0x12);
    EXPECT_EQ(in.available(), 0u);

    // Four bytes would hold the size but not the class id, so the header is one byte short.
    EXPECT_EQ(failedCondition([] { PacketInputStream({0, 0, 0, 4}, true); }), "input.size() >= 5");
}

TEST(PacketInputStream, ReadsWhatTheOutputStreamWrote) {
    // In order: 0x02 for the flag, 0xC8 for 200, then -2, 3000 and -2 in 2, 4 and 8 bytes, and a
    // text with its 2-byte length.
    PacketInputStream in(fieldsOnly({0x02, 0xC8, 0xFF, 0xFE, 0x00, 0x00, 0x0B, 0xB8, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x02, 'h',  'i'}));
    bool flag = false;
    uint8_t byte = 0;
    int16_t small = 0;
    int32_t number = 0;
    int64_t big = 0;
    std::string text;
    in >> flag >> byte >> small >> number >> big >> text;
    EXPECT_TRUE(flag) << "any non-zero byte is true";
    EXPECT_EQ(byte, 200);
    EXPECT_EQ(small, -2);
    EXPECT_EQ(number, 3000);
    EXPECT_EQ(big, -2);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(in.available(), 0u);
}

TEST(PacketInputStream, ShortReadsFailWithTheirCondition) {
    EXPECT_EQ(failedCondition([] {
                  bool flag = false;
                  fieldsOnly({}) >> flag;
              }),
              "available() >= 1");
    EXPECT_EQ(failedCondition([] {
                  int32_t number = 0;
                  fieldsOnly({0, 0, 1}) >> number;
              }),
              "available() >= sizeof(T)");
    // One byte cannot hold the 2-byte length, so this fails on reading the number, before any text
    // is considered.
    EXPECT_EQ(failedCondition([] {
                  std::string text;
                  fieldsOnly({0x00}) >> text;
              }),
              "available() >= sizeof(T)");
}

TEST(PacketInputStream, AStringLongerThanTheBytesLeftConsumesNoneOfThem) {
    PacketInputStream in = fieldsOnly({0x00, 0x05, 'a', 'b'});
    std::string text = "kept";
    EXPECT_EQ(failedCondition([&] { in >> text; }), "available() >= uint32_t(length)");
    // The 2-byte length has been read, but 'a' and 'b' are still there.
    EXPECT_EQ(in.available(), 2u);
    EXPECT_EQ(text, "kept");
}

TEST(PacketInputStream, ReadsArraysByTheirCount) {
    std::vector<int32_t> numbers{9, 9, 9};
    PacketInputStream none = fieldsOnly({0, 0, 0, 0});
    none >> numbers;
    EXPECT_TRUE(numbers.empty()) << "former contents are gone";

    std::vector<std::string> texts;
    // A count of 2, then "a" with length 1 and an empty text that is just its zero length.
    PacketInputStream two = fieldsOnly({0, 0, 0, 2, 0, 1, 'a', 0, 0});
    two >> texts;
    EXPECT_EQ(texts, (std::vector<std::string>{"a", ""}));

    std::vector<uint8_t> bytes;
    PacketInputStream three = fieldsOnly({0, 0, 0, 3, 1, 2, 3});
    three >> bytes;
    EXPECT_EQ(bytes, (WireBuffer{1, 2, 3}));
}

// A count that the bytes cannot back fails where its first short element does, with that
// element's own condition, and never reserves room for the count.
TEST(PacketInputStream, AnArrayCountBeyondTheBytesFailsAtItsFirstShortElement) {
    struct Case {
        const char* what;
        WireBuffer bytes;
        std::string condition;
        std::function<void(PacketInputStream&)> read;
    };
    // The argument serves only to name the element type; its value is not used.
    const auto readAs = [](auto element) {
        return [](PacketInputStream& in) {
            std::vector<decltype(element)> values;
            in >> values;
        };
    };
    // A count of 0x80000000 is negative as a signed 32-bit number, while 0x7FFFFFFF is the largest
    // positive one, 2147483647. In the record case the bytes suffice for two empty texts and an
    // empty array, then run out inside the 8-byte stamp.
    const std::vector<Case> cases = {
        {"negative count", {0x80, 0, 0, 0}, "length >= 0", readAs(int32_t{})},
        {"ints one short",
         {0, 0, 0, 2, 0, 0, 0, 1, 0, 0},
         "available() >= sizeof(T)",
         readAs(int32_t{})},
        {"bytes one short", {0, 0, 0, 3, 1, 2}, "available() >= sizeof(T)", readAs(uint8_t{})},
        {"huge byte count",
         {0x7F, 0xFF, 0xFF, 0xFF, 1},
         "available() >= sizeof(T)",
         readAs(uint8_t{})},
        {"huge int count",
         {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},
         "available() >= sizeof(T)",
         readAs(int32_t{})},
        {"huge text count, second length cut",
         {0x7F, 0xFF, 0xFF, 0xFF, 0, 1, 'a', 0},
         "available() >= sizeof(T)",
         readAs(std::string{})},
        {"huge text count, first text cut",
         {0x7F, 0xFF, 0xFF, 0xFF, 0, 5, 'a'},
         "available() >= uint32_t(length)",
         readAs(std::string{})},
        {"huge record count",
         {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "available() >= sizeof(T)",
         readAs(Record{})},
    };
    for (const Case& c : cases) {
        // Each case gets its own stream, since a failed read has already consumed bytes.
        PacketInputStream in = fieldsOnly(c.bytes);
        EXPECT_EQ(failedCondition([&] { c.read(in); }), c.condition) << c.what;
    }
}

TEST(ByteOrder, TheWireIsBigEndianWhateverTheHost) {
    EXPECT_EQ(wire::isBigEndianHost(), std::endian::native == std::endian::big);
    EXPECT_EQ(wire::hostIsBigEndian, wire::isBigEndianHost());
    const uint32_t swapped = wire::byteSwap(uint32_t{0x01020304});
    // byteSwap converts between host and wire order, so it reverses the bytes on a little-endian
    // host and changes nothing on a big-endian one.
    EXPECT_EQ(swapped, wire::hostIsBigEndian ? 0x01020304u : 0x04030201u);
    // A single byte has no order, and swapping twice must give the value back on either kind of
    // host.
    EXPECT_EQ(wire::byteSwap(int8_t{-5}), int8_t{-5});
    EXPECT_EQ(wire::byteSwap(wire::byteSwap(int64_t{-123456789})), int64_t{-123456789});
}

TEST(ProtocolEnumerations, ConvertersKeepValuesInRangeAndGiveMinusOneOtherwise) {
    struct Case {
        int (*convert)(int);
        // Values from 0 to count - 1 are in range: with a count of 3, the converter keeps 0 to 2
        // and turns 3 into -1.
        int count;
    };
    const Case cases[] = {
        {wire::enumFromInt1, 3},  {wire::enumFromInt2, 5},  {wire::enumFromInt3, 2},
        {wire::enumFromInt4, 5},  {wire::enumFromInt5, 2},  {wire::enumFromInt6, 6},
        {wire::enumFromInt7, 3},  {wire::enumFromInt8, 3},  {wire::enumFromInt9, 4},
        {wire::enumFromInt10, 5}, {wire::enumFromInt11, 8},
    };
    // The first and last value in range and the nearest ones outside are tried. The table is in
    // converter order, so i + 1 names the one that failed.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.convert(0), 0) << "converter " << i + 1;
        EXPECT_EQ(c.convert(c.count - 1), c.count - 1) << "converter " << i + 1;
        EXPECT_EQ(c.convert(c.count), -1) << "converter " << i + 1;
        EXPECT_EQ(c.convert(-1), -1) << "converter " << i + 1;
    }
}

}  // namespace
