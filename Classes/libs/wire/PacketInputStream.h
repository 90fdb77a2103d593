// Reads a packet's fields back from a frame, checking before every read that the bytes are
// there. A stream keeps its own copy of the frame and belongs to the one call that decodes it.
#pragma once

#include <cstdint>
#include <string>

#include "wire/ProtocolDefinitions.h"
#include "wire/StreamError.h"

namespace wire {

class PacketInputStream {
  public:
    // With a header, the length word and the class id are read first (at least 5 bytes); neither
    // is compared with the bytes given or with the class being loaded.
    PacketInputStream(WireBuffer bytes, bool withHeader);

    uint32_t available() const { return static_cast<uint32_t>(buffer_.size()) - position_; }
    uint8_t classId() const { return classId_; }
    uint32_t totalLength() const { return totalLength_; }

    PacketInputStream& operator>>(bool& value);
    PacketInputStream& operator>>(int8_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(uint8_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(int16_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(uint16_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(uint32_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(int32_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(int64_t& value) { return readNumber(value); }
    PacketInputStream& operator>>(std::string& value);

    // Appends the next `count` raw bytes to `out`; fails with `condition` when fewer are left.
    void readBytes(WireBuffer& out, uint32_t count, const char* condition);

  private:
    template <class T>
    PacketInputStream& readNumber(T& value) {
        require(available() >= sizeof(T), "available() >= sizeof(T)");
        std::memcpy(&value, buffer_.data() + position_, sizeof(T));
        value = byteSwap(value);
        position_ += sizeof(T);
        return *this;
    }

    uint8_t classId_ = 0;
    uint32_t position_ = 0;
    WireBuffer buffer_;
    uint32_t totalLength_ = 0;
};

}  // namespace wire
