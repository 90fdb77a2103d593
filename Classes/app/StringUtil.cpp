/*
 * Builds, parses and cuts texts with functions that keep no state between calls. Number texts are
 * put together from a few local helpers: printed() for short formatted pieces, wholeDigits() with
 * withSeparators() for grouped digits, and padded() for clock fields. The cutters that may land
 * inside a character go through utf8Boundary(), so a new one should too. Lengths and limits are
 * bytes, not characters.
 */
#include "app/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <sstream>

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx. In "é", stored as C3 A9, the mask turns A9
// into 80, a match, and C3 into C0, which is none.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// For short results only: anything past 127 bytes is cut off. The attribute lets the compiler
// check the arguments against the format.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
    char buffer[128];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (n < 0) return {};
    // vsnprintf returns the length the full text would have had, which can exceed the buffer, so
    // it is limited to what was really written.
    return std::string(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// Decimal digits of the whole part of a non-negative finite value, exact for
// every double (a double at or above 2^64 is itself a whole number).
std::string wholeDigits(double magnitude) {
    const double whole = std::trunc(magnitude);
    // Casting a double of 2^64 or more to a 64-bit integer is undefined, so larger values are
    // printed instead. The largest double has 309 digits, which the buffer below holds.
    if (whole < 18446744073709551616.0) {
        return std::to_string(static_cast<unsigned long long>(whole));
    }
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return n < 0 ? std::string("0") : std::string(buffer);
}

std::string withSeparators(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // Length of the first group, 1 to 3 digits. For "1234567" it is 1, so commas go in before
    // indexes 1 and 4; for six digits it is 3, which avoids a leading comma. The input must be
    // digits without a sign.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fills up to two digits for clock fields; 100 and above keep all their digits.
std::string padded(int v) {
    std::string text = v < 10 ? "0" : "";
    text += std::to_string(v);
    return text;
}

}  // namespace

std::string StringUtil::intToString(int v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string StringUtil::longToString(long long v) {
    return printed("%lld", v);
}

std::string StringUtil::floatToString(float v) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v));
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer);
    return std::to_string(v);
}

std::string StringUtil::doubleToString(double v) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%f", v);
    // "%f" writes a large double in full, up to 309 digits before the point, which does not fit
    // here. std::to_string then makes the text at its full length.
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer);
    return std::to_string(v);
}

std::string StringUtil::boolToString(bool v) {
    return v ? "true" : "false";
}

int StringUtil::stringToInt(const std::string& s) {
    // strtoll already stops at the long long limits, so a number of any length arrives here as a
    // value that the two checks can clamp to int.
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

float StringUtil::stringToFloat(const std::string& s) {
    return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

double StringUtil::stringToDouble(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

long long StringUtil::stringToLongLong(const std::string& s) {
    return std::strtoll(s.c_str(), nullptr, 10);
}

long long StringUtil::stringtoLong(const std::string& s) {
    return stringToLongLong(s);
}

std::string StringUtil::formatNumber(double v, int /*unused*/) {
    // Infinity and NaN are replaced by 0, since printing them would give letters to the digit
    // grouping. The sign is taken off here and put back last, as the helpers work on digits alone.
    const double magnitude = std::isfinite(v) ? std::fabs(v) : 0.0;
    const std::string text = withSeparators(wholeDigits(magnitude));
    return v < 0 ? "-" + text : text;
}

// Works on the magnitude and puts the sign back at the end, so rounding up moves a negative amount
// away from zero. 1234567 becomes 1.234567, then 1.24 after the ceil, and gives "1.24M"; "%g"
// drops trailing zeros, so 1000 gives "1K".
std::string StringUtil::formatMoneyNumber(double v) {
    double a = std::fabs(v);
    const char* suffix = "";
    if (a >= 1e9) {
        a /= 1e9;
        suffix = "B";
    } else if (a >= 1e6) {
        a /= 1e6;
        suffix = "M";
    } else if (a >= 1000) {
        a /= 1000;
        suffix = "K";
    }
    // Rounded up to two decimals in single precision, as the short form has
    // always been shown.
    const float rounded = std::ceil(static_cast<float>(a) * 100.0f) / 100.0f;
    return printed("%s%g%s", v < 0 ? "-" : "", static_cast<double>(rounded), suffix);
}

// Differs from formatMoneyNumber() in keeping three decimals and having no K form. 1234567 gives
// "1.235M", while 12345 is written out as "12,345" by formatNumber().
std::string StringUtil::formatNewMoneyNumber(double v) {
    double a = v;
    const char* suffix = "";
    if (v >= 1e9) {
        a = v / 1e9;
        suffix = "B";
    } else if (v >= 1e6) {
        a = v / 1e6;
        suffix = "M";
    }
    const float rounded = std::ceil(static_cast<float>(a) * 1000.0f) / 1000.0f;
    if (v >= 1000 && v < 1e6) return formatNumber(static_cast<double>(rounded), 0);
    return printed("%g%s", static_cast<double>(rounded), suffix);
}

// Everything but digits is dropped first, separators and points included: "1.250" is read as 1250
// and gives "1.25K". A text without digits gives "0".
std::string StringUtil::formatNumber(const std::string& s) {
    std::string digits;
    for (const char c : s) {
        if (c >= '0' && c <= '9') digits += c;
    }
    // Read as a double, which holds any count of digits at its true size.
    return formatMoneyNumber(digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr));
}

// Minutes are not wrapped at 60: 125 gives "02:05" and 3725 gives "62:05".
std::string StringUtil::intToTimerString(int secs) {
    return printed("%02d:%02d", secs / 60, secs % 60);
}

// 3725 seconds split into 1, 2 and 5 and give "01:02:05".
std::string StringUtil::intToTimerHourString(int secs) {
    const int hours = secs / 3600;
    const int minutes = (secs % 3600) / 60;
    const int seconds = secs % 60;
    return padded(hours) + ":" + padded(minutes) + ":" + padded(seconds);
}

// The seconds left over are dropped, not rounded: 3725 gives "01h02".
std::string StringUtil::intToTimerHourString1(int secs) {
    const int hours = secs / 3600;
    const int minutes = (secs % 3600) / 60;
    return padded(hours) + "h" + padded(minutes);
}

std::string StringUtil::getTimeFootballLive(const std::string& s) {
    const std::size_t open = s.find('(');
    const std::size_t close = s.find(')');
    std::string inner;
    if (open != std::string::npos && close != std::string::npos && close > open) {
        inner = s.substr(open + 1, close - open - 1);
    }
    // The zone after "+" is left out because the milliseconds already fix the moment; localtime_r
    // then applies the device's own zone. Without a "+", find() gives npos and the whole inner
    // text is kept.
    const std::string millis = inner.substr(0, inner.find('+'));
    const auto seconds = static_cast<std::time_t>(stringToLongLong(millis) / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // tm_mon counts from 0, so January needs the added 1.
    return padded(local.tm_hour) + ":" + padded(local.tm_min) + " " +
           std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1);
}

// Steps back while the byte at the cut is a continuation byte. For "aé", bytes 61 C3 A9, a length
// of 2 points at A9 and becomes 1, leaving "a". The early return for a length at or past the end
// also keeps the index in range.
std::size_t StringUtil::utf8Boundary(const std::string& s, std::size_t length) {
    if (length >= s.size()) return s.size();
    while (length > 0 && isContinuationByte(s[length])) --length;
    return length;
}

// Removes at least `bytes` bytes, more when the cut falls inside a character. With bytes above 0 a
// text that is not empty always gets shorter, which the loop in fitText() needs in order to end.
std::string StringUtil::dropTail(const std::string& s, std::size_t bytes) {
    const std::size_t keep = s.size() > bytes ? s.size() - bytes : 0;
    return s.substr(0, utf8Boundary(s, keep));
}

// A negative n means no limit. Otherwise n - 2 bytes are kept, fewer at a character boundary, and
// three dots follow, so the result can reach n + 1 bytes.
std::string StringUtil::cutString(std::string s, int n) {
    if (n < 0 || s.size() <= static_cast<std::size_t>(n)) return s;
    const std::size_t keep = n >= 2 ? static_cast<std::size_t>(n - 2) : 0;
    return s.substr(0, utf8Boundary(s, keep)) + "...";
}

// Looks back from index n - 2 for a space and cuts there: "hello world foo" with n 10 gives
// "hello...". A space is one byte in UTF-8, so no boundary check is needed. Index 0 is not tried,
// and without a space only the dots remain.
std::string StringUtil::cutStringSpace(std::string s, int n) {
    if (n < 0 || s.size() <= static_cast<std::size_t>(n)) return s;
    for (int i = std::min<int>(n - 2, static_cast<int>(s.size()) - 1); i >= 1; --i) {
        if (s[static_cast<std::size_t>(i)] == ' ')
            return s.substr(0, static_cast<std::size_t>(i)) + "...";
    }
    return "...";
}

// Shortens nothing at a limit; it removes each semicolon and keeps the rest.
std::string StringUtil::cutStringBy(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c != ';') out += c;
    }
    return out;
}

// Empty pieces between separators are kept, but a separator at the end adds none: "a;;b;" gives
// "a", "" and "b". An empty text gives no pieces.
std::vector<std::string> StringUtil::explode(const std::string& s, char c) {
    std::vector<std::string> pieces;
    std::istringstream in(s);
    for (std::string piece; std::getline(in, piece, c);) pieces.push_back(piece);
    return pieces;
}

// Appends to `out` without clearing it, so the caller decides whether earlier pieces stay.
void StringUtil::split(const std::string& s, char c, std::vector<std::string>& out) {
    for (auto& piece : explode(s, c)) out.push_back(std::move(piece));
}

std::vector<std::string> StringUtil::split(const std::string& s, char c) {
    return explode(s, c);
}

// Replaces the first match only. An empty `from` would match at position 0 and insert `to` there,
// hence the check.
std::string StringUtil::replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (from.empty() || at == std::string::npos) return s;
    return s.replace(at, from.size(), to);
}

// `chars` is a set of bytes to strip, not a prefix. A text made up of nothing else becomes empty,
// in trim_right() as well.
std::string StringUtil::trim_left(const std::string& s, const std::string& chars) {
    const std::size_t first = s.find_first_not_of(chars);
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string StringUtil::trim_right(const std::string& s, const std::string& chars) {
    const std::size_t last = s.find_last_not_of(chars);
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

std::string StringUtil::trim(const std::string& s, const std::string& chars) {
    return trim_left(trim_right(s, chars), chars);
}

std::string StringUtil::upperStr(std::string s) {
    // toupper is undefined for negative values, which a plain char above 0x7F can be, hence the
    // cast. Working byte by byte, it does not convert accented UTF-8 letters.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text must be writable and end in a zero byte; null is handed back as it is.
char* StringUtil::toUpper(char* s) {
    if (!s) return s;
    for (char* p = s; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

int StringUtil::mystrlen(char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

std::string StringUtil::getTagStart(const std::string&) {
    return "<en>";
}

// The language argument has no effect. In "<en>Hello<fr>Salut" the text starts at 4 and the next
// "<" is at 9, which gives "Hello"; without a closing "<" the rest of the text is taken.
std::string StringUtil::translateString(std::string s, const std::string& /*lang*/) {
    const std::string tag = "<en>";
    const std::size_t start = s.find(tag);
    if (start == std::string::npos) return s;
    const std::size_t from = start + tag.size();
    const std::size_t end = s.find('<', from);
    return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Walks the source once and never rescans what it has written. With n 3, "%d of %d" gives "3 of
// %d", as only the first marker is filled. A "%" at the very end has no next character and is
// copied.
std::string StringUtil::fillCount(const std::string& text, int n) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (!filled && (next == 'd' || next == 'i')) {
                out += std::to_string(n);
                filled = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string StringUtil::percentEncode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved =
            (std::isalnum(byte) && byte < 0x80) || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string StringUtil::pathSegment(const std::string& s) {
    // Dots are unreserved, so percentEncode() would leave both of these unchanged.
    if (s == "." || s == "..") return {};
    return percentEncode(s);
}
