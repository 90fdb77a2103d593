// Chat channels: joining and leaving one, and the messages sent to it.
#pragma once

#include <cstdint>
#include <string>

#include "wire/Packet.h"

namespace game_protocol {

struct JoinChatChannelRequestPacket final : wire::Packet<JoinChatChannelRequestPacket, 120> {
    int32_t channelid = 0;

    static constexpr auto fields() {
        return wire::fields(&JoinChatChannelRequestPacket::channelid);
    }
};

struct JoinChatChannelResponsePacket final : wire::Packet<JoinChatChannelResponsePacket, 121> {
    int32_t channelid = 0;
    int32_t status = 0;

    static constexpr auto fields() {
        return wire::fields(&JoinChatChannelResponsePacket::channelid,
                            wire::byteEnum(&JoinChatChannelResponsePacket::status));
    }
};

struct LeaveChatChannelPacket final : wire::Packet<LeaveChatChannelPacket, 122> {
    int32_t channelid = 0;

    static constexpr auto fields() { return wire::fields(&LeaveChatChannelPacket::channelid); }
};

struct NotifyChannelChatPacket final : wire::Packet<NotifyChannelChatPacket, 123> {
    int32_t pid = 0;
    int32_t channelid = 0;
    int32_t targetid = 0;
    std::string nick;
    std::string message;

    static constexpr auto fields() {
        return wire::fields(&NotifyChannelChatPacket::pid, &NotifyChannelChatPacket::channelid,
                            &NotifyChannelChatPacket::targetid, &NotifyChannelChatPacket::nick,
                            &NotifyChannelChatPacket::message);
    }
};

struct ChannelChatPacket final : wire::Packet<ChannelChatPacket, 124> {
    int32_t pid = 0;
    int32_t channelid = 0;
    std::string message;

    static constexpr auto fields() {
        return wire::fields(&ChannelChatPacket::pid, &ChannelChatPacket::channelid,
                            &ChannelChatPacket::message);
    }
};

}  // namespace game_protocol
