// The host that the client under test is configured to reach; each test picks its own loopback
// address, since the game-server port is fixed.
#pragma once

#include <atomic>
#include <string>

namespace socket_test {
inline std::string configuredHost = "game.velkor-chess.invalid";
// How many failed receives the client has reported.
inline std::atomic<int> readErrors{0};
}  // namespace socket_test
