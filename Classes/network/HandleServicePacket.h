// Applies the replies that concern the signed-in user: the login data, which fills the user's
// profile, and the answer to a name change. Stateless; main thread, inside the receive router.
#pragma once

#include <string>

#include "app/Json.h"

class HandleServicePacket {
  public:
    // Login data: an object with "evt" "0" whose "data" text is the user's profile as JSON.
    static void handleDataLogin(const json::Value& document);
    // A service reply; only "editname" concerns the user.
    static void handle(const json::Value& document);
    // Replies addressed by id; none concerns this client.
    static void handleId(const json::Value& document);

    // Hooks for the server's mail, messages and room list, and for splitting a list text. This
    // client shows none of them, so each does nothing and nothing calls them.
    static void convertStringToArray(const std::string& text);
    static void handlerMailData(const json::Value& document);
    static void handlerMessageCmd(const json::Value& document);
    static void handlerListRoomCmd(const json::Value& document);
};
