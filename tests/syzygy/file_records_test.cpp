// The numbers and records of a table file, read byte for byte whatever the
// host's own byte order and the alignment of the address.
#include <gtest/gtest.h>

#include "syzygy/tbtables.h"

using namespace Tablebases;

namespace {

TEST(FileRecords, NumbersReadInTheirStoredByteOrderFromAnOddAddress) {
    const uint8_t bytes[] = {0xEE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    // The leading 0xEE belongs to none of the numbers, so a read starting one byte early shows in
    // the result.
    const uint8_t* odd = bytes + 1;
    EXPECT_EQ((read_number<uint16_t, Endian::Little>(odd)), 0x0201u);
    EXPECT_EQ((read_number<uint32_t, Endian::Little>(odd)), 0x04030201u);
    EXPECT_EQ((read_number<uint32_t, Endian::Big>(odd)), 0x01020304u);
    EXPECT_EQ((read_number<uint64_t, Endian::Big>(odd)), 0x0102030405060708u);
}

TEST(FileRecords, ASymbolPairSplitsItsMiddleByteBetweenTheTwoSymbols) {
    // The low half of 0x3A goes above 0xBC to give 0xABC; its high half goes above 0x12 to give
    // 0x123.
    const SymbolPair pair{{0xBC, 0x3A, 0x12}};
    EXPECT_EQ(pair.left(), 0xABC);
    EXPECT_EQ(pair.right(), 0x123);
    EXPECT_FALSE(pair.is_leaf());

    // By the same split the right symbol is 0xFFF and the left one is 7, the expected value.
    const SymbolPair leaf{{0x07, 0xF0, 0xFF}};
    EXPECT_TRUE(leaf.is_leaf());
    EXPECT_EQ(leaf.value(), 7);
}

TEST(FileRecords, SparseIndexSamplesFollowEachOtherEverySixBytes) {
    // Each sample is a four-byte block and a two-byte offset, low byte first. The second reads 9
    // only if the record has no padding.
    const uint8_t bytes[] = {0x04, 0x03, 0x02, 0x01, 0x34, 0x12,
                             0x09, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    const auto* samples = reinterpret_cast<const SparseIndexEntry*>(bytes);
    EXPECT_EQ(samples[0].block(), 0x01020304u);
    EXPECT_EQ(samples[0].offset(), 0x1234);
    EXPECT_EQ(samples[1].block(), 9u);
    EXPECT_EQ(samples[1].offset(), 0xFFFF);
}

}  // namespace
