/*
 * Gives each board test a live board and turns short texts into board states and back. SetUp joins
 * scene, board and provider, so it has to run before any other helper is used. A test then goes
 * from load, through play or tapSquare, to placement or the target lists. The placement text is
 * read from the board's map, while the target helpers read the positions of the board's children,
 * so the two can be compared with each other.
 */
#include "BoardTest.h"

#include <algorithm>
#include <sstream>

#include "board/FENUtil.h"
#include "scene/Scene.h"

void BoardTest::SetUp() {
    fakeOutbound().clear();
    scene = stage::Scene::create();
    stage::Director::getInstance()->runWithScene(scene);
    board = ChessBoard::create();
    board->setPosition(360, 660);
    scene->addChild(board);
    provider.scene = scene;
    provider.board = board;
    CurrentBoardProvider::install(&provider);
    driver.advance(1);
}

void BoardTest::TearDown() {
    // The installed pointer is to a member of this fixture, so it is withdrawn before the fixture
    // is destroyed.
    CurrentBoardProvider::install(nullptr);
    fakeOutbound().clear();
}

// Missing fields are filled by position: "4k3/8/8/8/8/8/8/4K3 w" has two, so "-", "-", "0" and "1"
// are added. The padding matters because parseFEN leaves the board empty unless it gets six
// fields.
void BoardTest::load(const std::string& fen) {
    std::istringstream in(fen);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    const char* defaults[] = {"8/8/8/8/8/8/8/8", "w", "-", "-", "0", "1"};
    for (std::size_t i = fields.size(); i < 6; ++i) fields.emplace_back(defaults[i]);
    std::string full;
    for (const std::string& field : fields) full += (full.empty() ? "" : " ") + field;
    FENUtil::parseFEN(full, board, false);
    provider.team = std::string(fields[1] == "b" ? "B" : "W");
    driver.frame();
}

std::string BoardTest::placement() const {
    std::string text;
    for (int y = 7; y >= 0; --y) {
        int empty = 0;
        for (int x = 0; x < 8; ++x) {
            // The map is indexed file first and from zero, so [4][0] is e1. A code is type then
            // team: "PB" is written "p" and "PW" is written "P".
            const std::string& code = board->boardMap[x][y];
            if (code.empty()) {
                ++empty;
                continue;
            }
            if (empty) text += std::to_string(empty);
            empty = 0;
            text += code[1] == 'B' ? static_cast<char>(code[0] - 'A' + 'a') : code[0];
        }
        if (empty) text += std::to_string(empty);
        if (y) text += '/';
    }
    return text;
}

std::vector<std::string> BoardTest::enabledTargets(const std::string& from) {
    Chess* piece = at(from);
    if (!piece) return {};
    piece->updateMove();
    // The tiles stay on the board afterwards, so a test can still read the refused ones through
    // tapTargets.
    board->showListMove(piece->getMove(), piece, {}, false);
    std::vector<std::string> squares;
    for (const auto& [square, enabled] : tapTargets()) {
        if (enabled) squares.push_back(square);
    }
    std::sort(squares.begin(), squares.end());
    return squares;
}

std::vector<std::pair<std::string, bool>> BoardTest::tapTargets() const {
    std::vector<std::pair<std::string, bool>> targets;
    for (const stage::Node* child : board->getChildren()) {
        if (child->getTag() != TAG_CELL_MOVE) continue;
        const auto* button = static_cast<const stage::Widget*>(child);
        targets.emplace_back(squareAt(child->getPosition()), button->isTouchEnabled());
    }
    return targets;
}

std::string BoardTest::squareAt(stage::Vec2 boardPoint) const {
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            std::string square = ChessBoard::getPosXY(x, y);
            if (board->getCellPos(square).distance(boardPoint) < 1) return square;
        }
    }
    return "";
}

void BoardTest::play(const std::string& from, const std::string& to) {
    // The victim is removed at its own square, not at `to`, because a pawn taken en passant stands
    // beside the capturing pawn's start.
    if (const Chess* taken = board->getPrisoner(from, to))
        board->prisonChess(taken->getPos(), false);
    board->moveChess(at(from), to, true, false);
    driver.frame();
    driver.frame();
}

void BoardTest::tapSquare(const std::string& square) {
    driver.tap(board->convertToWorldSpace(board->getCellPos(square)));
}
