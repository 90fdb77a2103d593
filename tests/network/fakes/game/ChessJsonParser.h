// Test stand-in for the game-event dispatcher: keeps the events it is given.
#pragma once

#include "app/Json.h"

class ChessJsonParser {
  public:
    static void handleChessGameData(json::Document& event);
};
