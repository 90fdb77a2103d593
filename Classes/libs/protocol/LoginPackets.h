// Signing in and out, and asking about a player.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wire/Packet.h"

namespace game_protocol {

struct LoginRequestPacket final : wire::Packet<LoginRequestPacket, 10> {
    std::string user;  // the login document, a compact JSON text
    std::string password;
    int32_t operatorid = 0;
    std::vector<uint8_t> credentials;

    LoginRequestPacket() = default;
    LoginRequestPacket(std::string loginUser, std::string loginPassword, int loginOperator,
                       std::vector<uint8_t> loginCredentials)
        : user(std::move(loginUser)),
          password(std::move(loginPassword)),
          operatorid(loginOperator),
          credentials(std::move(loginCredentials)) {}

    static constexpr auto fields() {
        return wire::fields(&LoginRequestPacket::user, &LoginRequestPacket::password,
                            &LoginRequestPacket::operatorid, &LoginRequestPacket::credentials);
    }
};

struct LoginResponsePacket final : wire::Packet<LoginResponsePacket, 11> {
    std::string name;
    int32_t pid = 0;     // below 1 means the login failed
    int32_t status = 0;  // 0 on success
    int32_t code = 0;
    std::string message;
    std::vector<uint8_t> data;  // the login reply event as UTF-8 JSON

    static constexpr auto fields() {
        return wire::fields(&LoginResponsePacket::name, &LoginResponsePacket::pid,
                            wire::byteEnum(&LoginResponsePacket::status),
                            &LoginResponsePacket::code, &LoginResponsePacket::message,
                            &LoginResponsePacket::data);
    }
};

struct LogoutPacket final : wire::Packet<LogoutPacket, 12> {
    bool leaveTables = false;

    static constexpr auto fields() { return wire::fields(&LogoutPacket::leaveTables); }
};

struct ForcedLogoutPacket final : wire::Packet<ForcedLogoutPacket, 14> {
    int32_t code = 0;
    std::string message;

    static constexpr auto fields() {
        return wire::fields(&ForcedLogoutPacket::code, &ForcedLogoutPacket::message);
    }
};

struct PlayerQueryRequestPacket final : wire::Packet<PlayerQueryRequestPacket, 16> {
    int32_t pid = 0;

    static constexpr auto fields() { return wire::fields(&PlayerQueryRequestPacket::pid); }
};

struct PlayerQueryResponsePacket final : wire::Packet<PlayerQueryResponsePacket, 17> {
    int32_t pid = 0;
    std::string nick;
    int32_t status = 0;
    std::vector<uint8_t> data;

    static constexpr auto fields() {
        return wire::fields(&PlayerQueryResponsePacket::pid, &PlayerQueryResponsePacket::nick,
                            wire::byteEnum(&PlayerQueryResponsePacket::status),
                            &PlayerQueryResponsePacket::data);
    }
};

}  // namespace game_protocol
