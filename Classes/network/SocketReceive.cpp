/*
 * Turns decoded packets into changes of the play state and the screen. handlePacket picks a
 * handler by class id; the login, join and leave handlers work on GamePlayManager and
 * GameUIManager, and service payloads are parsed and passed to HandleServicePacket. A game event
 * travels as text: checkHandleEvtChat may let it through at once, otherwise the batches in
 * delayEvents decide whether it is handled now or waits, and handleGameTransportPacketWithStr
 * finally parses it for the chess code. The pid and table id stored by the login and join handlers
 * go into later game packets.
 */
#include "network/SocketReceive.h"

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/Json.h"
#include "app/StringUtil.h"
#include "app/TrackingManager.h"
#include "game/ChessJsonParser.h"
#include "game/ChessView.h"
#include "game/User.h"
#include "network/HandleServicePacket.h"
#include "network/Socket.h"
#include "network/SocketSend.h"
#include "protocol/LoginPackets.h"
#include "protocol/SystemPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "services/Log.h"

namespace {

constexpr int kChessGameId = 10000;
constexpr int kClientOperator = 3000;
constexpr auto kClickCreateTable = static_cast<TRACKING_TYPE>(64);
constexpr auto kCreateTableFail = static_cast<TRACKING_TYPE>(66);
constexpr auto kCreateTableFailInGame = static_cast<TRACKING_TYPE>(69);

// Does no run-time check, so it is right only after classId() has matched Packet::kClassId, as
// each case of handlePacket ensures.
template <class Packet>
Packet* as(wire::ProtocolObject* packet) {
    return static_cast<Packet*>(packet);
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Parses a game-event text; a text that is not JSON is logged and read as an empty object.
void parseGameEvent(const std::string& text, json::Document& document) {
    if (json::parse(text, document)) return;
    stage::log("%s", text.c_str());
    stage::log("GameTransportPacket: the event is not valid JSON");
    // Callers go on to look up members, which rapidjson allows only on an object.
    document.SetObject();
}

// A seat name given either as text or as a number.
std::string nameMember(const json::Value& event, const char* key) {
    // The number 42 and the text "42" both give the name "42", so getPlByName can be asked the
    // same way for either.
    const json::Value* value = json::member(event, key);
    if (value != nullptr && value->IsString()) return json::asString(*value);
    return StringUtil::longToString(json::getInt64(event, key));
}

// Can return null, so callers test the result before they use the screen.
ChessView* gameScene() {
    return GameUIManager::getInstance()->getGameScene();
}

}  // namespace

// The handlers finish with the packet before this returns, and none of them keeps the pointer. A
// class without a case is only logged and still returns 1.
int SocketReceive::handlePacket(wire::ProtocolObject* packet) {
    const int classId = packet->classId();
    stage::log("received packet classId ==========  %d ", classId);
    switch (classId) {
        case game_protocol::PingPacket::kClassId:
            handlePingPacket(as<game_protocol::PingPacket>(packet));
            break;
        case game_protocol::LoginResponsePacket::kClassId:
            handleLoginResponsePacket(as<game_protocol::LoginResponsePacket>(packet));
            break;
        case game_protocol::ForcedLogoutPacket::kClassId:
            stage::log("received ForcedLogoutPacket");
            handleForcedLogoutPacket(as<game_protocol::ForcedLogoutPacket>(packet));
            break;
        case game_protocol::JoinResponsePacket::kClassId:
            stage::log("received JoinResponsePacket");
            handleJoinResponsePacket(as<game_protocol::JoinResponsePacket>(packet));
            break;
        case game_protocol::LeaveResponsePacket::kClassId:
            stage::log("received LeaveResponsePacket");
            handleLeaveResponsePacket(as<game_protocol::LeaveResponsePacket>(packet));
            break;
        case game_protocol::GameTransportPacket::kClassId:
            handleGameTransportPacket(as<game_protocol::GameTransportPacket>(packet));
            break;
        case game_protocol::ServiceTransportPacket::kClassId:
            handleServiceTransportPacket(as<game_protocol::ServiceTransportPacket>(packet));
            break;
        default:
            break;
    }
    return 1;
}

void SocketReceive::handlePingPacket(game_protocol::PingPacket* packet) {
    stage::log("received PingPacket %d", packet->id);
    // The server is heard from again.
    GamePlayManager::getInstance()->networkErrorCode = 0;
    // The reply carries the id of the ping it answers. It goes straight to the socket, not through
    // SocketSend, so the sendViaSocket setting has no say in it. The packet stays the caller's,
    // which lets the echo live on the stack.
    game_protocol::PingPacket echo(packet->id);
    Socket::getInstance()->sendPacket(&echo);
}

void SocketReceive::handleLoginResponsePacket(game_protocol::LoginResponsePacket* packet) {
    stage::log("handleloginresponsepacket pid :%dcode: %d mess: %s", packet->pid, packet->code,
               packet->message.c_str());
    // Whatever the answer, the login is no longer being waited for.
    GameUIManager::getInstance()->closeProcess();
    // Both conditions must hold for a login: status 0 with pid 0 is still refused, and the play
    // state then stays as it was.
    if (packet->status != 0 || packet->pid < 1) {
        stage::log("Login Fail");
        return;
    }
    stage::log("Login Success");
    auto* play = GamePlayManager::getInstance();
    // Set before the login data is handled and before anything is sent, so the code called below
    // already finds a signed-in user with the new pid.
    play->loginPending = false;
    play->loggedIn = true;
    play->currentUser->pid = packet->pid;

    const std::string data = textOf(packet->data);
    stage::log("GameLoginData: %s", data.c_str());
    json::Document document;
    // Login data that cannot be parsed does not undo the login: the steps below still run.
    if (json::parse(data, document)) {
        HandleServicePacket::handleDataLogin(document);
    } else {
        stage::log("GameLoginData: the login data is not valid JSON");
    }

    const auto* config = GameConfigManager::getInstance();
    json::Document rules;
    rules.SetObject();
    auto& allocator = rules.GetAllocator();
    rules.AddMember("evt", "displayrule", allocator);
    rules.AddMember("VersionId", json::stringValue(config->appVersion, allocator), allocator);
    rules.AddMember("PackageId", json::stringValue(config->packageId, allocator), allocator);
    rules.AddMember("OperatorId", kClientOperator, allocator);
    rules.AddMember("Os", "Android_quobe", allocator);
    rules.AddMember("PublisherId", "quobe_android_v2_official", allocator);
    SocketSend::sendService(rules);

    // A selection that was put off until after the login is sent now. Clearing the flag keeps the
    // next login from sending it again.
    if (play->selectGameAfterLogin) {
        SocketSend::sendSelectGame(play->gameId);
        play->selectGameAfterLogin = false;
    }
}

void SocketReceive::handleForcedLogoutPacket(game_protocol::ForcedLogoutPacket*) {
    stage::log("Log vao handle forced logout packet");
}

void SocketReceive::handleJoinResponsePacket(game_protocol::JoinResponsePacket* packet) {
    stage::log("Log vao handle join response packet");
    stage::log("======================join status: %d , tableid:  %d, code:  %d, seat:  %d",
               packet->status, packet->tableid, packet->code, packet->seat);
    // A refused join leaves currentTableId and inGame untouched.
    if (packet->status != 0) {
        stage::log("error %d ", packet->status);
        if (!TrackingManager::isTracking(kClickCreateTable, false, "")) {
            TrackingManager::SendTracking(kCreateTableFail, "");
            TrackingManager::SendTracking(kCreateTableFailInGame, "");
        }
        stage::log("Khong vao duoc ban choi");
        return;
    }
    auto* play = GamePlayManager::getInstance();
    // Stored before the screen opens, so that a game packet sent from then on carries this table's
    // id.
    play->currentTableId = packet->tableid;
    play->inGame = true;
    GameUIManager::getInstance()->showGame();
}

void SocketReceive::handleLeaveResponsePacket(game_protocol::LeaveResponsePacket* packet) {
    stage::log("Log vao handle leave response packet");
    stage::log("======LeaveResponsePacket  code: %d   tableid:  %d   status: %d", packet->code,
               packet->tableid, packet->status);
    if (packet->status != 0) {
        stage::log("error %d ", packet->status);
        return;
    }
    auto* router = GameUIManager::getInstance();
    // The screen is told to leave only while it is the running one; a reply that arrives on
    // another screen does nothing more.
    if (router->runningScene == SCENE_GAME && gameScene() != nullptr) gameScene()->leave();
}

void SocketReceive::handleServiceTransportPacket(game_protocol::ServiceTransportPacket* packet) {
    stage::log("Log vao handle transport packet");
    const std::string text = textOf(packet->payload);
    stage::log("ServiceTransportPacket: %s", text.c_str());
    // An empty payload is dropped without being logged as a parse error.
    if (text.empty()) return;
    json::Document document;
    if (!json::parse(text, document)) {
        stage::log("Error parse handleServiceTransportPacket");
        return;
    }
    // Both routes get every parsed event, since nothing here decides which one it belongs to.
    HandleServicePacket::handle(document);
    HandleServicePacket::handleId(document);
}

void SocketReceive::handleGameTransportPacket(game_protocol::GameTransportPacket* packet) {
    // A game event, like a ping, shows that the server is heard from, so it clears the code that
    // Socket::reportReadError sets.
    GamePlayManager::getInstance()->networkErrorCode = 0;
    const std::string text = textOf(packet->payload);
    json::Document check;
    // This parse only serves the log: a broken text still goes on and is later read as an empty
    // object.
    if (!json::parse(text, check)) {
        stage::log("%s", text.c_str());
        stage::log("GameTransportPacket: the event is not valid JSON");
    }

    // A chat event naming two seated players skips the gate; other texts, including a chat event
    // with a name not at the table, go on to it.
    if (checkHandleEvtChat(text) == 1) {
        stage::log("No vao cai nay 0");
        handleGameTransportPacketWithStr(text);
        return;
    }

    // Each batch holds a delay and the texts kept back by it. Only the front batch's delay decides
    // whether a text must wait, and new texts join the last batch, so they stay behind those
    // already waiting.
    auto& batches = GamePlayManager::getInstance()->delayEvents;
    if (batches.empty()) {
        handleGameTransportPacketWithStr(text);
        return;
    }
    DELAYEVT& front = batches.front();
    if (front.delay > 0.0f) {
        stage::log("size = %zd ------------------time = %f", batches.size(),
                   static_cast<double>(front.delay));
        // Without a game screen the text is dropped here, not queued.
        if (gameScene() == nullptr) return;
        if (batches.size() == 1) {
            stage::log("No vao cai nay 1");
            front.packets.push_back(text);
        } else {
            stage::log("No vao cai nay 2");
            batches.back().packets.push_back(text);
        }
        return;
    }
    // Example: batch A has run out and holds texts 1 and 2, batch B stands behind it, and text 3
    // arrives. Text 3 joins B, A leaves the queue, then 1 and 2 are handled; for the next text B's
    // delay decides.
    if (batches.size() >= 2) {
        stage::log("No vao cai nay 3");
        batches.back().packets.push_back(text);
        // The front batch's delay is over: what it still holds is handled, in order, as it goes.
        const DELAYEVT released = std::move(batches.front());
        // Popped before the loop, so the texts are held by released alone and the queue may change
        // while they are handled. The reference front must not be used after this.
        batches.pop_front();
        for (const std::string& waiting : released.packets)
            handleGameTransportPacketWithStr(waiting);
        return;
    }
    stage::log("No vao cai nay 4");
    // The only batch has run out: the new text may be handled at once only if no older text is
    // still held.
    if (front.packets.empty()) {
        handleGameTransportPacketWithStr(text);
    } else {
        front.packets.push_back(text);  // released after the texts before it
    }
}

// By value, as the delay gate's pump and the stand-ins declare it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void SocketReceive::handleGameTransportPacketWithStr(std::string text) {
    stage::log("GameTransportPacket: %s", text.c_str());
    json::Document document;
    parseGameEvent(text, document);
    // For any other game id the event goes no further than the log.
    if (GamePlayManager::getInstance()->gameId == kChessGameId) {
        ChessJsonParser::handleChessGameData(document);
    }
}

// Has an effect besides its answer: with a game screen present, a chattable event is handed to
// handleChatTable even when the result is 0. The result only decides whether the text skips the
// gate.
int SocketReceive::checkHandleEvtChat(const std::string& text) {
    stage::log("Receive EVT = %s", text.c_str());
    json::Document document;
    parseGameEvent(text, document);
    ChessView* scene = gameScene();
    if (json::getString(document, "evt") != "chattable" || scene == nullptr) return 0;
    scene->handleChatTable(document);
    const std::string name = nameMember(document, "Name");
    const std::string otherName = nameMember(document, "NName");
    return scene->getPlByName(name) != nullptr && scene->getPlByName(otherName) != nullptr ? 1 : 0;
}
