/*
 * Turns the account held in GamePlayManager into a login or registration packet and hands it to
 * Socket. Both requests share one path, sendAccountRequest, and differ in a few document fields
 * and one credentials byte. The flows set the account name, password and social flag first,
 * because the request reads them from the shared state when it is built. A login opens a fresh
 * connection before sending; a registration uses the connection that is already there.
 */
#include "network/LoginManager.h"

#include <cinttypes>
#include <cstdio>

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/Json.h"
#include "app/Settings.h"
#include "app/StoreKeys.h"
#include "app/TrackingManager.h"
#include "network/Socket.h"
#include "protocol/LoginPackets.h"
#include "services/Clock.h"
#include "services/CredentialStore.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/UserDefault.h"

namespace {

constexpr int kChessGameId = 10000;
constexpr int kClientOperator = 3000;
constexpr float kLoginWait = 15.0f;
// Random bytes, not characters: 16 bytes become a password of 32 hexadecimal digits.
constexpr std::size_t kGuestPasswordBytes = 16;

enum class Request { login, registration };

std::string loginLanguage() {
    const int stored = stage::UserDefault::getInstance().getIntegerForKey(
        store_keys::kLanguageEnglish, GameConfigManager::getInstance()->defaultLanguageEn ? 1 : 0);
    switch (stored) {
        case 1:
            return "mym";
        case 2:
            return "th";
        default:
            return "en";
    }
}

std::string registrationLanguage() {
    const bool english = stage::UserDefault::getInstance().getBoolForKey(
        store_keys::kLanguageEnglish, GameConfigManager::getInstance()->defaultLanguageEn);
    return english ? "en" : "mym";
}

// The account document of a request. It carries the client key, so it is never logged.
std::string accountDocument(Request request) {
    const auto* play = GamePlayManager::getInstance();
    const auto* config = GameConfigManager::getInstance();
    json::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    const auto text = [&](std::string_view value) { return json::stringValue(value, allocator); };
    document.AddMember("Userid", 1, allocator);
    document.AddMember("From", "tolbrix", allocator);
    document.AddMember("gameid", play->gameId, allocator);
    document.AddMember("deviceId", text(config->deviceId), allocator);
    document.AddMember("Signid", text(Settings::clientKey()), allocator);
    document.AddMember("loginCount", play->loginCount, allocator);
    document.AddMember("versionCode", text(config->appVersion), allocator);
    const bool login = request == Request::login;
    document.AddMember("language", text(login ? loginLanguage() : registrationLanguage()),
                       allocator);
    // The only member present in one kind of request and absent from the other.
    if (!login) document.AddMember("Reg", 1, allocator);
    if (play->socialLogin) {
        // A social account sends the number 1 here instead of a name; its token travels in the
        // password field of the packet.
        document.AddMember("Username", 1, allocator);
        document.AddMember("Usertype", 2, allocator);
    } else {
        document.AddMember("Username", text(play->loginName), allocator);
        document.AddMember("Usertype", 1, allocator);
    }
    return json::write(document);
}

// Counts the request, then sends it on the current connection; true when it was sent.
bool sendAccountRequest(Request request) {
    auto* play = GamePlayManager::getInstance();
    // Raised before the document is built, so the request carries the new count: after a reset to
    // 0 the first one says 1.
    ++play->loginCount;
    // Cleared with each request, even one that is then not sent.
    stage::UserDefault::getInstance().setBoolForKey(store_keys::kLastLoginSuccess, false);
    const std::string& password = play->socialLogin ? play->loginToken : play->loginPassword;
    std::vector<uint8_t> credentials;
    // Only a login carries this byte; a registration sends the credentials empty.
    if (request == Request::login) credentials.push_back(0x01);
    game_protocol::LoginRequestPacket packet(accountDocument(request), password, kClientOperator,
                                             credentials);
    // Without a connection no answer can come, and a pending flag set then would make reconnect
    // return early.
    if (request == Request::login && Socket::getInstance()->isConnected()) {
        play->loginPending = true;
    }
    return Socket::getInstance()->sendPacket(&packet);
}

// A guest password from the system's secure source, as hexadecimal text; empty if the source
// failed.
std::string newGuestPassword() {
    unsigned char bytes[kGuestPasswordBytes];
    if (!stage::secureRandomBytes(bytes, sizeof bytes)) return {};
    std::string text;
    for (unsigned char byte : bytes) {
        // Two digits and the terminating null. The format pads with a zero, so byte 10 gives "0a"
        // and the text length stays fixed.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

}  // namespace

// By value, as the shell's foreground hook and the start scene call it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void LoginManager::loginGame(std::string host) {
    auto* play = GamePlayManager::getInstance();
    play->gameId = kChessGameId;
    auto* router = GameUIManager::getInstance();
    router->showProgress(kLoginWait, "");

    Socket* client = Socket::getInstance();
    // The order matters. Shutting down first releases a receive blocked on the old connection.
    // Emptying the queues then drops its leftover frames, which connect does not clear itself and
    // which could otherwise be sent to the new server or dispatched as if they came from it.
    client->socket->closeSocket();
    client->emptyRequestQueue();
    // The host passed here only reaches connect's log; the address it dials comes from
    // configuredHost and configuredPort.
    const bool connected = client->connect(host.c_str(), Socket::kGameServerPort);
    // With the offline host answering the game, nobody waits for this server: the overlay goes.
    if (!connected && !GameConfigManager::getInstance()->sendViaSocket) router->closeProcess();

    // Runs after a failed connect too: the attempt is counted, sendPacket returns false and
    // loginPending is not set.
    sendAccountRequest(Request::login);
}

bool LoginManager::regGame() {
    return sendAccountRequest(Request::registration);
}

void LoginManager::playNow() {
    auto* play = GamePlayManager::getInstance();
    auto& store = stage::UserDefault::getInstance();
    auto& credentials = stage::CredentialStore::getInstance();
    const std::string storedName = store.getStringForKey(store_keys::kGuestUser);
    const std::string storedPassword = credentials.getCredential(store_keys::kGuestPassword);

    // A name whose password is gone is no account.
    if (!storedName.empty() && !storedPassword.empty()) {
        play->loginName = storedName;
        play->loginPassword = storedPassword;
        stage::log("playNow: continue as %s", storedName.c_str());
        loginGame(play->loginHost);
        TrackingManager::SendTracking(TRACKING_CONTINUE_CLICK, "");
        return;
    }

    const std::string password = newGuestPassword();
    if (password.empty()) {
        stage::log("playNow: no secure random source, no guest account made");
        return;
    }
    char name[128];
    // With seconds 1000 and device id "abc" the name is "Te.1000_abc". A long device id is cut so
    // that the name stays within 127 characters.
    std::snprintf(name, sizeof name, "%s%" PRId64 "_%s", "Te.", stage::calendarNow().seconds,
                  GameConfigManager::getInstance()->deviceId.c_str());
    // Name and password must be in place before regGame, which takes no arguments and reads them
    // from here.
    play->loginName = name;
    play->loginPassword = password;
    stage::log("playNow: new guest %s", name);
    TrackingManager::SendTracking(TRACKING_LOGIN_PLAYNOW_CLICK, "");

    // True means the packet was handed to the connection, not that the server accepted the
    // account.
    const bool sent = regGame();
    stage::log("============>playNow 1");
    if (!sent) {
        stage::log("playNow: the registration was not sent; the guest account is not kept");
        return;
    }
    // The account is stored only from here on, after the send, so a later call does not try to log
    // in with a guest that was never sent for registration.
    store.setBoolForKey(store_keys::kGuestClicked, true);
    stage::log("============>playNow 2");
    store.setStringForKey(store_keys::kGuestUser, play->loginName);
    stage::log("============>playNow 3");
    credentials.setCredential(store_keys::kGuestPassword, play->loginPassword);
    stage::log("============>playNow 4");
}

void LoginManager::reconnect() {
    // A second login would shut down the connection on which the first still waits for its answer.
    if (GamePlayManager::getInstance()->loginPending) return;
    loginGame(GamePlayManager::getInstance()->loginHost);
}

void LoginManager::receivedDataLogin() {
    auto* play = GamePlayManager::getInstance();
    // The type may hold "FB" anywhere, but the password must begin with it: "FB12" counts as
    // social, "1FB2" does not.
    play->socialLogin =
        play->loginType.find("FB") != std::string::npos || play->loginPassword.rfind("FB", 0) == 0;
    // Reset before loginGame, which counts its own request.
    play->loginCount = 0;
    loginGame(play->loginHost);
}
