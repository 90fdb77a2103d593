#include "host/SendData.h"

#include <string_view>
#include <vector>

#include "app/Json.h"
#include "host/Local.h"
#include "protocol/TransportPackets.h"

namespace {

// A payload that is not JSON reads as an object without members, so its
// "evt" is empty and the host ignores it.
json::Document parsePayload(const std::vector<uint8_t>& payload) {
    json::Document document;
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (!json::parse(text, document) || !document.IsObject()) document.SetObject();
    return document;
}

}  // namespace

void SendData::sendPacket(game_protocol::ServiceTransportPacket* packet) {
    if (!packet) return;
    const json::Document document = parsePayload(packet->payload);
    Local::getInstance()->getService(document);
}

void SendData::sendGPacket(game_protocol::GameTransportPacket* packet) {
    if (!packet) return;
    const json::Document document = parsePayload(packet->payload);
    Local::getInstance()->getGameData(document);
}

void SendData::serviceId(game_protocol::ServiceTransportPacket* packet) {
    if (!packet) return;
    const json::Document document = parsePayload(packet->payload);
    Local::getInstance()->getServiceId(document);
}

void SendData::sentLogin() {
    Local::getInstance()->loginGame();
}
