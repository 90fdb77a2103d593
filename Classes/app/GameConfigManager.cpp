/*
 * Forwards the volume settings to SoundManager and the connection check to the Java side.
 */
#include "app/GameConfigManager.h"

#include "app/JavaCall.h"
#include "app/SoundManager.h"
#include "services/Log.h"

GameConfigManager* GameConfigManager::getInstance() {
    static auto* const instance = new GameConfigManager();
    return instance;
}

void GameConfigManager::soundConfig() {
    SoundManager::getInstance()->soundConfig();
}

void GameConfigManager::musicConfig() {
    SoundManager::getInstance()->musicConfig();
}

void GameConfigManager::soundConfigOnGame() {
    SoundManager::getInstance()->soundConfigOnGame();
}

// Returns without waiting and leaves isInternetConnected as it was, so the result says nothing
// about the connection.
bool GameConfigManager::checkInternetConnection() {
    stage::log("Check Internet connection Android");
    JavaCall::checkInternetConnection();
    return true;
}
