// Makes an empty packet object from a class id, or from the class id byte of a received frame.
// Main thread only, like every use of packets.
#pragma once

#include "wire/ProtocolObject.h"

namespace game_protocol {

class ProtocolObjectFactory {
  public:
    // A new default-constructed packet of that class, owned by the caller; null for an id that
    // names no class.
    static wire::ProtocolObject* create(int classId);
    // The packet class named by byte 4 of the frame, not yet loaded; null for a frame shorter
    // than its header or an unknown id.
    static wire::ProtocolObject* create(const wire::WireBuffer& frame);
};

}  // namespace game_protocol
