// Stored numbers in every form a hand edit can leave: each reader takes a
// number whatever its form, holds a count within its range, and reports
// anything it did not take as stored, once.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "app/StoredValues.h"
#include "services/UserDefault.h"
#include "support/ShellFixture.h"

namespace {

using Stored = ShellTest;
using Value = stage::UserDefault::Value;

// Stores the value in its own type, text or number, under the one key that the tests here read
// back.
void put(const Value& value) {
    stage::UserDefault::getInstance().setValues({{"N", value}});
}

}  // namespace

TEST_F(Stored, ACountTakesANumberInAnyFormAndHoldsItInRange) {
    struct Case {
        Value stored;
        int count;
        bool reported;
    };
    // Counts are held between 0 and 100 here. Text that is a whole number is accepted but
    // reported, since it was not stored as a number: "42" gives 42 and one line. A fraction loses
    // its decimals, so 3.9 gives 3. Text must be numeric from its first character to its last:
    // "12abc" and " 12" give 0, not 12.
    const Case cases[] = {
        {7, 7, false},
        {true, 1, false},
        {-1, 0, true},
        {INT_MAX, 100, true},
        {std::string("42"), 42, true},
        {std::string("-3"), 0, true},
        {std::string("99999999999999999999999"), 100, true},
        {std::string("3.9"), 3, true},
        {7.5, 7, true},
        {1e300, 100, true},
        {std::string("12abc"), 0, true},
        {std::string(" 12"), 0, true},
        {std::string(""), 0, true},
        {std::string("nan"), 0, true},
    };
    for (const Case& c : cases) {
        // Several rows expect 0, so the trace narrows a failure down to those rows without naming
        // a single one.
        SCOPED_TRACE(testing::PrintToString(c.count));
        // Clearing per row keeps an earlier row's line out of this row's count.
        log->clear();
        put(c.stored);
        EXPECT_EQ(stored::count("N", 100), c.count);
        EXPECT_EQ(log->lines().size(), c.reported ? 1u : 0u);
    }
    stage::UserDefault::getInstance().deleteValueForKey("N");
    log->clear();
    EXPECT_EQ(stored::count("N", 100), 0);
    EXPECT_TRUE(log->lines().empty()) << "an absent count is no fault";
}

TEST_F(Stored, AValueOutsideItsRangeOrChoicesGivesItsDefaultAndOneLineHoweverOftenRead) {
    put(-5);
    // Six reads of -5 leave two lines: one from the range check, one from the list of choices.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(stored::integer("N", 1, INT_MAX, 0), 0);
        EXPECT_EQ(stored::oneOf("N", std::array{60, 180, 300}, 180), 180);
    }
    EXPECT_EQ(log->lines().size(), 2u) << "one line for each verdict on the value";
    log->clear();
    put(std::string("300"));
    EXPECT_EQ(stored::oneOf("N", std::array{60, 180, 300}, 180), 300);
    // Unlike count, integer does not pull a value to the nearest bound: 300 in the range 1 to 100
    // gives the default 0, not 100.
    EXPECT_EQ(stored::integer("N", 1, 100, 0), 0);
    put(std::string("oops"));
    EXPECT_EQ(stored::integer("N", 1, 100, 9), 9);
    EXPECT_EQ(log->lines().size(), 3u);
    put(60);
    log->clear();
    EXPECT_EQ(stored::oneOf("N", std::array{60, 180, 300}, 180), 60);
    EXPECT_EQ(stored::integer("N", 1, 100, 0), 60);
    EXPECT_TRUE(log->lines().empty());
}

TEST(StoredCount, AddingHoldsAtTheTop) {
    EXPECT_EQ(stored::incremented(0), 1);
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined, so the top value stays
    // as it is.
    EXPECT_EQ(stored::incremented(INT_MAX), INT_MAX);
    EXPECT_EQ(stored::incremented(9, 10), 10);
    EXPECT_EQ(stored::incremented(10, 10), 10);
}

TEST(StoredText, ALongTextIsCutAtACharacterBoundary) {
    EXPECT_EQ(stored::cutText("short", 10, "text"), "short");
    // "é" takes two bytes: a cut inside it keeps the letter out.
    EXPECT_EQ(stored::cutText("abcé", 4, "text"), "abc");
    // The limit counts bytes and is inclusive: three letters plus two bytes make exactly 5, so
    // nothing is cut.
    EXPECT_EQ(stored::cutText("abcé", 5, "text"), "abcé");
}
