// Definitions shared by everything that reads or writes packets: the host's byte order, the
// byte swap that makes every multi-byte number big-endian on the wire, and the converters for
// the protocol's enumerations. Pure functions and one flag fixed before any thread starts.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <vector>

namespace wire {

// The bytes of one frame, or of a frame under construction.
using WireBuffer = std::vector<uint8_t>;

// True when the host keeps the most significant byte of an integer first in memory.
inline bool isBigEndianHost() {
    const int one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first != 1;
}

// Computed once at load time; read-only afterwards.
inline const bool hostIsBigEndian = isBigEndianHost();

// The value in wire order (big-endian): reversed on a little-endian host, unchanged otherwise.
// Swapping twice gives the value back, so readers and writers share this one function.
template <std::integral T>
T byteSwap(T value) {
    if (hostIsBigEndian || sizeof(T) == 1) return value;
    std::array<unsigned char, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof(T));
    std::reverse(bytes.begin(), bytes.end());
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

namespace detail {
constexpr int enumInRange(int value, int count) {
    return value >= 0 && value < count ? value : -1;
}
}  // namespace detail

// The protocol's enumerations run from 0; each converter gives the value back when it belongs
// to its enumeration and -1 otherwise. The stream readers keep raw bytes and never call these.
constexpr int enumFromInt1(int value) {
    return detail::enumInRange(value, 3);
}
constexpr int enumFromInt2(int value) {
    return detail::enumInRange(value, 5);
}
constexpr int enumFromInt3(int value) {
    return detail::enumInRange(value, 2);
}
constexpr int enumFromInt4(int value) {
    return detail::enumInRange(value, 5);
}
constexpr int enumFromInt5(int value) {
    return detail::enumInRange(value, 2);
}
constexpr int enumFromInt6(int value) {
    return detail::enumInRange(value, 6);
}
constexpr int enumFromInt7(int value) {
    return detail::enumInRange(value, 3);
}
constexpr int enumFromInt8(int value) {
    return detail::enumInRange(value, 3);
}
constexpr int enumFromInt9(int value) {
    return detail::enumInRange(value, 4);
}
constexpr int enumFromInt10(int value) {
    return detail::enumInRange(value, 5);
}
constexpr int enumFromInt11(int value) {
    return detail::enumInRange(value, 8);
}

}  // namespace wire
