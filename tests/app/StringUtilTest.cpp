/*
 * Checks the text helpers for numbers, clocks, cutting, splitting, trimming and encoding, without
 * any fixture. Many tests build a table of results beside the expected texts and pass it to one
 * comparing function, so the helpers have already run when the comparison starts. Cuts are also
 * tested for broken characters with a small UTF-8 check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StringUtil.h"

namespace {

struct Case {
    std::string got;
    std::string expected;
};

// A mismatch does not end the loop, so one run shows every wrong row. The index in the message
// counts from 0 in the order of the table.
void expectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    }
}

// Steps from lead byte to lead byte and checks that the promised continuation bytes follow. For
// "ab" plus the first two bytes of "€", the lead at index 2 asks for 3 bytes, 2 + 3 exceeds the
// size 4, and the answer is false.
bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The larger thresholds must be tried first, because a byte of 0xF0 or more also passes
        // the 0xE0 and 0xC0 tests. What remains, 0x80 to 0xBF, is a continuation byte that cannot
        // start a character and gets 0.
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        // A length of 0 would leave the index where it is and loop forever. The size test keeps
        // the reads below inside the string.
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            // The mask keeps the top two bits, which are 10 in a continuation byte.
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

TEST(StringUtil, NumbersBecomeTextAndTextBecomesNumbers) {
    expectAll({
        {StringUtil::intToString(-12), "-12"},
        {StringUtil::intToString(10000), "10000"},
        {StringUtil::longToString(1234567890123LL), "1234567890123"},
        {StringUtil::floatToString(1.5f), "1.500000"},
        {StringUtil::boolToString(false), "false"},
    });
    // Parsing skips leading spaces, takes the number at the front and ignores what follows it;
    // text without a number gives 0.
    EXPECT_EQ(StringUtil::stringToInt("12ab"), 12);
    EXPECT_EQ(StringUtil::stringToInt(""), 0);
    EXPECT_EQ(StringUtil::stringToInt("  -7"), -7);
    // A figure too large for an int is held at the largest int and does not wrap.
    EXPECT_EQ(StringUtil::stringToInt("99999999999"), 2147483647);
    EXPECT_EQ(StringUtil::stringtoLong("1735480000123"), 1735480000123LL);
    EXPECT_DOUBLE_EQ(StringUtil::stringToDouble("2.5x"), 2.5);
}

TEST(StringUtil, ClockTextsPadTheirParts) {
    // Minutes do not roll over into hours in the short form, so 3600 seconds read "60:00". The
    // long form splits 3725 into 1 hour, 2 minutes and 5 seconds, and the "h" form leaves the
    // seconds out.
    expectAll({
        {StringUtil::intToTimerString(0), "00:00"},
        {StringUtil::intToTimerString(59), "00:59"},
        {StringUtil::intToTimerString(75), "01:15"},
        {StringUtil::intToTimerString(600), "10:00"},
        {StringUtil::intToTimerString(3600), "60:00"},
        {StringUtil::intToTimerHourString(3725), "01:02:05"},
        {StringUtil::intToTimerHourString(36000), "10:00:00"},
        {StringUtil::intToTimerHourString1(3725), "01h02"},
    });
}

TEST(StringUtil, NumberFormatsMatchTheirExamples) {
    // Plain formatting drops decimals without rounding (12.9 gives 12) and keeps a minus even at
    // zero. The money form shows up to two decimals and here takes the last one upwards, 1.234567
    // to 1.24. Its unit is chosen before rounding, so 999.999 gives "1000" and not "1K". The newer
    // form keeps three decimals and groups 12345.678 in full. The text form drops the sign.
    expectAll({
        {StringUtil::formatNumber(1234567.0, 0), "1,234,567"},
        {StringUtil::formatNumber(-1000.0, 0), "-1,000"},
        {StringUtil::formatNumber(999.0, 0), "999"},
        {StringUtil::formatNumber(12.9, 0), "12"},
        {StringUtil::formatNumber(0.0, 0), "0"},
        {StringUtil::formatNumber(-0.5, 0), "-0"},
        {StringUtil::formatMoneyNumber(1500), "1.5K"},
        {StringUtil::formatMoneyNumber(1234567), "1.24M"},
        {StringUtil::formatMoneyNumber(999), "999"},
        {StringUtil::formatMoneyNumber(999.999), "1000"},
        {StringUtil::formatMoneyNumber(1000), "1K"},
        {StringUtil::formatMoneyNumber(-2500), "-2.5K"},
        {StringUtil::formatMoneyNumber(3000000000.0), "3B"},
        {StringUtil::formatNewMoneyNumber(1234567), "1.235M"},
        {StringUtil::formatNewMoneyNumber(12345.678), "12,345"},
        {StringUtil::formatNewMoneyNumber(12.3456), "12.346"},
        {StringUtil::formatNewMoneyNumber(2500000000.0), "2.5B"},
        {StringUtil::formatNumber(std::string("1,234,567")), "1.24M"},
        {StringUtil::formatNumber(std::string("-1500")), "1.5K"},
    });
}

TEST(StringUtil, LargeFiguresAreNeitherRoundedNorWrapped) {
    // Beyond single precision and beyond 32 bits the figure stays exact.
    EXPECT_EQ(StringUtil::formatNumber(16777217.0, 0), "16,777,217");
    EXPECT_EQ(StringUtil::formatNumber(-123456789012.0, 0), "-123,456,789,012");
    // This is 2 to the power 32, which would become 0 if it were narrowed to 32 bits.
    EXPECT_EQ(StringUtil::formatNumber(4294967296.0, 0), "4,294,967,296");
    // The text form reads every digit instead of wrapping at 2^31.
    EXPECT_EQ(StringUtil::formatNumber(std::string("3,000,000,000")), "3B");
    EXPECT_EQ(StringUtil::formatNumber(std::string("12,500,000,000")), "12.5B");
}

TEST(StringUtil, CuttingKeepsWholeCharacters) {
    // A text longer than the limit keeps limit minus 2 bytes and gets three dots: 11 letters at
    // limit 10 give 8 letters and the dots. A text of exactly the limit stays whole. The space
    // variant goes back further, to the last space, and with no space only the dots remain.
    expectAll({
        {StringUtil::cutString("abcdefghijk", 10), "abcdefgh..."},
        {StringUtil::cutString("abcdefghij", 10), "abcdefghij"},
        {StringUtil::cutStringSpace("hello wonderful world", 12), "hello..."},
        {StringUtil::cutStringSpace("abcdefghijklmnop", 12), "..."},
        {StringUtil::cutStringBy("a;b;;c"), "abc"},
    });
    // "é" is two bytes and "€" three: a cut that would fall inside one falls
    // back to the boundary before it.
    const std::string accents = "abcdeféé";  // 10 bytes
    // Limit 8 keeps 6 bytes, which ends just before the first "é".
    EXPECT_EQ(StringUtil::cutString(accents + "x", 8), "abcdef...");
    const std::string euros = "ab€€€";  // 11 bytes
    // Below 11 bytes the cut falls at offsets 0 to 8, so it lands before, inside and after the
    // first two euro signs. At 11 the text fits.
    for (int n = 2; n <= 11; ++n) {
        const std::string cut = StringUtil::cutString(euros, n);
        EXPECT_TRUE(isValidUtf8(cut)) << "n = " << n << ": " << cut;
    }
    // Two bytes off the 5 would end inside "€", so the whole sign goes and three bytes are lost.
    EXPECT_EQ(StringUtil::dropTail("ab€", 2), "ab");
    EXPECT_EQ(StringUtil::dropTail("a\xF0\x9F\x98\x80", 2), "a");
}

TEST(StringUtil, SplittingReplacingAndTrimming) {
    EXPECT_EQ(StringUtil::explode("a;b;;c", ';'), (std::vector<std::string>{"a", "b", "", "c"}));
    // An empty part between separators is kept, but a trailing separator adds no empty part at the
    // end.
    EXPECT_EQ(StringUtil::explode("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(StringUtil::explode("", ',').empty());
    // split appends to the vector and does not clear it, so the earlier "x" must survive.
    std::vector<std::string> out{"x"};
    StringUtil::split("a,b", ',', out);
    EXPECT_EQ(out, (std::vector<std::string>{"x", "a", "b"}));
    // replace changes the first match only. Trimming removes every repeated match at its end, down
    // to an empty text. Upper-casing touches ASCII letters and leaves the bytes of "é" alone.
    expectAll({
        {StringUtil::replace("a-b-c", "-", "+"), "a+b-c"},
        {StringUtil::replace("abc", "x", "+"), "abc"},
        {StringUtil::trim_right("xxabcxx", "x"), "xxabc"},
        {StringUtil::trim_left("xxabcxx", "x"), "abcxx"},
        {StringUtil::trim("xxx", "x"), ""},
        {StringUtil::upperStr("abc-é"), "ABC-é"},
        {StringUtil::getTagStart("anything"), "<en>"},
        {StringUtil::translateString("<th>sawasdee</th><en>hello</en>", "en"), "hello"},
        {StringUtil::translateString("plain", "en"), "plain"},
    });
}

TEST(StringUtil, CountTextsGetTheirNumberWithoutActingAsFormats) {
    // The first %d or %i takes the number and a later one stays as text; a doubled percent sign
    // becomes a single one.
    expectAll({
        {StringUtil::fillCount("You have %d undos left", 3), "You have 3 undos left"},
        {StringUtil::fillCount("%i hints", 12), "12 hints"},
        {StringUtil::fillCount("100%% sure, %d left", 1), "100% sure, 1 left"},
        // Conversions other than the one integer stay as they stand, so a
        // document cannot read the stack or write through %n.
        {StringUtil::fillCount("%s%s%n %d %d", 7), "%s%s%n 7 %d"},
        {StringUtil::fillCount("no number", 5), "no number"},
        {StringUtil::fillCount("trailing %", 5), "trailing %"},
    });
}

TEST(StringUtil, PercentEncodingLeavesOnlyUnreservedBytes) {
    // Encoding works byte by byte with upper-case hex, so "é" becomes two triplets. The slash is
    // encoded too, which keeps "../x" within one path segment.
    expectAll({
        {StringUtil::percentEncode("abc-._~XYZ09"), "abc-._~XYZ09"},
        {StringUtil::percentEncode("../x"), "..%2Fx"},
        {StringUtil::percentEncode("a b?c#d@e:f"), "a%20b%3Fc%23d%40e%3Af"},
        {StringUtil::percentEncode("é"), "%C3%A9"},
    });
}
