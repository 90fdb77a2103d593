// Text helpers shared by every screen: number and clock texts, money formats,
// conversions, cutting, splitting, replacing and trimming. Texts are byte
// strings (UTF-8 where they hold user text) and lengths count bytes, but no
// cut ever splits a UTF-8 character. Re-entrant, except the two label cutters,
// which touch scene-graph labels and belong to the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {
class Label;
}

class StringUtil {
  public:
    StringUtil() = default;
    ~StringUtil() = default;

    static std::string intToString(int v);
    static std::string longToString(long long v);
    static std::string floatToString(float v);
    static std::string doubleToString(double v);
    static std::string boolToString(bool v);

    // Leading number in the C manner: blanks skipped, reading stops at the
    // first unfit character, no number gives 0, out-of-range values clamp.
    static int stringToInt(const std::string& s);
    static float stringToFloat(const std::string& s);
    static double stringToDouble(const std::string& s);
    static long long stringToLongLong(const std::string& s);
    static long long stringtoLong(const std::string& s);

    // Thousands separators: 1234567 gives "1,234,567". The fraction is cut off.
    static std::string formatNumber(double v, int unused);
    // Short money form with a K, M or B suffix, rounded up to two decimals.
    static std::string formatMoneyNumber(double v);
    static std::string formatNewMoneyNumber(double v);
    // The digits of `s` read as one number, then the short money form.
    static std::string formatNumber(const std::string& s);

    static std::string intToTimerString(int secs);
    static std::string intToTimerHourString(int secs);
    static std::string intToTimerHourString1(int secs);
    // Local "hh:mm d/m" of a "/Date(milliseconds+zone)/" stamp.
    static std::string getTimeFootballLive(const std::string& s);

    static std::string cutString(std::string s, int n);
    static std::string cutStringSpace(std::string s, int n);
    static std::string cutStringBy(const std::string& s);
    // Shortens the label's text until it fits `maxWidth` design units at the
    // present screen scale, then marks the cut with "..".
    static stage::Label* cutLabel(stage::Label* label, float maxWidth);
    // The part of `s` that fits `maxWidth` in the bitmap font of that size;
    // `s` unchanged when the font is not packaged.
    static std::string cutStringNew(std::string s, float maxWidth, int fontSize, float scaleX);

    static std::vector<std::string> explode(const std::string& s, char c);
    static void split(const std::string& s, char c, std::vector<std::string>& out);
    static std::vector<std::string> split(const std::string& s, char c);
    static std::string replace(std::string s, const std::string& from, const std::string& to);
    static std::string trim_left(const std::string& s, const std::string& chars);
    static std::string trim_right(const std::string& s, const std::string& chars);
    static std::string trim(const std::string& s, const std::string& chars);
    static std::string upperStr(std::string s);
    // Upper-cases the C text in place and returns it.
    static char* toUpper(char* s);
    static int mystrlen(char* s);
    static std::string getTagStart(const std::string&);
    // The part after the first "<en>" up to the next "<"; without "<en>" the
    // whole text, which is then taken to be in the one language.
    static std::string translateString(std::string s, const std::string& lang);
    static std::string getDownloadedResource(std::string path);

    // A count text of the localised document with its number filled in: the
    // first "%d" or "%i" becomes the decimal of n and "%%" becomes "%";
    // anything else is copied as it stands. The text never acts as a format.
    static std::string fillCount(const std::string& text, int n);

    // `s` with every byte outside the URL-unreserved set (letters, digits and
    // "-._~") written as %XX, so that it can stand as one path segment.
    static std::string percentEncode(const std::string& s);
    // An outside text as one URL path segment: percent-encoded, and empty when
    // it is "." or "..", which would climb the path instead.
    static std::string pathSegment(const std::string& s);

    // The largest UTF-8 character boundary of `s` at or below `length`.
    static std::size_t utf8Boundary(const std::string& s, std::size_t length);
    // `s` without its last `bytes` bytes, cut back to a character boundary.
    static std::string dropTail(const std::string& s, std::size_t bytes);
};
