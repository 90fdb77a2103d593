// How long a tap on a queen takes to show its targets: refreshing its list,
// testing each target for check and drawing the tap targets. A benchmark,
// not a test: it prints the times and judges nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/CurrentBoardProvider.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "scene/Headless.h"
#include "scene/Scene.h"

namespace {

// An open middlegame with the white queen on d4 free to roam.
const char* const kPosition = "r3k2r/pp3ppp/8/8/3Q4/8/PP3PPP/R3K2R w KQkq - 0 1";
constexpr int kRounds = 2000;

class Provider : public CurrentBoardProvider {
  public:
    explicit Provider(ChessBoard* b) : board(b) {}
    SceneKind boardSceneKind() const override { return SceneKind::Game; }
    stage::Scene* boardScene() const override { return nullptr; }
    ChessBoard* currentBoard() const override { return board; }
    std::string currentTeam() const override { return "W"; }

  private:
    ChessBoard* board;
};

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

int main() {
    stage::Headless driver;
    auto* scene = stage::Scene::create();
    stage::Director::getInstance()->runWithScene(scene);
    ChessBoard* board = ChessBoard::create();
    scene->addChild(board);
    Provider provider(board);
    CurrentBoardProvider::install(&provider);
    FENUtil::parseFEN(kPosition, board, false);
    driver.advance(1);

    Chess* queen = board->findChess("d4");
    std::vector<double> shown;
    std::vector<double> tested;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        queen->updateMove();
        board->showListMove(queen->getMove(), queen, {}, true);
        shown.push_back(microseconds(std::chrono::steady_clock::now() - start));

        start = std::chrono::steady_clock::now();
        const std::size_t legal = board->legalMoves(*queen).size();
        tested.push_back(microseconds(std::chrono::steady_clock::now() - start));
        if (legal == 0) return 1;
        driver.frame();
    }
    const auto report = [](const char* what, std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        std::printf("%-34s median %8.1f us   p99 %8.1f us   max %8.1f us\n", what,
                    times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    };
    std::printf("queen on d4, %zu targets, %d rounds\n", queen->getMove().size(), kRounds);
    report("tap: list, check tests, targets", shown);
    report("legality of every target", tested);
    CurrentBoardProvider::install(nullptr);
    return 0;
}
