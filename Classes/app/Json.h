// The one JSON reader of the game: a lenient parse into a rapidjson DOM and
// checked accessors that read a missing, null or mistyped member as a default,
// so that no document of any shape can reach an unchecked rapidjson access.
// Stateless; safe on any thread for documents that thread owns.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A rapidjson precondition that fails throws instead of aborting, so a slip in
// any caller becomes an exception that the caller's handler logs.
#ifndef RAPIDJSON_ASSERT
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : throw std::logic_error("JSON precondition failed: " #x))
#endif
#ifndef RAPIDJSON_HAS_STDSTRING
#define RAPIDJSON_HAS_STDSTRING 1
#endif
#include <rapidjson/document.h>

namespace json {

using Document = rapidjson::Document;
using Value = rapidjson::Value;

// Parses `text` iteratively (so nesting depth costs no stack), accepting
// comments, trailing commas and a leading byte-order mark. On failure `doc`
// is left null and the result is false.
bool parse(std::string_view text, Document& doc);

// The member `key` of `v` when `v` is an object holding it with a value other
// than null; null otherwise.
const Value* member(const Value& v, std::string_view key);
const Value* objectMember(const Value& v, std::string_view key);
const Value* arrayMember(const Value& v, std::string_view key);

// Checked reads of a member. A member that is absent, null or of another type
// gives the fallback; numbers convert between their kinds when the value fits.
std::string getString(const Value& v, std::string_view key, std::string_view fallback = {});
int getInt(const Value& v, std::string_view key, int fallback = 0);
std::int64_t getInt64(const Value& v, std::string_view key, std::int64_t fallback = 0);
double getDouble(const Value& v, std::string_view key, double fallback = 0.0);
bool getBool(const Value& v, std::string_view key, bool fallback = false);

// Checked reads of a value itself.
std::string asString(const Value& v, std::string_view fallback = {});
int asInt(const Value& v, int fallback = 0);
std::int64_t asInt64(const Value& v, std::int64_t fallback = 0);
double asDouble(const Value& v, double fallback = 0.0);
bool asBool(const Value& v, bool fallback = false);

// Compact JSON text of `v` (no blanks, no line breaks, default escaping).
std::string write(const Value& v);

// A new string value holding a copy of `text`.
Value stringValue(std::string_view text, Document::AllocatorType& allocator);

}  // namespace json
