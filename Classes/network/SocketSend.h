// The one builder of the client's requests: each sender writes one game event as a JSON object,
// wraps it in a service or game transport packet, logs it and hands it to the game server or to
// the offline host, as the configuration says. Stateless; main thread.
#pragma once

#include <string>

#include "app/Json.h"

class SocketSend {
  public:
    // The wrappers: the event as a service packet (by name or by id) or as a game packet.
    static void sendService(json::Value& event);
    static void sendServiceId(json::Value& event);
    static void sendDataGame(json::Value& event);

    // Service events.
    static void sendPlayNow(int gameId, int elo, int time, std::string team);
    static void sendPlayNow(int gameId, int time, std::string name1, std::string name2);
    static void sendSelectGame(int gameId);
    static void sendEditName(std::string name);

    // Game events.
    static void moveChess(std::string pgnMove, std::string turn);
    static void setTurn(std::string team);
    static void promoteChess(std::string name, std::string type);
    static void sendBackGame();
    static void sendOfferDraw();
    static void sendResign();
    static void sendEndTime();
    static void sendUndo();
    static void sendSuggest();
};
