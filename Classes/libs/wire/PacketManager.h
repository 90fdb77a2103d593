// The process-wide dispatcher that offers each received packet to the registered handlers, in
// the order they registered. It is created at load time, never destroyed, and used only on the
// main thread: it holds no lock.
#pragma once

#include <vector>

#include "wire/PacketHandler.h"

namespace wire {

class PacketManager {
  public:
    static PacketManager* getInstance();

    // Appends the handler unless it is already registered. The manager does not own handlers.
    void addHandler(PacketHandler* handler);
    void removeHandler(PacketHandler* handler);
    // Offers the packet to each handler in turn until one consumes it. The packet stays the
    // caller's. A handler must not remove handlers during a broadcast.
    void broadcastPacket(ProtocolObject* packet);

  private:
    PacketManager() = default;

    std::vector<PacketHandler*> handlers_;
};

}  // namespace wire
