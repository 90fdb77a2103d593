// Writes a packet's fields, big-endian, behind a frame header: four length bytes and the class
// id. A stream belongs to the one call that builds a frame.
#pragma once

#include <cstdint>
#include <string>

#include "wire/ProtocolDefinitions.h"

namespace wire {

class PacketOutputStream {
  public:
    explicit PacketOutputStream(uint8_t classId);

    // Starts a new frame: a zero length placeholder, then the class id.
    void reset(uint8_t classId);
    void write(const uint8_t* data, int count);

    PacketOutputStream& operator<<(bool value);
    PacketOutputStream& operator<<(int8_t value) { return writeNumber(value); }
    PacketOutputStream& operator<<(uint8_t value) { return writeNumber(value); }
    PacketOutputStream& operator<<(int16_t value) { return writeNumber(value); }
    PacketOutputStream& operator<<(uint16_t value) { return writeNumber(value); }
    PacketOutputStream& operator<<(int32_t value) { return writeNumber(value); }
    PacketOutputStream& operator<<(int64_t value) { return writeNumber(value); }
    // A uint16 length, then the bytes as they are; fails beyond 65535 bytes.
    PacketOutputStream& operator<<(const std::string& value);
    // A literal would otherwise become a bool.
    PacketOutputStream& operator<<(const char*) = delete;

    // Stores the current size in the length word and returns it; may run more than once.
    int finish();
    const WireBuffer& packet() const { return buffer_; }

  private:
    template <class T>
    PacketOutputStream& writeNumber(T value) {
        const T swapped = byteSwap(value);
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &swapped, sizeof(T));
        buffer_.insert(buffer_.end(), bytes, bytes + sizeof(T));
        return *this;
    }

    WireBuffer buffer_;
};

}  // namespace wire
