// A receiver of decoded packets, offered each broadcast packet on the main thread. It reads the
// packet during the call and never keeps the pointer.
#pragma once

#include "wire/ProtocolObject.h"

namespace wire {

class PacketHandler {
  public:
    // Non-zero when the handler consumed the packet; later handlers are then not asked.
    virtual int handlePacket(ProtocolObject* packet) = 0;
    virtual ~PacketHandler() = default;
};

}  // namespace wire
