/*
 * Decodes the header, flags, strings and raw byte runs by moving one position forward through the
 * buffer, checking the remaining bytes before each step.
 */
#include "wire/PacketInputStream.h"

#include <utility>

namespace wire {

PacketInputStream::PacketInputStream(WireBuffer bytes, bool withHeader)
    : buffer_(std::move(bytes)) {
    if (!withHeader) return;
    require(buffer_.size() >= 5, "input.size() >= 5");
    *this >> totalLength_ >> classId_;
}

PacketInputStream& PacketInputStream::operator>>(bool& value) {
    require(available() >= 1, "available() >= 1");
    value = buffer_[position_] != 0;
    ++position_;
    return *this;
}

PacketInputStream& PacketInputStream::operator>>(std::string& value) {
    uint16_t length = 0;
    *this >> length;
    // The length is already consumed here, so a failure leaves value untouched but the position
    // two bytes further on.
    require(available() >= uint32_t(length), "available() >= uint32_t(length)");
    value.assign(reinterpret_cast<const char*>(buffer_.data()) + position_, length);
    position_ += length;
    return *this;
}

void PacketInputStream::readBytes(WireBuffer& out, uint32_t count, const char* condition) {
    require(available() >= count, condition);
    const auto* first = buffer_.data() + position_;
    // Appends, so a caller wanting only these bytes clears out first, as the vector reader does.
    out.insert(out.end(), first, first + count);
    position_ += count;
}

}  // namespace wire
