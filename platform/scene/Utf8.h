#pragma once

// UTF-8 helpers for text entry and labels: characters are counted and edited
// as code points, never as bytes. Pure functions; any thread.

#include <string>
#include <string_view>

namespace stage::utf8 {

// Decodes UTF-8; an invalid byte becomes U+FFFD and decoding goes on.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
// Appends the UTF-8 bytes of one code point.
void append(std::string& out, char32_t c);
// Number of characters.
int length(std::string_view text);

}  // namespace stage::utf8
