// What the stand-ins around the network code saw, for the tests to read. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Ref.h"

class ChessView;

namespace fake {

// A packet that reached the offline host's loopback.
struct HostPacket {
    std::string route;  // "service", "serviceId" or "game"
    std::string payload;
    std::int32_t tableid = 0;
    std::int32_t pid = 0;
    std::int32_t serviceSender = 0;
    std::int32_t serviceSequence = 0;
    std::string contractName;
    std::int8_t idType = 0;
    std::int32_t trailer = -1;
};

struct World {
    std::vector<HostPacket> toHost;
    std::vector<std::string> dispatched;  // compact texts of the events the dispatcher got
    std::vector<int> tracked;             // analytics kinds sent, in order
    int showGameCalls = 0;
    int showProgressCalls = 0;
    int closeProcessCalls = 0;
    int updateSceneCalls = 0;
    int updatePopupCalls = 0;
    stage::RefPtr<ChessView> gameScene;
};

World& world();
// Forgets what was seen and the game scene; the play state is reset by the tests themselves.
void reset();

}  // namespace fake
