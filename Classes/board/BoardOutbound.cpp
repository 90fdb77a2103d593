/*
 * Forwards the board's sound effects to the sound player and its moves to the network sender.
 */
#include "board/BoardOutbound.h"

#include "app/SoundManager.h"
#include "network/SocketSend.h"

void BoardOutbound::playSound(const char* file) {
    SoundManager::getInstance()->playSFX(file, false);
}

void BoardOutbound::sendMove(const std::string& san, const TeamCode& team) {
    SocketSend::moveChess(san, team);
}
