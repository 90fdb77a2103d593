/*
 * Signs the player in over a game-server socket or hands over to the Facebook login, and records
 * the choice as flags on the shared GamePlayManager. Play-now sets those flags first, replaces the
 * connection, asks for the device information if no id is stored, and then runs
 * LoginManager::playNow. Exceptions derived from std::exception end in the log, so the caller gets
 * no sign of a failure.
 */
#include "screens/Login.h"

#include <cstdio>
#include <exception>

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/InterfaceJNI.h"
#include "app/SoundManager.h"
#include "app/TrackingManager.h"
#include "app/V2Utils.h"
#include "network/CommonSocket.h"
#include "network/LoginManager.h"
#include "network/Socket.h"
#include "services/Log.h"

namespace {

constexpr int kGameServerPort = 4123;
constexpr const char* kDeviceInfoRequest = R"({"functionName":1,"params":["%s","%s"]})";

}  // namespace

Login::~Login() {
    waiting = false;
}

void Login::onPlayNow() {
    try {
        stage::log("Start on Play Now");
        SoundManager::getInstance()->btnClick();
        auto* play = GamePlayManager::getInstance();
        play->socialLogin = false;
        play->playNowLogin = true;

        stage::log("Socket begin");
        Socket* socket = Socket::getInstance();
        // The old connection and its queued requests go before connect, so that nothing queued for
        // it is left for the new one.
        if (socket->socket) socket->socket->closeSocket();
        socket->emptyRequestQueue();
        socket->connect(play->loginHost.c_str(), kGameServerPort);
        stage::log("Socket connect done");

        if (GameConfigManager::getInstance()->deviceId.empty()) {
            stage::log("Before call out");
            char request[96];
            std::snprintf(request, sizeof request, kDeviceInfoRequest, "", "");
            InterfaceJNI::callOut(request);
            stage::log("End call out");
        }
        stage::log("Before play now");
        LoginManager::playNow();
        stage::log("End play now");
    } catch (const std::exception& e) {
        stage::log("ex: %s", e.what());
    }
}

void Login::onFace() {
    try {
        SoundManager::getInstance()->btnClick();
        V2Utils::onFacebookLogin();
        TrackingManager::SendTracking(TRACKING_FACEBOOK_CLICK, "");
        // Cleared last, so an exception from the calls above leaves the flag as it was.
        GamePlayManager::getInstance()->playNowLogin = false;
    } catch (const std::exception& e) {
        stage::log("ex: %s", e.what());
    }
}
