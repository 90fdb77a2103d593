#include "wire/PacketManager.h"

#include <algorithm>

namespace wire {

PacketManager* PacketManager::getInstance() {
    static auto* const instance = new PacketManager();
    return instance;
}

namespace {
// Created while the library loads, before any other thread exists.
[[maybe_unused]] PacketManager* const createdAtLoad = PacketManager::getInstance();
}  // namespace

void PacketManager::addHandler(PacketHandler* handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void PacketManager::removeHandler(PacketHandler* handler) {
    std::erase(handlers_, handler);
}

void PacketManager::broadcastPacket(ProtocolObject* packet) {
    // By index: a handler added during the broadcast joins at the end and is reached too,
    // where a range loop's iterators would not survive the growth.
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow inside the loop
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->handlePacket(packet) != 0) return;
    }
}

}  // namespace wire
