// The protocol's key-value parameter and the filter built on it, carried inside table, lobby and
// tournament packets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/Packet.h"

namespace game_protocol {

struct Param final : wire::Packet<Param, 5> {
    std::string key;
    int8_t type = 0;
    std::vector<uint8_t> value;

    static constexpr auto fields() {
        return wire::fields(&Param::key, &Param::type, &Param::value);
    }
};

struct ParamFilter final : wire::Packet<ParamFilter, 6> {
    Param param;
    int8_t op = 0;

    static constexpr auto fields() { return wire::fields(&ParamFilter::param, &ParamFilter::op); }
};

}  // namespace game_protocol
