// Turns one game event from the host into one call on the chess scene on
// screen. It reads the event's members leniently and decides nothing about
// the game. Static operations; main thread only.
#pragma once

#include "app/Json.h"

class ChessJsonParser {
  public:
    static ChessJsonParser* getInstance();
    static void handleChessGameData(json::Document& event);
};
