/*
 * Builds requests as JSON and sends them. A named sender fills an Event and passes its value to
 * sendService or sendDataGame, which writes it to text, copies the text into a packet and calls
 * deliver to choose between the socket and the offline host. Service packets carry fixed ids,
 * while game packets take the table and the user from GamePlayManager, so a login and a join
 * should have stored those first. No sender reports whether its send succeeded.
 */
#include "network/SocketSend.h"

#include <string_view>

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/StoreKeys.h"
#include "game/User.h"
#include "host/SendData.h"
#include "network/Socket.h"
#include "protocol/TransportPackets.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

// What every service packet of the client carries besides its event.
constexpr int32_t kServiceSender = 11111;
// The same number goes out in every service packet; it is not counted up.
constexpr int32_t kServiceSequence = 1;
constexpr const char* kServiceContract = "com.morvane.services.api.ServiceContract";
constexpr int8_t kServiceIdType = 1;

// One event under construction: "evt" first, then the members in the order they are added.
class Event {
  public:
    explicit Event(std::string_view name) {
        document_.SetObject();
        add("evt", name);
    }
    Event& add(const char* key, std::string_view text) {
        // StringRef keeps the key's pointer without copying the characters, so the key must
        // outlive the document. The callers here pass string literals.
        document_.AddMember(rapidjson::StringRef(key),
                            json::stringValue(text, document_.GetAllocator()),
                            document_.GetAllocator());
        return *this;
    }
    Event& add(const char* key, int number) {
        document_.AddMember(rapidjson::StringRef(key), number, document_.GetAllocator());
        return *this;
    }
    // The reference points into this Event and is valid only while the Event lives.
    json::Value& value() { return document_; }

  private:
    json::Document document_;
};

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

game_protocol::ServiceTransportPacket servicePacket(const std::string& text) {
    game_protocol::ServiceTransportPacket packet;
    // A fixed sender, not the signed-in user: only sendDataGame puts the user's pid in a packet.
    packet.pid = kServiceSender;
    packet.seq = kServiceSequence;
    packet.contractName = kServiceContract;
    packet.idType = kServiceIdType;
    packet.payload = bytesOf(text);
    packet.trailer = 0;
    return packet;
}

// Logs the event's text behind `prefix` and hands its packet to the game server when the
// configuration says so, at every send, and otherwise to the offline host's `loopback`.
template <class Packet>
void deliver(Packet& packet, const std::string& text, const char* prefix,
             void (*loopback)(Packet*)) {
    stage::log("%s%s", prefix, text.c_str());
    // The packet is a local variable of the sender that called this, so it is gone once that
    // sender returns.
    if (GameConfigManager::getInstance()->sendViaSocket) {
        Socket::getInstance()->sendPacket(&packet);
    } else {
        loopback(&packet);
    }
}

constexpr const char* kServiceLog = "====> SEND SERVICE DATA ====> ";

}  // namespace

void SocketSend::sendService(json::Value& event) {
    const std::string text = json::write(event);
    auto packet = servicePacket(text);
    deliver(packet, text, kServiceLog, &SendData::sendPacket);
}

// Differs from sendService only offline, where SendData::serviceId takes the packet; over the
// socket both send the same.
void SocketSend::sendServiceId(json::Value& event) {
    const std::string text = json::write(event);
    auto packet = servicePacket(text);
    deliver(packet, text, kServiceLog, &SendData::serviceId);
}

void SocketSend::sendDataGame(json::Value& event) {
    const std::string text = json::write(event);
    const auto* play = GamePlayManager::getInstance();
    game_protocol::GameTransportPacket packet;
    // Read at each send, so the packet carries the table and user of that moment; currentUser must
    // not be null.
    packet.tableid = play->currentTableId;
    packet.pid = play->currentUser->pid;
    packet.payload = bytesOf(text);
    packet.trailer = 0;
    deliver(packet, text, "====> SEND GAME DATA ====> ", &SendData::sendGPacket);
}

// The senders take their texts by value, as every caller and stand-in declares them.
// NOLINTBEGIN(performance-unnecessary-value-param)
void SocketSend::sendPlayNow(int gameId, int elo, int time, std::string team) {
    Event event("searchT");
    event.add("gameid", gameId).add("elo", elo).add("time", time).add("team", team);
    sendService(event.value());
}

// Shares the searchT event with the form above, but sends two names in place of elo and team.
void SocketSend::sendPlayNow(int gameId, int time, std::string name1, std::string name2) {
    Event event("searchT");
    event.add("gameid", gameId).add("time", time).add("name1", name1).add("name2", name2);
    sendService(event.value());
}

void SocketSend::sendSelectGame(int gameId) {
    Event event("selectG2");
    event.add("gameid", gameId);
    sendService(event.value());
    // Stored whether or not the request reached a server, since sendService returns nothing to
    // test.
    stage::UserDefault::getInstance().setIntegerForKey(store_keys::kCurrentGameId, gameId);
    stage::log("Send Select Game Done");
}

void SocketSend::sendEditName(std::string name) {
    Event event("editname");
    event.add("name", name);
    sendService(event.value());
}

// For example, the move "e4" with turn "w" gives the members evt "move", PGNMove "e4" and turn
// "w", in that order.
void SocketSend::moveChess(std::string pgnMove, std::string turn) {
    Event event("move");
    event.add("PGNMove", pgnMove).add("turn", turn);
    sendDataGame(event.value());
}

void SocketSend::setTurn(std::string team) {
    Event event("turn");
    event.add("team", team);
    sendDataGame(event.value());
}

void SocketSend::promoteChess(std::string name, std::string type) {
    Event event("promote");
    event.add("name", name).add("type", type);
    sendDataGame(event.value());
}

// NOLINTEND(performance-unnecessary-value-param)

void SocketSend::sendBackGame() {
    // The temporary Event lives until the whole call has returned, so the reference from value()
    // holds during the send. The senders below rely on the same rule.
    sendDataGame(Event("autoExit").value());
}
void SocketSend::sendOfferDraw() {
    sendDataGame(Event("draw").value());
}
void SocketSend::sendResign() {
    sendDataGame(Event("resign").value());
}
void SocketSend::sendEndTime() {
    sendDataGame(Event("endtime").value());
}
void SocketSend::sendUndo() {
    sendDataGame(Event("undo").value());
}
void SocketSend::sendSuggest() {
    sendDataGame(Event("suggest").value());
}
