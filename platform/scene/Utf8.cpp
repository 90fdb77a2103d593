/*
 * Converts between UTF-8 bytes and code points. Decoding reads the sequence length from the lead
 * byte and puts U+FFFD in place of malformed input instead of failing; encoding appends one code
 * point at a time.
 */
#include "scene/Utf8.h"

namespace stage::utf8 {

std::u32string decode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            // The lead byte's low bits start the value and extra counts the continuation bytes to
            // follow.
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            // A stray continuation byte or a lead byte of 0xF8 and above costs one byte and one
            // replacement.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the reads below within the text: a three-byte lead at index 0 needs a size of at
        // least 3.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            // A sequence cut short at the end.
            out.push_back(U'\uFFFD');
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (n & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits go into the lead byte, the low six into the
        // continuation byte.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) append(out, c);
    return out;
}

int length(std::string_view text) {
    // Counts what decode() produces, so each replacement for malformed input counts as one
    // character.
    return static_cast<int>(decode(text).size());
}

}  // namespace stage::utf8
