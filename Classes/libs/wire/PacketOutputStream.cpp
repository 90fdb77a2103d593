/*
 * Builds a frame by appending to one buffer: a zero length word and the class id come first, the
 * fields follow, and finish() overwrites the first four bytes with the total size.
 */
#include "wire/PacketOutputStream.h"

#include "wire/StreamError.h"

namespace wire {

namespace {
constexpr std::size_t kLengthBytes = 4;
}

PacketOutputStream::PacketOutputStream(uint8_t classId) {
    reset(classId);
}

void PacketOutputStream::reset(uint8_t classId) {
    buffer_.assign(kLengthBytes, 0);
    buffer_.push_back(classId);
}

void PacketOutputStream::write(const uint8_t* data, int count) {
    if (count > 0) buffer_.insert(buffer_.end(), data, data + count);
}

PacketOutputStream& PacketOutputStream::operator<<(bool value) {
    return writeNumber(static_cast<uint8_t>(value ? 1 : 0));
}

PacketOutputStream& PacketOutputStream::operator<<(const std::string& value) {
    // Without this check, the cast below would turn a size of 65536 into a length of 0.
    require(value.size() <= 65535u, "value.size() <= 65535u");
    *this << static_cast<uint16_t>(value.size());
    write(reinterpret_cast<const uint8_t*>(value.data()), static_cast<int>(value.size()));
    return *this;
}

int PacketOutputStream::finish() {
    const auto size = static_cast<uint32_t>(buffer_.size());
    // The size counts the header too: a 17-byte frame starts with 00 00 00 11 in hex.
    const uint32_t wireSize = byteSwap(size);
    std::memcpy(buffer_.data(), &wireSize, kLengthBytes);
    return static_cast<int>(size);
}

}  // namespace wire
