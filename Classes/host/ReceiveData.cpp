#include "host/ReceiveData.h"

#include "app/Util.h"
#include "protocol/LoginPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "wire/PacketManager.h"

void ReceiveData::receiveGamePacket(const json::Value& event, int32_t pid, int32_t tableid,
                                    int32_t trailer) {
    game_protocol::GameTransportPacket packet;
    packet.tableid = tableid;
    packet.pid = pid;
    packet.payload = Util::getUTF8bytes(event);
    packet.trailer = trailer;
    receiveSocket(&packet);
}

void ReceiveData::receiveServicePacket(const json::Value& event, int32_t idType, int32_t pid,
                                       int32_t seq, const std::string& contractName,
                                       int32_t trailer) {
    game_protocol::ServiceTransportPacket packet;
    packet.pid = pid;
    packet.seq = seq;
    packet.contractName = contractName;
    packet.idType = static_cast<int8_t>(idType & 0xff);
    packet.payload = Util::getUTF8bytes(event);
    packet.trailer = trailer;
    receiveSocket(&packet);
}

void ReceiveData::receiveLoginPacket(const json::Value& event, int32_t pid, int32_t code) {
    game_protocol::LoginResponsePacket packet;
    packet.name = "";
    packet.pid = pid;
    packet.status = 0;
    packet.code = code;
    packet.message = "";
    packet.data = Util::getUTF8bytes(event);
    receiveSocket(&packet);
}

void ReceiveData::receiveJoinPacket(int32_t tableid, int32_t code, int32_t seat) {
    game_protocol::JoinResponsePacket packet;
    packet.tableid = tableid;
    packet.seat = static_cast<int8_t>(seat & 0xff);
    packet.status = 0;
    packet.code = code;
    receiveSocket(&packet);
}

void ReceiveData::receiveLeavePacket(int32_t tableid, int32_t code) {
    game_protocol::LeaveResponsePacket packet;
    packet.tableid = tableid;
    packet.status = 0;
    packet.code = code;
    receiveSocket(&packet);
}

void ReceiveData::receiveSocket(wire::ProtocolObject* packet) {
    wire::PacketManager::getInstance()->broadcastPacket(packet);
}
