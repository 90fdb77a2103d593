#pragma once

// A board on a running scene of the headless driver, installed as the current
// board, with steps that set up positions from FEN, read the enabled tap
// targets and play moves as the game screen shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeOutbound.h"
#include "app/CurrentBoardProvider.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "scene/Headless.h"

class TestBoardProvider : public CurrentBoardProvider {
  public:
    SceneKind boardSceneKind() const override { return kind; }
    stage::Scene* boardScene() const override { return scene; }
    ChessBoard* currentBoard() const override { return board; }
    std::string currentTeam() const override { return team; }

    SceneKind kind = SceneKind::Game;
    stage::Scene* scene = nullptr;
    ChessBoard* board = nullptr;
    std::string team = "W";
};

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a FEN; missing trailing fields read as "w - - 0 1".
    void load(const std::string& fen);
    // The placement field of the board's map, rank 8 first.
    std::string placement() const;
    Chess* at(const std::string& square) const { return board->findChess(square); }
    // Selects the piece on `from` as a tap would and returns the squares of its
    // enabled tap targets, sorted.
    std::vector<std::string> enabledTargets(const std::string& from);
    // Every tap target on the board as square and whether it takes taps, in the
    // order shown.
    std::vector<std::pair<std::string, bool>> tapTargets() const;
    // The square whose cell centre is at a board point, or empty.
    std::string squareAt(stage::Vec2 boardPoint) const;
    // Shows a move as the game screen does after the host's answer, unanimated,
    // and lets its slide end.
    void play(const std::string& from, const std::string& to);
    // A tap on the centre of a square, in world coordinates.
    void tapSquare(const std::string& square);

    stage::Headless driver;
    stage::Scene* scene = nullptr;
    ChessBoard* board = nullptr;
    TestBoardProvider provider;
};
