// Test-only stand-in for the event sender, which the game library leaves
// open until the offline host it hands packets to is written; without it the
// library cannot be loaded. The bridge test loads the probe first, so the
// library finds this when it is bound.

#include "network/SocketSend.h"

void SocketSend::moveChess(std::string, std::string) {}
