// Stands in for the sound player and the move sender: records what the board
// plays and sends, and lets a test answer a sent move as the host would.

#include "FakeOutbound.h"

#include "board/BoardOutbound.h"

namespace {
FakeOutbound gOutbound;
}

FakeOutbound& fakeOutbound() {
    return gOutbound;
}

void BoardOutbound::playSound(const char* file) {
    gOutbound.sounds.emplace_back(file);
}

void BoardOutbound::sendMove(const std::string& san, const TeamCode& team) {
    gOutbound.sent.push_back({san, team});
    if (gOutbound.onSend) gOutbound.onSend(san, team);
}
