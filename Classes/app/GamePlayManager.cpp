/*
 * Creates the shared play state with an empty-handed user record and feeds held-back game packets
 * to SocketReceive, frame by frame.
 */
#include "app/GamePlayManager.h"

#include "game/User.h"
#include "network/SocketReceive.h"

GamePlayManager* GamePlayManager::getInstance() {
    static auto* const instance = new GamePlayManager();
    return instance;
}

GamePlayManager::GamePlayManager() : currentUser(std::make_unique<User>()) {}

// Defined here because deleting currentUser needs the complete User type, which the header only
// declares.
GamePlayManager::~GamePlayManager() = default;

void GamePlayManager::scheduleUpdateTime(float dt) {
    if (delayEvents.empty()) return;
    DELAYEVT& front = delayEvents.front();
    if (front.delay > 0) front.delay -= dt;
    // Clamped so the test for exactly 0 succeeds: 0.5 s at 0.2 s a frame releases on the third
    // call.
    if (front.delay < 0) front.delay = 0;
    if (front.delay == 0 && !front.packets.empty()) {
        // The handler may queue further events; take the text out first.
        std::string text = std::move(front.packets.front());
        front.packets.pop_front();
        SocketReceive::handleGameTransportPacketWithStr(std::move(text));
    }
}
