// A fresh headless game for each test, with helpers that read the screen as a
// player would. Pictures of the screen are written when VELKOR_SHOTS names a
// folder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "support/GameDriver.h"

class ChessView;
class ChessBoard;
class Chess;
class Player;

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Plays each move by taps; fails the test at the first one refused.
    void play(std::initializer_list<const char*> moves);
    // Writes a picture of the screen as <VELKOR_SHOTS>/<name>.png.
    void shot(const std::string& name);
    // Sends a host event to the game screen as the receive path would.
    void deliver(const std::string& eventJson);

    ChessView& view();
    ChessBoard& board();
    Chess* pieceAt(const std::string& square);
    Player& seat(const std::string& team);
    int sentCount(const std::string& evt);
    bool toastShown(const std::string& key);

    std::unique_ptr<GameDriver> game;
};
