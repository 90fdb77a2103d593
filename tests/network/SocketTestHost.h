// The host and port that the client under test is configured to reach: each test points them at
// its own scripted server.
#pragma once

#include <atomic>
#include <string>

namespace socket_test {
inline std::string configuredHost = "game.velkor-chess.invalid";
inline int configuredPort = 0;
// How many failed receives the client has reported.
inline std::atomic<int> readErrors{0};
}  // namespace socket_test
