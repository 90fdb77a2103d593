// The abstract packet: every packet class of the protocol, and every struct carried inside a
// packet, is one. Packets are built, loaded and saved on the main thread.
#pragma once

#include "wire/ProtocolDefinitions.h"

namespace wire {

class ProtocolObject {
  public:
    ProtocolObject() = default;
    ProtocolObject(const ProtocolObject&) = default;
    ProtocolObject(ProtocolObject&&) = default;
    ProtocolObject& operator=(const ProtocolObject&) = default;
    ProtocolObject& operator=(ProtocolObject&&) = default;
    virtual ~ProtocolObject() = default;

    // The id written into byte 4 of the class's frames.
    virtual int classId() const = 0;
    // Replaces the fields with those of a whole frame, header included; throws StreamError when
    // the frame is too short for them, leaving the fields read so far in place.
    virtual void load(const WireBuffer& frame) = 0;
    // The object as a whole frame; throws StreamError when a field cannot be encoded.
    virtual WireBuffer save() const = 0;
};

}  // namespace wire
