/*
 * Parses JSON text leniently and reads values out of it without ever failing on their shape. The
 * keyed getters look a member up with member() and hand it to the matching as... function, which
 * checks the type and otherwise returns the fallback. Integer reads share one range check. Writing
 * measures the nesting depth first, because the writer, unlike the parser, recurses.
 */
#include "app/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace json {
namespace {

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
                                 rapidjson::kParseTrailingCommasFlag;

// rapidjson writes recursively; a document nested deeper than this is refused
// rather than risk the stack.
constexpr std::size_t kMaxWriteDepth = 512;

// The three bytes of the UTF-8 byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Converts any JSON number to Int when it fits, and leaves `out` untouched when it returns false.
template <typename Int>
bool toInteger(const Value& v, Int& out) {
    if (v.IsInt64()) {
        const std::int64_t n = v.GetInt64();
        if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
            return false;
        out = static_cast<Int>(n);
        return true;
    }
    // Only values above 9223372036854775807 get this far, since IsInt64 has taken the smaller
    // ones.
    if (v.IsUint64()) {
        const std::uint64_t n = v.GetUint64();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(n);
        return true;
    }
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        // The bounds are powers of two, so both comparisons are exact.
        constexpr auto kLow = static_cast<double>(std::numeric_limits<Int>::min());
        // Negating the minimum gives 2 to the 31st or 63rd power exactly, whereas the 64-bit
        // maximum would be rounded as a double. Hence the test is d >= kHigh.
        constexpr double kHigh = -kLow;
        if (!std::isfinite(d) || d < kLow || d >= kHigh) return false;
        // The cast drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. The check above
        // must precede it, as casting a value out of range is undefined.
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}

// Walks the tree with its own stack, so measuring a deep document cannot exhaust the call stack.
// The root counts as 1 and scalars count too: [[7]] has depth 3. The walk stops at the first value
// beyond the limit, so a result of 513 means "too deep", not the exact depth.
std::size_t depthOf(const Value& root) {
    std::vector<std::pair<const Value*, std::size_t>> pending{{&root, 1}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [v, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (deepest > kMaxWriteDepth) return deepest;
        if (v->IsArray()) {
            for (const auto& item : v->GetArray()) pending.emplace_back(&item, depth + 1);
        } else if (v->IsObject()) {
            for (const auto& m : v->GetObject()) pending.emplace_back(&m.value, depth + 1);
        }
    }
    return deepest;
}

}  // namespace

bool parse(std::string_view text, Document& doc) {
    // A text shorter than the mark is no problem: substr then returns what there is, and the
    // comparison fails.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError()) {
        // A null document makes every getter return its fallback, so callers may read on without
        // testing the result.
        doc.SetNull();
        return false;
    }
    return true;
}

// The pointer leads into the document and lasts only while that document lives unchanged. Of
// duplicate keys the first one found counts, even if its value is null.
const Value* member(const Value& v, std::string_view key) {
    if (!v.IsObject()) return nullptr;
    const auto it = v.FindMember(
        Value(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
    if (it == v.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

const Value* objectMember(const Value& v, std::string_view key) {
    const Value* m = member(v, key);
    return m && m->IsObject() ? m : nullptr;
}

const Value* arrayMember(const Value& v, std::string_view key) {
    const Value* m = member(v, key);
    return m && m->IsArray() ? m : nullptr;
}

std::string asString(const Value& v, std::string_view fallback) {
    if (!v.IsString()) return std::string(fallback);
    // Built with the stored length, so a zero character inside the text does not end it.
    return std::string(v.GetString(), v.GetStringLength());
}

int asInt(const Value& v, int fallback) {
    int out = 0;
    return toInteger(v, out) ? out : fallback;
}

std::int64_t asInt64(const Value& v, std::int64_t fallback) {
    std::int64_t out = 0;
    return toInteger(v, out) ? out : fallback;
}

double asDouble(const Value& v, double fallback) {
    return v.IsNumber() ? v.GetDouble() : fallback;
}

bool asBool(const Value& v, bool fallback) {
    return v.IsBool() ? v.GetBool() : fallback;
}

std::string getString(const Value& v, std::string_view key, std::string_view fallback) {
    const Value* m = member(v, key);
    return m ? asString(*m, fallback) : std::string(fallback);
}

int getInt(const Value& v, std::string_view key, int fallback) {
    const Value* m = member(v, key);
    return m ? asInt(*m, fallback) : fallback;
}

std::int64_t getInt64(const Value& v, std::string_view key, std::int64_t fallback) {
    const Value* m = member(v, key);
    return m ? asInt64(*m, fallback) : fallback;
}

double getDouble(const Value& v, std::string_view key, double fallback) {
    const Value* m = member(v, key);
    return m ? asDouble(*m, fallback) : fallback;
}

bool getBool(const Value& v, std::string_view key, bool fallback) {
    const Value* m = member(v, key);
    return m ? asBool(*m, fallback) : fallback;
}

std::string write(const Value& v) {
    // An empty result means failure, here or when the writer refuses a value such as NaN; written
    // JSON is never empty.
    if (depthOf(v) > kMaxWriteDepth) return {};
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!v.Accept(writer)) return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

Value stringValue(std::string_view text, Document::AllocatorType& allocator) {
    return Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

}  // namespace json
