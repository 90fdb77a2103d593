/*
 * Turns a stored value of four possible types into an int the game can use, and cuts stored texts
 * that are too long. A read goes through read() and numberOf(), is checked or clamped as a 64-bit
 * number, and is narrowed to int only after that. Nothing is written back to the store from here,
 * so a corrected value exists only in the result. The one state kept is the set of lines already
 * logged, which has no lock.
 */
#include "app/StoredValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <variant>

#include "app/StringUtil.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace stored {
namespace {

using Value = stage::UserDefault::Value;

// How much of a bad text the log line quotes.
constexpr std::size_t kQuotedBytes = 40;

// A stored value read as a whole number, in whatever form it was stored.
struct Number {
    // Wider than an int so that the range check sees the true size: 4294967297 would wrap to 1 in
    // an int.
    std::int64_t value = 0;
    // True when it was stored as an int, the form every writer uses.
    bool plain = false;
};

// The caller has to filter out NaN, which fails both comparisons and would reach a cast that is
// undefined for it.
std::int64_t saturated(double real) {
    // As a double this literal rounds to 2^63, one past INT64_MAX. Hence the >= below, since
    // casting 2^63 itself would be undefined.
    constexpr double kLimit = 9223372036854775807.0;
    if (real >= kLimit) return INT64_MAX;
    if (real <= -kLimit) return INT64_MIN;
    return static_cast<std::int64_t>(real);
}

// A text that is a whole number, or a real one (cut toward zero); a number
// too large for 64 bits is held at the nearer end.
std::optional<std::int64_t> numberInText(const std::string& text) {
    std::int64_t whole = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading blank or plus sign. "12" is done here, while "12.9" stops at
    // the dot and goes on to strtod, to come out as 12.
    const auto [at, error] = std::from_chars(text.data(), end, whole);
    if (at == end && error == std::errc()) return whole;
    // The text was digits to its end, so only the size failed; at least one character was read,
    // which makes front() valid.
    if (at == end && error == std::errc::result_out_of_range)
        return text.front() == '-' ? INT64_MIN : INT64_MAX;
    // strtod would skip leading blanks, so " 5" is turned away here, just as from_chars refused
    // it.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* parsed = nullptr;
    const double real = std::strtod(text.c_str(), &parsed);
    // The parse must reach the last byte: "12abc" and a text with a zero byte inside both stop
    // early. "inf" does pass and ends at a 64-bit limit.
    if (parsed != end || std::isnan(real)) return std::nullopt;
    return saturated(real);
}

std::optional<Number> numberOf(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return Number{*i, true};
    // A bool counts as plain too, so a stored true becomes 1 without a log line.
    if (const bool* b = std::get_if<bool>(&value)) return Number{*b ? 1 : 0, true};
    if (const double* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return std::nullopt;
        return Number{saturated(*d), false};
    }
    // Handles the last alternative; std::get would throw for a further type added to Value without
    // a branch above.
    const auto inText = numberInText(std::get<std::string>(value));
    if (!inText) return std::nullopt;
    return Number{*inText, false};
}

// The value as the log line shows it; a long text only by its start.
std::string shown(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const double* d = std::get_if<double>(&value)) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", *d);
        return text;
    }
    const std::string& text = std::get<std::string>(value);
    // A cut inside a character would put broken UTF-8 in the log. A 50-byte ASCII text shows 40
    // bytes, then "... (50 bytes)".
    const std::size_t quoted = StringUtil::utf8Boundary(text, kQuotedBytes);
    std::string out = "\"";
    out.append(text, 0, quoted);
    out += '"';
    if (quoted < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Writes the line unless it was written already: a value read at every move
// would otherwise fill the log.
void reportOnce(const std::string& line) {
    static std::set<std::string> reported;
    // The line quotes stored text, so it is passed through "%s": a percent sign in it must not act
    // as a format.
    if (reported.insert(line).second) stage::log("%s", line.c_str());
}

// The verdict completes the sentence and brings its own full stop, as in: The stored "level" holds
// "abc", which is no number; 1 is used.
void report(const char* key, const Value& value, const std::string& verdict) {
    reportOnce(std::string("The stored \"") + key + "\" holds " + shown(value) + ", " + verdict);
}

std::string range(int low, int high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

std::optional<Value> read(const char* key) {
    return stage::UserDefault::getInstance().getValue(key);
}

// A number that `valid` accepts, else `fallback`; `invalid` says why not.
template <class Valid>
int checked(const char* key, Valid valid, const std::string& invalid, int fallback) {
    const auto value = read(key);
    if (!value) return fallback;
    const auto number = numberOf(*value);
    const std::string used = "; " + std::to_string(fallback) + " is used.";
    if (!number) {
        report(key, *value, "which is no number" + used);
        return fallback;
    }
    if (!valid(number->value)) {
        report(key, *value, invalid + used);
        return fallback;
    }
    // The cast keeps the value only because `valid` has rejected whatever does not fit an int; a
    // new validator must do the same. The fallback is never put through `valid`.
    const auto kept = static_cast<int>(number->value);
    if (!number->plain) report(key, *value, "read as " + std::to_string(kept) + ".");
    return kept;
}

}  // namespace

int integer(const char* key, int low, int high, int fallback) {
    return checked(
        key, [low, high](std::int64_t n) { return n >= low && n <= high; },
        "outside " + range(low, high), fallback);
}

int oneOf(const char* key, std::span<const int> allowed, int fallback) {
    return checked(
        key,
        [allowed](std::int64_t n) {
            // Each int is widened for the comparison, so a 64-bit number cannot match by wrapping.
            // An empty list gives the fallback.
            return std::find(allowed.begin(), allowed.end(), n) != allowed.end();
        },
        "not one of the values offered", fallback);
}

int count(const char* key, int high) {
    // The braces make an empty std::function, which the other overload takes to mean that there
    // are no records to consult.
    return count(key, high, {});
}

// `high` must not be negative, because std::clamp needs an upper bound no lower than its 0.
int count(const char* key, int high, const std::function<int(int above)>& highestAbove) {
    const auto value = read(key);
    const std::string used = ", found from what is stored, is used.";
    if (!value) {
        const int found = highestAbove ? std::clamp(highestAbove(0), 0, high) : 0;
        if (found > 0) {
            reportOnce(std::string("The stored \"") + key + "\" is missing; " +
                       std::to_string(found) + used);
        }
        return found;
    }
    const auto number = numberOf(*value);
    // Such a count is no starting point for a search, so the records are searched from 0. Without
    // `highestAbove`, a negative count goes on to the clamp below and becomes 0.
    if (highestAbove && (!number || number->value < 0)) {
        const int found = std::clamp(highestAbove(0), 0, high);
        report(key, *value,
               std::string(number ? "below 0" : "which is no number") + "; " +
                   std::to_string(found) + used);
        return found;
    }
    if (!number) {
        report(key, *value, "which is no number; 0 is used.");
        return 0;
    }
    const auto held = static_cast<int>(std::clamp<std::int64_t>(number->value, 0, high));
    std::string verdict;
    // Compared in 64 bits. With high 100, a stored 250 is held at 100 and gets the range verdict,
    // which goes before the one about its form.
    if (held != number->value) {
        verdict = "outside " + range(0, high) + "; " + std::to_string(held) + " is used.";
    } else if (!number->plain) {
        verdict = "read as " + std::to_string(held) + ".";
    }
    int kept = held;
    if (highestAbove) {
        // With 3 stored and records up to 5, highestAbove(3) gives 5 and 5 is returned. min()
        // keeps the raise within `high`, and the new verdict replaces an earlier one.
        if (const int found = std::min(highestAbove(held), high); found > held) {
            verdict = "below the highest record stored; " + std::to_string(found) + used;
            kept = found;
        }
    }
    if (!verdict.empty()) report(key, *value, verdict);
    return kept;
}

int incremented(int value, int high) {
    // Comparing before adding keeps INT_MAX from overflowing; a value already above `high` comes
    // down to it.
    return value < high ? value + 1 : high;
}

std::string cutText(const std::string& value, std::size_t maxBytes, const char* what) {
    if (value.size() <= maxBytes) return value;
    // This goes straight to the log and not through reportOnce(), so each cut writes a line.
    stage::log("The stored %s is %zu bytes long; only its first %zu are shown.", what, value.size(),
               maxBytes);
    return value.substr(0, StringUtil::utf8Boundary(value, maxBytes));
}

}  // namespace stored
