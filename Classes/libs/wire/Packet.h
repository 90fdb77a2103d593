// The one implementation of classId, load and save, shared by every packet class through its
// field list. A packet class derives from Packet<itself, its class id> and lists its fields.
#pragma once

#include "wire/FieldList.h"
#include "wire/ProtocolObject.h"

namespace wire {

template <class Derived, int Id>
class Packet : public ProtocolObject {
  public:
    static_assert(Id >= 0 && Id <= 255, "a class id is one byte");
    static constexpr int kClassId = Id;

    int classId() const override { return Id; }

    void load(const WireBuffer& frame) override {
        PacketInputStream in(frame, true);
        in >> static_cast<Derived&>(*this);
    }

    WireBuffer save() const override {
        PacketOutputStream out(static_cast<uint8_t>(Id));
        out << static_cast<const Derived&>(*this);
        return out.packet();
    }
};

}  // namespace wire
