#pragma once

// How a fuzz target reports a broken promise: it names the promise and the input, with every
// byte outside printable ASCII written as \xNN, and aborts, so the fuzzer keeps the input that
// led there.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string printable(const std::string& text) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

}  // namespace fuzz

#define FUZZ_EXPECT(condition, context)                                                         \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "broken: %s\n  at %s:%d\n  input: %s\n", #condition, __FILE__, \
                         __LINE__, fuzz::printable(context).c_str());                           \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
