// The host that the client under test is configured to reach; each test picks its own loopback
// address, since the game-server port is fixed.
#pragma once

#include <string>

namespace socket_test {
inline std::string configuredHost = "game.velkor-chess.invalid";
}
