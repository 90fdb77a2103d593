// A clean slate for each test of the network code: the play state as at start, an in-memory
// key-value store, credentials kept in memory, a captured log and fresh stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FakeWorld.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "game/User.h"
#include "services/CredentialStore.h"
#include "services/Log.h"
#include "services/UserDefault.h"

// The client key the tests' builds present; it must never show in the log or the store.
inline constexpr const char* kTestClientKey = "K3Y-0f-this-client-21";

class ClientFixture : public testing::Test {
  protected:
    void SetUp() override {
        stage::UserDefault::useStoreAt("");
        for (const char* key : {"PASS_PLAY_NOW", "PASS_PLAY_NOW_CHECKERS"}) {
            stage::CredentialStore::getInstance().removeCredential(key);
        }
        fake::reset();
        play->currentUser = std::make_unique<User>();
        play->delayEvents.clear();
        play->delayEvents.emplace_back();
        play->gameId = 10000;
        play->currentTableId = 0;
        play->loginHost.clear();
        play->loginName.clear();
        play->loginPassword.clear();
        play->loginToken.clear();
        play->loginType.clear();
        play->loginPending = play->loggedIn = play->socialLogin = false;
        play->playNowLogin = play->selectGameAfterLogin = play->inGame = false;
        play->loginCount = 0;
        config->sendViaSocket = false;
        config->serverHostOverride.clear();
        config->serverPortOverride = 0;
        config->deviceId = "dev-1";
        config->appVersion = "1.2.3";
        config->packageId = "velkor.chess";
        config->defaultLanguageEn = true;
    }

    void TearDown() override { fake::reset(); }

    GamePlayManager* play = GamePlayManager::getInstance();
    GameConfigManager* config = GameConfigManager::getInstance();
    fake::World& seen = fake::world();
    stage::LogCapture log;
};
