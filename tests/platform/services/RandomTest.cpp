/*
 * Checks the seeded generator for repeatable sequences and exact bounds, and the secure source for
 * filled buffers. The generator's state is shared, so each of its tests seeds it first and gets
 * the same draws in each run.
 */
#include "services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace stage {
namespace {

TEST(Random, OneSeedGivesOneSequence) {
    seedRandom(42);
    std::vector<int> first;
    first.reserve(20);
    for (int i = 0; i < 20; ++i) first.push_back(randomInt(0, 99999999));
    seedRandom(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(randomInt(0, 99999999), first[i]);
    seedRandom(43);
    EXPECT_NE(randomInt(0, 99999999), first[0]);
}

TEST(Random, IntegersCoverTheClosedRangeAndNothingElse) {
    seedRandom(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = randomInt(10, 16);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 16);
        seen.insert(v);
    }
    // The range 10 to 16 has seven values, and 2000 draws are plenty to meet each.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(randomInt(5, 5), 5);
    // With the bounds reversed the first one is returned.
    EXPECT_EQ(randomInt(3, 1), 3);
    for (int i = 0; i < 100; ++i) {
        const int v = randomInt(INT_MIN, INT_MAX);
        (void)v;
        // The range ends at the largest int, so computing one past its end in int would overflow.
        const int w = randomInt(INT_MAX - 1, INT_MAX);
        ASSERT_GE(w, INT_MAX - 1);
    }
}

TEST(Random, RealsStayBelowTheUpperEnd) {
    seedRandom(9);
    double lowest = 30;
    double highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const double v = randomReal(10, 30);
        ASSERT_GE(v, 10.0);
        ASSERT_LT(v, 30.0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // A strip of 0.1 is 1/200 of the range, so about 25 of the 5000 draws fall into it.
    EXPECT_LT(lowest, 10.1);
    EXPECT_GT(highest, 29.9);
    EXPECT_EQ(randomReal(1.0, 1.0), 1.0);
}

TEST(Random, TheSecureSourceFillsWholeBuffers) {
    unsigned char a[64] = {};
    unsigned char b[64] = {};
    ASSERT_TRUE(secureRandomBytes(a, sizeof a));
    ASSERT_TRUE(secureRandomBytes(b, sizeof b));
    EXPECT_NE(std::vector<unsigned char>(a, a + 64), std::vector<unsigned char>(b, b + 64));
    EXPECT_NE(std::vector<unsigned char>(a, a + 64), std::vector<unsigned char>(64, 0));
    EXPECT_NE(secureRandom64(), secureRandom64());
}

}  // namespace
}  // namespace stage
