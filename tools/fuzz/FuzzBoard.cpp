/*
 * Builds one board on a headless scene at first use and lends that same board to the fuzz targets.
 * The accessors go through theStage(), so whichever call comes first does the set-up. A target
 * loads its input into the board, checks it with expectBoardAgrees() and snapshot(), and closes
 * with endInput(), which runs one frame.
 */
#include "FuzzBoard.h"

#include "FuzzCheck.h"
#include "app/CurrentBoardProvider.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "scene/Headless.h"
#include "scene/Scene.h"

namespace fuzz {

namespace {

class Provider : public CurrentBoardProvider {
  public:
    SceneKind boardSceneKind() const override { return SceneKind::Lesson; }
    stage::Scene* boardScene() const override { return scene; }
    ChessBoard* currentBoard() const override { return board; }
    std::string currentTeam() const override { return team; }

    stage::Scene* scene = nullptr;
    ChessBoard* board = nullptr;
    TeamCode team = kWhite;
};

struct Stage {
    Stage() {
        provider.scene = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(provider.scene);
        provider.board = ChessBoard::create();
        provider.board->setPosition(360, 660);
        provider.scene->addChild(provider.board);
        CurrentBoardProvider::install(&provider);
        driver.frame();
    }

    // Declared before provider and built before the constructor body runs, so the driver already
    // exists when the scene is started.
    stage::Headless driver;
    Provider provider;
};

Stage& theStage() {
    static Stage stage;
    return stage;
}

}  // namespace

ChessBoard& board() {
    return *theStage().provider.board;
}

void setCurrentTeam(const TeamCode& team) {
    theStage().provider.team = team;
}

void endInput() {
    theStage().driver.frame();
}

void expectBoardAgrees(const std::string& context) {
    const ChessBoard& b = board();
    FUZZ_EXPECT(b.openTrials() == 0, context);
    std::size_t occupied = 0;
    for (const auto& file : b.boardMap) {
        for (const PieceCode& code : file) occupied += code.empty() ? 0 : 1;
    }
    FUZZ_EXPECT(occupied == b.pieces.size(), context);
    for (const auto& piece : b.pieces) {
        const GridPos at = GridPos::of(piece->getPos());
        // Aborts on a square off the board, so the next line indexes boardMap only with valid
        // coordinates.
        FUZZ_EXPECT(at.onBoard(), context + " / " + piece->getName() + " on " + piece->getPos());
        FUZZ_EXPECT(b.boardMap[at.x][at.y] == piece->getName(), context + " / " + piece->getPos());
    }
}

// A king on e1 that has moved adds " KWe1*". Pieces are written in list order, so a reordered list
// also counts as a change.
std::string snapshot() {
    std::string text = ChessBoard::writeMap(board().boardMap) + " |";
    for (const auto& piece : board().pieces) {
        text += " " + piece->getName() + piece->getPos() + (piece->moved ? "*" : "");
    }
    return text + " | " + board().recentMove.from + board().recentMove.to;
}

}  // namespace fuzz
